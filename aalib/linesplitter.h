#pragma once

#include <cstring>
#include <string>
#include <string_view>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The first CR, LF or NUL byte in [p, end), or end.
inline const char *FindLineBreak(const char *p, const char *end)
{
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i nul = _mm_setzero_si128();
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)),
                                         _mm_cmpeq_epi8(v, nul));
        const int mask = _mm_movemask_epi8(hit);
        if (mask != 0)
            return p + __builtin_ctz(static_cast<unsigned>(mask));
        p += 16;
    }
#endif
    while (p < end && *p != '\r' && *p != '\n' && *p != '\0')
        ++p;
    return p;
}

// Splits a byte stream, fed in chunks, into lines. A line ends at CR, at LF, or at CR
// directly followed by LF (one break); a NUL byte ends the text; a break at the very
// end adds no empty line, and no bytes give no lines. Empty lines inside stay.
class LineSplitter
{
public:
    // Calls onLine(std::string_view) for every line completed in `chunk`.
    template <class OnLine> void Feed(std::string_view chunk, OnLine &&onLine);
    // Calls onLine for the last line when it had no break after it.
    template <class OnLine> void Finish(OnLine &&onLine);
    // True once a NUL was seen: the rest of the input does not matter.
    bool Stopped() const { return stopped_; }

private:
    std::string carry_;   // the unfinished line of earlier chunks
    bool skipLF_ = false; // the previous chunk ended with CR
    bool stopped_ = false;
};

template <class OnLine> void LineSplitter::Feed(std::string_view chunk, OnLine &&onLine)
{
    const char *p = chunk.data();
    const char *const end = p + chunk.size();
    if (stopped_ || p == end)
        return;
    if (skipLF_) {
        skipLF_ = false;
        if (*p == '\n')
            ++p;
    }
    while (p < end) {
        const char *brk = FindLineBreak(p, end);
        if (brk == end) {
            carry_.append(p, static_cast<size_t>(end - p));
            return;
        }
        std::string_view line(p, static_cast<size_t>(brk - p));
        if (*brk == '\0') {
            stopped_ = true;
            carry_.append(line);
            return;
        }
        if (carry_.empty()) {
            onLine(line);
        } else {
            carry_.append(line);
            onLine(std::string_view(carry_));
            carry_.clear();
        }
        p = brk + 1;
        if (*brk == '\r') {
            if (p == end) {
                skipLF_ = true;
                return;
            }
            if (*p == '\n')
                ++p;
        }
    }
}

template <class OnLine> void LineSplitter::Finish(OnLine &&onLine)
{
    if (!carry_.empty())
        onLine(std::string_view(carry_));
    carry_.clear();
}

// All lines of `bytes` at once.
inline std::vector<std::string> SplitLines(std::string_view bytes)
{
    std::vector<std::string> lines;
    const auto onLine = [&lines](std::string_view line) { lines.emplace_back(line); };
    LineSplitter splitter;
    splitter.Feed(bytes, onLine);
    splitter.Finish(onLine);
    return lines;
}
