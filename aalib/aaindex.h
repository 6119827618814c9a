#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "aalib/aascan.h"
#include "aalib/linelist.h"
#include "platform/text/ansistring.h"
#include "platform/files/filebytes.h"
#include "platform/files/filewatch.h"

// Every AA of the definition file at once, for finding one in a big library: where each AA
// begins and ends in the file, from one pass over it in chunks, and nothing of its text.
// What a row, the preview or the filter needs is read from the file by offset when it is
// wanted (a UTF-8 library converted AA by AA, as the main window reads it). The AAs are
// numbered as the definition file numbers them (AA k follows the k-th separator line).
class AAIndex
{
public:
    // The bytes the filter reads from the file at a time.
    static constexpr std::size_t kFilterChunk = 4u << 20;

    // Reads the file at `path` afresh, dropping what was held before. Missing and Failed
    // leave the index empty; a file of more AAs than an int counts is Failed.
    ReadStatus Load(const AnsiString &path);
    void Clear();
    // The last Load refused the file: its AAs are more than the list can number.
    bool RefusedAsTooBig() const { return tooBig_; }

    // AAs in the file: one more than its separator lines, none for an empty file. (The
    // main window's FAACount is the last AA it pages to, a number of its own.)
    int AAsInFile() const { return aas_; }
    // The first line of AA `aa` that holds more than blanks (spaces, tabs, full-width
    // spaces), read from the file; empty when it has none, there is no such AA or the file
    // is no longer the one indexed. A line longer than a row can show is cut at a
    // character start after kTitleBytes.
    static constexpr std::size_t kTitleBytes = 1024;
    AnsiString FirstLine(int aa) const;
    // The first line of AA `aa` that holds a word (HoldsAWord): what its row shows, never
    // a bare stroke; empty when it has none. Cut as FirstLine cuts.
    AnsiString TitleLine(int aa) const;
    // AA `aa`'s bytes, its line breaks as in the file, read from it; empty when there is no
    // such AA.
    AnsiString Text(int aa) const;
    // AA `aa`'s lines, split as the definition file is split.
    void AppendLines(int aa, LineList &lines) const;

    // The AAs from 0 to `last` whose text contains `filter` (code page 932 bytes), in
    // order. A match starts at a character start only, and filter and text are compared as
    // FoldChar reads them: either width of katakana, letters and digits, letters in either
    // case. A filter that is a plain number (of either width) also matches that AA's number.
    // An empty filter gives every AA from 0 to `last`.
    std::vector<int> Filter(std::string_view filter, int last) const;
    // The same, streamed: the file read in chunks of `chunkBytes`, the AAs found handed to
    // `found` in order as each chunk is done. Returns false, having stopped, once `cancel`
    // (when given) is set, or when the file could not be read (the AAs found so far stand).
    // Safe to run on another thread while the index is not loaded again.
    bool FilterInChunks(std::string_view filter, int last, const std::atomic<bool> *cancel,
                        const std::function<void(std::vector<int> &&)> &found,
                        std::size_t chunkBytes = kFilterChunk) const;

    // The AAs whose text begins with "【" and is one line (no line break but one at its end),
    // in order, found by Load's pass: every heading AA is one of them (HeadingOf tells which).
    const std::vector<int> &HeadingCandidates() const { return headingCandidates_.aas; }
    // The line of the `i`-th of them as the pass kept it (code page 932, without its line
    // break); empty for a line too long to keep (AAScan::kCandidateLineBytes), which Text reads.
    std::string_view HeadingCandidateLine(std::size_t i) const;

    // Bytes held, for the memory figure.
    std::size_t BytesHeld() const;

private:
    AnsiString FirstLineWhere(int aa, bool (*accept)(std::string_view)) const;
    long long StartOf(int aa) const;
    long long EndOf(int aa) const;
    // The file's bytes from text offset `from` to `to` as code page 932 (a UTF-8 library
    // converted); false when the file is no longer the one indexed. Unless `whole`, the
    // range ends inside an AA, and a UTF-8 character it cuts is left out rather than taken
    // as an invalid sequence.
    bool ReadText(long long from, long long to, AnsiString &out, bool whole = true) const;

    AnsiString path_;
    FileIdentity identity_; // the file indexed: reads from any other one fail
    bool utf8_ = false;     // its bytes are UTF-8, converted AA by AA as they are read
    long long skip_ = 0;    // bytes before the text (a UTF-8 byte-order mark)
    long long textLength_ = 0;
    int aas_ = 0;
    bool tooBig_ = false;
    // Where the separators lie in the text: AA k runs from the end of the one before it to
    // the start of the one after it (or the end of the text).
    std::vector<AAScan::SeparatorSpan> separators_;
    AAScan::HeadingCandidates headingCandidates_;
};

// Whether byte `p` of `text` begins a character: counted back from the last byte before
// it that cannot lead a two-byte character, as the lead bytes pair up.
bool IsCharacterStart(std::string_view text, std::size_t p);

// Whether `filter` (code page 932 bytes) finds AA `aa` whose text is `aaText`, as Filter finds
// the AAs of a file; -1 for an AA without a number, found by its text alone.
bool FilterFinds(std::string_view filter, int aa, std::string_view aaText);
