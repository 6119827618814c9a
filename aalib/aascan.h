#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/text/ansistring.h"

// One pass over the definition file's bytes, fed in chunks cut anywhere: the AA count and
// the lines of one wanted AA, as the line rules give them, without splitting every line.
// Only the separator lines matter for the count and for where the wanted AA lies, and a
// line of exactly 38 hyphens always holds one whole 16-byte block of hyphens, wherever the
// block grid starts; so the pass looks at 16-byte blocks and checks only the hyphen runs
// that fill one. The wanted AA's bytes alone are kept, to be split into lines when asked.
class AAScan
{
public:
    // `index` is the AA whose lines are wanted; none is kept for an index no AA has.
    explicit AAScan(long long index = -1) : index_(index), keeping_(index == 0) {}

    void Feed(std::string_view chunk);
    // The end of the input: a separator on the last line without a break is complete.
    // `utf8`: the bytes fed were UTF-8, and the wanted AA's bytes are converted to code page
    // 932 (separators, line breaks and NUL are the same bytes in both).
    void Finish(bool utf8 = false);
    // True once a NUL was seen: it ended the text, nothing after it counts.
    bool Stopped() const { return stopped_; }

    // After Finish: separators directly followed by a line that is no separator.
    int Count() const { return count_; }
    // After Finish: every separator line, as the AA numbers go (AA k follows the k-th).
    long long SeparatorLines() const { return block_; }
    // After Finish: the text's last line is a separator.
    bool EndsOnSeparator() const { return endsOnSeparator_; }
    // Bytes of text fed, up to the first NUL.
    long long TextLength() const { return textEnd_; }

    // Where a separator line lies: from `start` to `end`, its line break included.
    struct SeparatorSpan
    {
        long long start = 0;
        long long end = 0;
    };
    // Keeps where every separator lies, from the next byte fed on.
    void RecordSeparators() { recording_ = true; }
    // After Finish, when recording: the separators in order.
    const std::vector<SeparatorSpan> &Separators() const { return spans_; }
    // The same, moved out.
    std::vector<SeparatorSpan> TakeSeparators() { return std::move(spans_); }
    // Keeps the numbers of the AAs whose text begins with "【" and is one line (no line break
    // but one at its end): the candidates for headings. Called before the first byte is fed.
    void RecordHeadingCandidates() { probing_ = true; }
    // After Finish, when recording: the candidates in order, "【" taken as the bytes of the
    // encoding Finish was told (81 79 in code page 932, E3 80 90 in UTF-8), moved out.
    std::vector<int> TakeHeadingCandidates() { return std::move(candidates_); }
    // After Finish: the wanted AA's bytes, its line breaks included (moved out); split by the
    // line rules they give its lines.
    AnsiString TakeText();
    // After Finish: the wanted AA's lines.
    std::vector<AnsiString> TakeLines();

private:
    void Scan(const char *p, const char *end, bool atLineStart);
    // A complete separator line from stream offset `start`; its line break begins at `breakAt`
    // (the text's end when there is none).
    void Separator(long long start, long long breakAt, const char *breakByte, const char *end);
    // A line feed skipped at `offset` as the second byte of a CR LF split between chunks.
    void SkippedLF(long long offset);
    void KeepUpTo(long long offset);
    // Goes on looking at the current AA's first line up to stream offset `offset` of the
    // chunk, or in [p, end) of it.
    void ProbeUpTo(long long offset);
    void Probe(const char *p, const char *end);
    // The current AA (number block_) ends where a separator starts at `start`, or the text
    // ends there: kept when it was a candidate.
    void EndProbe(long long start);
    long long Offset(const char *p) const { return chunkOffset_ + (p - chunk_); }

    long long index_;
    int count_ = 0;
    long long block_ = 0; // separators seen so far
    // The last separator's end, line break included, while no line followed it yet.
    bool afterSeparator_ = false;
    long long separatorEnd_ = 0;
    bool endsOnSeparator_ = false;
    bool recording_ = false;
    std::vector<SeparatorSpan> spans_;

    // The unfinished line at the end of the previous chunk: its hyphens when it is
    // nothing but hyphens (0: a line starts there), -1 when it can be no separator.
    int carriedHyphens_ = 0;
    bool skipLF_ = false; // the previous chunk ended with CR
    bool stopped_ = false;
    long long textEnd_ = 0; // bytes of text so far (up to a NUL)

    // The chunk being scanned.
    const char *chunk_ = nullptr;
    long long chunkOffset_ = 0;

    // The wanted AA's bytes from stream offset keptFrom_, while keeping_.
    bool keeping_ = false;
    long long keptFrom_ = 0;
    long long keptUpTo_ = 0;
    std::string kept_;

    // The heading candidates: the current AA's first line looked at byte by byte from probeAt_
    // while it may be one; "【" in either encoding, as the encoding is told only at the end.
    enum class Stage {
        Prefix,  // matching the first bytes against "【"
        Line,    // "【" matched: looking for the line's break
        AfterCR, // the break is a CR at probeAt_ - 1: is an LF next?
        Ended,   // the line ended at lineEnd_, break included
        No,      // no candidate
    };
    bool probing_ = false;
    Stage stage_ = Stage::Prefix;
    bool utf8Prefix_ = false; // the prefix being matched is UTF-8's
    int prefixMatched_ = 0;
    long long probeAt_ = 0;
    long long lineEnd_ = 0;
    std::vector<int> candidates_;     // as code page 932 bytes
    std::vector<int> utf8Candidates_; // as UTF-8 bytes
};
