#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/text/ansistring.h"
#include "platform/files/filebytes.h"

// The checker's words as bytes, in list order, kept in one buffer: a word file of 100,000
// lines costs two allocations, not one string per line.
class WordList
{
public:
    int Count() const { return static_cast<int>(ends_.size()); }
    std::string_view Word(int index) const;
    void Append(std::string_view word);
    // Drops the words from `count` on.
    void Truncate(int count);

private:
    AnsiString bytes_;
    std::vector<size_t> ends_; // where each word ends in bytes_
};

// Reads the word file at `path` and splits it into lines as the definition file is split,
// appending them to `words`. On anything but Ok `words` is left as it was: Missing and
// Failed as the file readers give them; running out of memory is Failed.
ReadStatus ReadWordFile(const AnsiString &path, WordList &words);
