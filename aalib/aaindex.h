#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "aalib/aascan.h"
#include "aalib/linelist.h"
#include "platform/text/ansistring.h"
#include "platform/files/filebytes.h"
#include "platform/files/largebuffer.h"

// Every AA of the definition file at once, for finding one in a big library: the file's
// bytes read once, where each AA begins and ends, and its first line that is not blank.
// The AAs are numbered as the definition file numbers them (AA k follows the k-th
// separator line).
class AAIndex
{
public:
    // Reads the file at `path` afresh, dropping what was held before. Missing and Failed
    // leave the index empty; a text of 4 GiB or more is Failed.
    ReadStatus Load(const AnsiString &path);
    void Clear();
    // The last Load refused the file before reading it: its text could not be held (4 GiB
    // or more).
    bool RefusedAsTooBig() const { return tooBig_; }

    // AAs in the file: one more than its separator lines, none for an empty file. (The
    // main window's FAACount is the last AA it pages to, a number of its own.)
    int AAsInFile() const { return static_cast<int>(aas_.size()); }
    // The first line of AA `aa` that holds more than blanks (spaces, tabs, full-width
    // spaces); empty when it has none or there is no such AA.
    std::string_view FirstLine(int aa) const;
    // AA `aa`'s bytes, its line breaks as in the file; empty when there is no such AA.
    std::string_view Text(int aa) const;
    // AA `aa`'s lines, split as the definition file is split.
    void AppendLines(int aa, LineList &lines) const;

    // The AAs from 0 to `last` whose text contains `filter` (code page 932 bytes), in
    // order. A match starts at a character start only, single-byte ASCII letters match
    // either case, and a filter that is a plain number also matches that AA's number.
    // An empty filter gives every AA from 0 to `last`.
    std::vector<int> Filter(std::string_view filter, int last) const;

    // Bytes held, for the memory figure.
    std::size_t BytesHeld() const;

private:
    // Where AA k lies in the bytes: from `start` to before `end` (its separator line or the
    // end of the text), and its first line that is not blank (length 0 when none).
    struct Entry
    {
        std::uint32_t start = 0;
        std::uint32_t end = 0;
        std::uint32_t firstOffset = 0;
        std::uint32_t firstLength = 0;
    };
    // Where each AA lies, from the separators the library scan found.
    void Split(const std::vector<AAScan::SeparatorSpan> &separators);
    void MatchText(std::string_view filter, std::size_t limit, std::vector<int> &out) const;
    int AAAt(std::size_t offset) const;

    LargeBuffer bytes_; // up to the first NUL
    bool tooBig_ = false;
    std::vector<Entry, LargePageAllocator<Entry>> aas_;
};

// Whether byte `p` of `text` begins a character: counted back from the last byte before
// it that cannot lead a two-byte character, as the lead bytes pair up.
bool IsCharacterStart(std::string_view text, std::size_t p);
