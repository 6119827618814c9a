#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/text/ansistring.h"
#include "platform/files/filebytes.h"

// The checker's words as bytes, in list order, kept in one buffer: a word file of 100,000
// lines costs two allocations, not one string per line. A word read from a UTF-8 file also
// knows where the reading wrote a character as its reference ("&#x1F600;"): a reference
// the file held as text is not one of those.
class WordList
{
public:
    int Count() const { return static_cast<int>(ends_.size()); }
    std::string_view Word(int index) const;
    // Where in word `index` the written references begin, ascending.
    std::vector<size_t> ReferenceStarts(int index) const;
    void Append(std::string_view word, const std::vector<size_t> &referenceStarts = {});
    // Room for `bytes` more bytes of words and `words` more words, so that appending them
    // copies nothing already held.
    void Reserve(size_t bytes, size_t words);
    // Drops the words from `count` on.
    void Truncate(int count);

private:
    size_t Begin(int index) const;

    AnsiString bytes_;
    std::vector<size_t> ends_;       // where each word ends in bytes_
    std::vector<size_t> references_; // where each written reference begins in bytes_
};

// Reads the word file at `path` and splits it into lines as the definition file is split,
// appending them to `words`; a UTF-8 file's words are converted with their written
// references. On anything but Ok `words` is left as it was: Missing and Failed as the file
// readers give them; running out of memory is Failed.
ReadStatus ReadWordFile(const AnsiString &path, WordList &words);
