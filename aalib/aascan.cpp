#include "aalib/aascan.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "aalib/aalibrary.h"
#include "aalib/linesplitter.h"
#include "platform/text/textencoding.h"

namespace {

constexpr long long kSeparatorLength = static_cast<long long>(kSeparator.size());
static_assert(kSeparator.size() >= 2 * 16 - 1, "a separator must hold a whole 16-byte block");

inline bool AllHyphens(const char *b)
{
#if defined(__SSE2__)
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(b));
    return _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('-'))) == 0xFFFF;
#else
    for (int i = 0; i < 16; ++i) {
        if (b[i] != '-')
            return false;
    }
    return true;
#endif
}

inline bool IsBreak(char c)
{
    return c == '\r' || c == '\n';
}

} // namespace

void AAScan::Feed(std::string_view chunk)
{
    if (stopped_ || chunk.empty())
        return;
    chunk_ = chunk.data();
    chunkOffset_ = textEnd_;
    const char *p = chunk_;
    const char *const end = p + chunk.size();
    if (skipLF_) {
        skipLF_ = false;
        if (*p == '\n') {
            SkippedLF(Offset(p));
            ++p;
        }
    }
    if (carriedHyphens_ > 0) {
        // A line of hyphens goes on from the previous chunk.
        const char *q = p;
        while (q < end && *q == '-')
            ++q;
        const long long hyphens = carriedHyphens_ + (q - p);
        const long long start = Offset(p) - carriedHyphens_;
        if (q == end) {
            carriedHyphens_ = hyphens <= kSeparatorLength ? static_cast<int>(hyphens) : -1;
            textEnd_ = Offset(end);
            KeepUpTo(textEnd_);
            ProbeUpTo(textEnd_);
            return;
        }
        carriedHyphens_ = -1;
        if (*q == '\0') {
            stopped_ = true;
            textEnd_ = Offset(q);
            if (hyphens == kSeparatorLength)
                Separator(start, textEnd_, nullptr, q);
            KeepUpTo(textEnd_);
            ProbeUpTo(textEnd_);
            return;
        }
        if (hyphens == kSeparatorLength && IsBreak(*q))
            Separator(start, Offset(q), q, end);
        Scan(q, end, false);
        return;
    }
    Scan(p, end, carriedHyphens_ == 0);
}

// Looks at [p, end) of the chunk; `atLineStart` tells whether a line starts at p.
void AAScan::Scan(const char *p, const char *end, bool atLineStart)
{
    if (const void *nul = std::memchr(p, '\0', static_cast<std::size_t>(end - p))) {
        end = static_cast<const char *>(nul); // the text ends here
        stopped_ = true;
    }
    const char *b = p;
    while (end - b >= 16) {
        // A block of hyphens starts with one: one byte in sixteen rules most blocks out.
        if (*b != '-' || !AllHyphens(b)) {
            b += 16;
            continue;
        }
        // A run of hyphens: the whole of it, and what stands before and after it.
        const char *s = b;
        while (s > p && s[-1] == '-')
            --s;
        const char *e = b + 16;
        while (e < end && *e == '-')
            ++e;
        if (e == end)
            break; // the run goes on into the next chunk, or the text ends with it
        const bool startsLine = s == p ? atLineStart : IsBreak(s[-1]);
        if (startsLine && e - s == kSeparatorLength && IsBreak(*e))
            Separator(Offset(s), Offset(e), e, end);
        // Any later separator holds a whole block of the grid that starts here.
        b = e;
    }

    // The line that is still open where this chunk's text ends.
    const char *t = end;
    while (t > p && t[-1] == '-')
        --t;
    if (t < end) {
        const bool startsLine = t == p ? atLineStart : IsBreak(t[-1]);
        const long long hyphens = end - t;
        if (stopped_) {
            carriedHyphens_ = -1;
            if (startsLine && hyphens == kSeparatorLength)
                Separator(Offset(t), Offset(end), nullptr, end);
        } else {
            carriedHyphens_ =
                startsLine && hyphens <= kSeparatorLength ? static_cast<int>(hyphens) : -1;
        }
    } else if (end > p) {
        carriedHyphens_ = IsBreak(end[-1]) ? 0 : -1;
    } else {
        carriedHyphens_ = atLineStart ? 0 : -1;
    }
    skipLF_ = !stopped_ && end > p && end[-1] == '\r';
    textEnd_ = Offset(end);
    KeepUpTo(textEnd_);
    ProbeUpTo(textEnd_);
}

void AAScan::Separator(long long start, long long breakAt, const char *breakByte, const char *end)
{
    ProbeUpTo(start);
    EndProbe(start);
    long long after = breakAt;
    if (breakByte != nullptr) {
        after = breakAt + 1;
        if (*breakByte == '\r' && breakByte + 1 < end && breakByte[1] == '\n')
            ++after;
    }
    probeAt_ = after;
    if (afterSeparator_ && start > separatorEnd_)
        ++count_; // a line stood between the last separator and this one
    afterSeparator_ = true;
    separatorEnd_ = after;
    if (recording_)
        spans_.push_back({start, after});
    if (keeping_) {
        KeepUpTo(start);
        kept_.resize(static_cast<std::size_t>(start - keptFrom_));
        keeping_ = false;
    }
    ++block_;
    if (block_ == index_) {
        keeping_ = true;
        keptFrom_ = keptUpTo_ = after;
    }
}

void AAScan::SkippedLF(long long offset)
{
    if (afterSeparator_ && separatorEnd_ == offset) {
        ++separatorEnd_;
        probeAt_ = separatorEnd_; // the AA starts after the separator's CR LF
        if (recording_)
            spans_.back().end = separatorEnd_;
    }
    if (keeping_ && keptFrom_ == offset)
        keptFrom_ = keptUpTo_ = offset + 1;
}

// Keeps the chunk's bytes of the wanted AA up to stream offset `offset`.
void AAScan::KeepUpTo(long long offset)
{
    if (!keeping_ || offset <= keptUpTo_)
        return;
    const long long from = keptUpTo_ > chunkOffset_ ? keptUpTo_ : chunkOffset_;
    if (offset > from)
        kept_.append(chunk_ + (from - chunkOffset_), static_cast<std::size_t>(offset - from));
    keptUpTo_ = offset;
}

// Every byte of the text is looked at in the chunk it came in, so no byte before `offset` in
// an earlier chunk is still to be looked at.
void AAScan::ProbeUpTo(long long offset)
{
    if (!probing_ || stage_ == Stage::Ended || stage_ == Stage::No)
        return;
    const long long from = std::max(probeAt_, chunkOffset_);
    if (offset > from)
        Probe(chunk_ + (from - chunkOffset_), chunk_ + (offset - chunkOffset_));
}

void AAScan::Probe(const char *p, const char *end)
{
    static constexpr std::string_view kOpenCp932 = "\x81\x79";
    static constexpr std::string_view kOpenUtf8 = "\xe3\x80\x90";
    while (stage_ == Stage::Prefix && p < end) {
        if (prefixMatched_ == 0)
            utf8Prefix_ = *p == kOpenUtf8[0];
        const std::string_view open = utf8Prefix_ ? kOpenUtf8 : kOpenCp932;
        if (*p != open[static_cast<std::size_t>(prefixMatched_)]) {
            stage_ = Stage::No;
            return;
        }
        ++p;
        if (++prefixMatched_ == static_cast<int>(open.size()))
            stage_ = Stage::Line;
    }
    if (stage_ == Stage::Line && p < end) {
        // No NUL before `end`: the scan's end stops at the first one.
        const char *brk = FindLineBreak(p, end);
        if (brk < end && *brk == '\n') {
            stage_ = Stage::Ended;
            lineEnd_ = Offset(brk) + 1;
            return;
        }
        if (brk < end)
            stage_ = Stage::AfterCR;
        p = brk < end ? brk + 1 : brk;
    }
    if (stage_ == Stage::AfterCR && p < end) {
        stage_ = Stage::Ended;
        lineEnd_ = Offset(p) + (*p == '\n' ? 1 : 0);
        return;
    }
    probeAt_ = Offset(p);
}

void AAScan::EndProbe(long long start)
{
    if (!probing_)
        return;
    const bool oneLine = stage_ == Stage::Ended ? lineEnd_ == start
                                                : stage_ == Stage::Line || stage_ == Stage::AfterCR;
    if (oneLine)
        (utf8Prefix_ ? utf8Candidates_ : candidates_).push_back(static_cast<int>(block_));
    stage_ = Stage::Prefix;
    prefixMatched_ = 0;
}

void AAScan::Finish(bool utf8)
{
    if (!stopped_ && carriedHyphens_ == kSeparatorLength)
        Separator(textEnd_ - kSeparatorLength, textEnd_, nullptr, nullptr);
    EndProbe(textEnd_);
    if (utf8)
        candidates_.swap(utf8Candidates_);
    decltype(utf8Candidates_)().swap(utf8Candidates_);
    carriedHyphens_ = -1;
    endsOnSeparator_ = afterSeparator_ && textEnd_ == separatorEnd_;
    if (afterSeparator_ && textEnd_ > separatorEnd_)
        ++count_;
    afterSeparator_ = false;
    keeping_ = false;
    if (utf8 && !kept_.empty()) {
        AnsiString converted;
        Utf8ToCp932 converter;
        converter.Feed(kept_, converted);
        converter.Finish(converted);
        kept_.swap(converted);
    }
}

AnsiString AAScan::TakeText()
{
    return std::move(kept_);
}

std::vector<AnsiString> AAScan::TakeLines()
{
    return SplitLines(TakeText());
}
