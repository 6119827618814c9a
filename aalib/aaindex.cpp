#include "aalib/aaindex.h"

#include "aalib/rowtitle.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <exception>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "aalib/linesplitter.h"
#include "aalib/widthfold.h"
#include "platform/files/textfile.h"
#include "platform/text/codepage.h"
#include "platform/text/textencoding.h"

namespace {

// Only blanks: ASCII spaces and tabs, and full-width spaces at character starts.
bool IsBlank(std::string_view line)
{
    for (std::size_t i = 0; i < line.size();) {
        const char c = line[i];
        if (c == ' ' || c == '\t') {
            ++i;
        } else if (line.substr(i, 2) == "\x81\x40") {
            i += 2;
        } else {
            return false;
        }
    }
    return true;
}

// One way the text at a match's start may look, to find candidates 16 positions at a time:
// byte `first` at the start and byte `other` a fixed offset after it, each compared with
// 0x20 or'ed in where a letter's case is free.
struct Probe
{
    unsigned char first = 0, firstCase = 0, other = 0, otherCase = 0;
    bool operator==(const Probe &) const = default;
};

constexpr std::size_t kMaxProbes = 8;

// A filter prepared for matching: its characters as FoldChar reads them and the ways each
// may be written in the text. A filter none of whose characters has another form is
// matched byte for byte.
struct Needle
{
    AnsiString bytes;
    bool folded = false;
    std::vector<std::uint16_t> codes;
    std::vector<std::vector<CharForm>> forms; // of each code, then of the lone lead byte
    // The bytes of the characters the filter begins with that have one form only, and how
    // many characters they are: compared byte for byte before the rest is read.
    AnsiString fixed;
    std::size_t fixedCodes = 0;
    int openLead = -1; // a lead byte the filter ends with, alone: it matches any character it leads
    std::size_t minBytes = 0; // the fewest text bytes a match spans
    std::size_t maxBytes = 0; // the most
    std::size_t offset = 0;   // of the probes' second byte
    std::vector<Probe> probes;
    bool cased = false; // some probe has a letter whose case is free
};

// The probes for second bytes `offset` after the start: every pair of bytes the filter's
// forms put there; none when they are more than kMaxProbes.
std::vector<Probe> ProbesAt(const Needle &n, std::size_t offset)
{
    struct Path
    {
        Probe start; // its first byte
        std::size_t at = 0;
        std::size_t next = 0; // the character it goes on with
    };
    std::vector<Probe> probes;
    std::vector<Path> paths = {{}};
    std::vector<Path> seen; // a path that ends where another one ends goes on as it does
    while (!paths.empty()) {
        const Path path = paths.back();
        paths.pop_back();
        for (const CharForm &form : n.forms[path.next]) {
            const auto caseOf = [&form](std::size_t i) -> unsigned char {
                return form.eitherCase && i == 0 ? 0x20 : 0;
            };
            Probe start = path.start;
            if (path.next == 0) {
                start.first = static_cast<unsigned char>(form.bytes[0]);
                start.firstCase = caseOf(0);
            }
            if (path.at + form.bytes.size() > offset) {
                const std::size_t i = offset - path.at;
                start.other = static_cast<unsigned char>(form.bytes[i]);
                start.otherCase = caseOf(i);
                if (std::find(probes.begin(), probes.end(), start) == probes.end())
                    probes.push_back(start);
                if (probes.size() > kMaxProbes)
                    return {};
            } else {
                const Path on{start, path.at + form.bytes.size(), path.next + 1};
                const auto same = [&on](const Path &q) {
                    return q.start == on.start && q.at == on.at && q.next == on.next;
                };
                if (std::none_of(seen.begin(), seen.end(), same)) {
                    seen.push_back(on);
                    paths.push_back(on);
                }
            }
        }
    }
    return probes;
}

Needle Prepare(std::string_view filter)
{
    Needle n;
    n.bytes.assign(filter);
    for (std::size_t i = 0; i < filter.size();) {
        const auto b = static_cast<unsigned char>(filter[i]);
        if (IsLeadByte(b) && i + 1 == filter.size()) {
            n.openLead = b;
            n.forms.push_back({CharForm{AnsiString(1, static_cast<char>(b))}});
            break;
        }
        const FoldedChar c = FoldChar(filter, i);
        n.codes.push_back(c.code);
        n.forms.push_back(FormsOf(c.code));
        i += c.bytes;
    }
    for (std::size_t k = 0;
         k < n.codes.size() && n.forms[k].size() == 1 && !n.forms[k][0].eitherCase; ++k) {
        n.fixed += n.forms[k][0].bytes;
        n.fixedCodes = k + 1;
    }
    for (const std::vector<CharForm> &forms : n.forms) {
        std::size_t fewest = SIZE_MAX, most = 0;
        for (const CharForm &form : forms) {
            fewest = std::min(fewest, form.bytes.size());
            most = std::max(most, form.bytes.size());
        }
        n.folded = n.folded || forms.size() > 1 || forms[0].eitherCase;
        n.minBytes += fewest;
        n.maxBytes += most;
    }
    // Two bytes are worth more than one: the offset with the fewest probes from 1 on, the
    // farthest of those, else the first byte alone.
    n.probes = ProbesAt(n, 0);
    for (std::size_t offset = 1; offset < std::min<std::size_t>(n.minBytes, 32); ++offset) {
        std::vector<Probe> probes = ProbesAt(n, offset);
        if (!probes.empty() && (n.offset == 0 || probes.size() <= n.probes.size())) {
            n.probes = std::move(probes);
            n.offset = offset;
        }
    }
    n.cased = std::any_of(n.probes.begin(), n.probes.end(), [](const Probe &probe) {
        return (probe.firstCase | probe.otherCase) != 0;
    });
    return n;
}

// Whether the filter's characters follow in `text` from its character start `p`. When the
// text `goesOn` beyond what is held, a half-width kana at its end may yet take a mark, so a
// match that ends there is not yet one.
bool MatchesAt(std::string_view text, std::size_t p, const Needle &n, bool goesOn)
{
    if (!n.folded)
        return text.compare(p, n.bytes.size(), n.bytes) == 0;
    if (text.compare(p, n.fixed.size(), n.fixed) != 0)
        return false;
    std::size_t i = p + n.fixed.size();
    FoldedChar c{0, 2};
    for (std::size_t k = n.fixedCodes; k < n.codes.size(); ++k) {
        if (i >= text.size())
            return false;
        c = FoldChar(text, i);
        if (c.code != n.codes[k])
            return false;
        i += c.bytes;
    }
    if (n.openLead >= 0)
        return i < text.size() && static_cast<unsigned char>(text[i]) == n.openLead;
    if (!goesOn || i < text.size() || c.bytes != 1)
        return true;
    return !TakesMark(static_cast<unsigned char>(text[i - 1]));
}

// Whether a character the filter reads begins at byte `p`: a character start that is not
// a mark the half-width kana before it takes.
bool StartsAt(std::string_view text, std::size_t p, const Needle &n)
{
    if (!IsCharacterStart(text, p))
        return false;
    return !n.folded || p == 0 ||
           !JoinsMark(static_cast<unsigned char>(text[p - 1]),
                      static_cast<unsigned char>(text[p])) ||
           !IsCharacterStart(text, p - 1);
}

// The AA number a filter of digits only (of either width) stands for; -1 for any other.
long long PlainNumber(const Needle &n)
{
    if (n.codes.empty() || n.codes.size() > 10 || n.openLead >= 0)
        return -1;
    long long number = 0;
    for (const std::uint16_t code : n.codes) {
        if (code < '0' || code > '9')
            return -1;
        number = number * 10 + (code - '0');
    }
    return number;
}

// Drops from `text` (which begins at a character start) all but a tail of fewer than `tail`
// bytes, from a character start on and never from a mark that joins the kana before it.
void KeepTail(AnsiString &text, std::size_t tail)
{
    const auto at = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // A byte that cannot lead ends a character, so the one after it starts one.
    std::size_t from = text.size() - tail;
    for (;;) {
        while (from > 0 && IsLeadByte(at(from)))
            --from;
        if (from + 1 >= text.size() || !JoinsMark(at(from), at(from + 1)))
            break;
        if (from == 0)
            return;
        --from;
    }
    if (from > 0 || !IsLeadByte(at(0)))
        text.erase(0, from + 1);
}

// Candidates where one of the N probes fits, 16 positions at a time, each handed to
// `check` until it accepts one; `p` is left where the 16-byte steps stopped (past the last
// start when the text holds 16 starts or more). `Cased` when a probe has a letter whose
// case is free. Not inlined, so that a call costs no more than its own count of probes.
template <std::size_t N, bool Cased, class Check>
[[gnu::noinline]] bool ScanProbes(const char *base, std::size_t &p, std::size_t lastStart,
                                  const Needle &n, const Check &check)
{
#if defined(__SSE2__)
    __m128i first[N], firstCase[N], other[N], otherCase[N];
    for (std::size_t i = 0; i < N; ++i) {
        // Fewer probes than N: the last one stands in the places left.
        const Probe &probe = n.probes[std::min(i, n.probes.size() - 1)];
        first[i] = _mm_set1_epi8(static_cast<char>(probe.first));
        firstCase[i] = _mm_set1_epi8(static_cast<char>(probe.firstCase));
        other[i] = _mm_set1_epi8(static_cast<char>(probe.other));
        otherCase[i] = _mm_set1_epi8(static_cast<char>(probe.otherCase));
    }
    const auto fit = [&](__m128i a, __m128i b, std::size_t i) {
        if constexpr (Cased) {
            a = _mm_or_si128(a, firstCase[i]);
            b = _mm_or_si128(b, otherCase[i]);
        }
        return _mm_and_si128(_mm_cmpeq_epi8(a, first[i]), _mm_cmpeq_epi8(b, other[i]));
    };
    // The positions from q to q + 15 where a probe fits, as bits.
    const auto fits = [&](std::size_t q) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(base + q));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(base + q + n.offset));
        // Written out for each probe, so that they stay in registers.
        const __m128i hit = [&]<std::size_t... I>(std::index_sequence<I...>)
        {
            __m128i any = _mm_setzero_si128();
            ((any = _mm_or_si128(any, fit(a, b, I))), ...);
            return any;
        }
        (std::make_index_sequence<N>());
        return static_cast<unsigned>(_mm_movemask_epi8(hit));
    };
    const auto accept = [&](std::size_t q, unsigned mask) {
        for (; mask != 0; mask &= mask - 1) {
            if (check(q + static_cast<std::size_t>(__builtin_ctz(mask))))
                return true;
        }
        return false;
    };
    for (; p + 15 <= lastStart; p += 16) {
        if (accept(p, fits(p)))
            return true;
    }
    // The last few positions as one more step that ends at the last start, without the
    // positions already seen.
    if (p <= lastStart && lastStart >= 15) {
        const std::size_t q = lastStart - 15;
        const bool found = accept(q, fits(q) & (~0u << (p - q)));
        p = lastStart + 1;
        return found;
    }
#else
    (void)base, (void)lastStart, (void)n, (void)check;
#endif
    return false;
}

// Whether one AA's text (going on beyond what is held when `goesOn`) holds the filter at a
// character start: candidates where a probe fits, then the whole filter and the start
// checked.
bool Contains(std::string_view text, const Needle &n, bool goesOn = false)
{
    if (n.forms.empty() || n.minBytes > text.size())
        return false;
    const char *const base = text.data();
    const std::size_t lastStart = text.size() - n.minBytes;
    const auto check = [&](std::size_t p) {
        return MatchesAt(text, p, n, goesOn) && StartsAt(text, p, n);
    };
    std::size_t p = 0;
    // One probe, as a filter with nothing to fold has, is the common case and the fastest.
    const auto scan = [&]<bool Cased>() {
        const std::size_t count = n.probes.size();
        return count == 1   ? ScanProbes<1, Cased>(base, p, lastStart, n, check)
               : count <= 4 ? ScanProbes<4, Cased>(base, p, lastStart, n, check)
                            : ScanProbes<kMaxProbes, Cased>(base, p, lastStart, n, check);
    };
    const bool found = n.cased ? scan.operator()<true>() : scan.operator()<false>();
    if (found)
        return true;
    const auto fits = [&](const Probe &probe) {
        return (static_cast<unsigned char>(base[p] | probe.firstCase)) == probe.first &&
               (static_cast<unsigned char>(base[p + n.offset] | probe.otherCase)) == probe.other;
    };
    for (; p <= lastStart; ++p) {
        if (std::any_of(n.probes.begin(), n.probes.end(), fits) && check(p))
            return true;
    }
    return false;
}

} // namespace

bool FilterFinds(std::string_view filter, int aa, std::string_view aaText)
{
    if (filter.empty())
        return true;
    const Needle n = Prepare(filter);
    if (aa >= 0 && PlainNumber(n) == aa)
        return true;
    // A filter never spans lines, as in Filter.
    return filter.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos &&
           Contains(aaText, n);
}

bool IsCharacterStart(std::string_view text, std::size_t p)
{
    std::size_t q = p;
    while (q > 0 && IsLeadByte(static_cast<unsigned char>(text[q - 1])))
        --q;
    return (p - q) % 2 == 0;
}

void AAIndex::Clear()
{
    path_.clear();
    identity_ = {};
    utf8_ = false;
    skip_ = 0;
    textLength_ = 0;
    aas_ = 0;
    decltype(separators_)().swap(separators_);
    headingCandidates_ = {};
}

ReadStatus AAIndex::Load(const AnsiString &path)
{
    Clear();
    tooBig_ = false;
    try {
        // One pass over the file as it is, as the main window's index makes it: a UTF-8
        // library keeps its bytes, whose separators and line breaks stand where they stand
        // after the conversion, and each AA is converted as it is read.
        const FileIdentity before = IdentityOf(path);
        AAScan scan;
        scan.RecordSeparators();
        scan.RecordHeadingCandidates();
        long long fed = 0;
        TextFileInfo info;
        const ReadStatus status = ReadTextUnconverted(
            path,
            [&scan, &fed](std::string_view chunk) {
                fed += static_cast<long long>(chunk.size());
                scan.Feed(chunk);
            },
            info);
        if (status != ReadStatus::Ok)
            return status;
        utf8_ = info.encoding == TextEncoding::Utf8;
        scan.Finish(utf8_);
        if (scan.SeparatorLines() >= INT_MAX) {
            tooBig_ = true;
            Clear();
            return ReadStatus::Failed;
        }
        path_ = path;
        identity_ = before;
        skip_ = info.bom ? static_cast<long long>(kUtf8Bom.size()) : 0;
        textLength_ = scan.TextLength();
        separators_ = scan.TakeSeparators();
        separators_.shrink_to_fit();
        headingCandidates_ = scan.TakeHeadingCandidates();
        headingCandidates_.aas.shrink_to_fit();
        headingCandidates_.lines.shrink_to_fit();
        headingCandidates_.ends.shrink_to_fit();
        // Bytes that are all after a NUL still make one empty AA.
        aas_ = fed > 0 ? static_cast<int>(separators_.size()) + 1 : 0;
        return ReadStatus::Ok;
    } catch (const std::exception &) {
        Clear();
        return ReadStatus::Failed;
    }
}

long long AAIndex::StartOf(int aa) const
{
    return aa == 0 ? 0 : separators_[static_cast<std::size_t>(aa) - 1].end;
}

long long AAIndex::EndOf(int aa) const
{
    const auto k = static_cast<std::size_t>(aa);
    const long long end = k < separators_.size() ? separators_[k].start : textLength_;
    return std::max(end, StartOf(aa));
}

bool AAIndex::ReadText(long long from, long long to, AnsiString &out, bool whole) const
{
    out.clear();
    if (to <= from)
        return true;
    std::string bytes;
    if (!ReadFileRange(path_, identity_, skip_ + from, static_cast<std::size_t>(to - from), bytes))
        return false;
    if (utf8_) {
        Utf8ToCp932 converter;
        converter.Feed(bytes, out);
        if (whole)
            converter.Finish(out);
    } else {
        out = std::move(bytes);
    }
    return true;
}

AnsiString AAIndex::FirstLine(int aa) const
{
    return FirstLineWhere(aa, [](std::string_view line) { return !IsBlank(line); });
}

AnsiString AAIndex::TitleLine(int aa) const
{
    return FirstLineWhere(aa, HoldsAWord);
}

// Read from the AA's start, a little at first and twice as much each time the first line
// `accept` takes has not yet ended in what was read.
AnsiString AAIndex::FirstLineWhere(int aa, bool (*accept)(std::string_view)) const
{
    if (aa < 0 || aa >= aas_)
        return {};
    const long long start = StartOf(aa);
    const long long end = EndOf(aa);
    long long window = 4096;
    for (;;) {
        const long long to = std::min(end, start + window);
        const bool whole = to == end;
        AnsiString text;
        try {
            if (!ReadText(start, to, text, whole))
                return {};
        } catch (const std::exception &) {
            return {};
        }
        const char *const base = text.data();
        const char *const stop = base + text.size();
        const char *p = base;
        while (p < stop) {
            const char *brk = FindLineBreak(p, stop);
            const std::string_view line(p, static_cast<std::size_t>(brk - p));
            const bool ended = brk < stop && (*brk != '\r' || brk + 1 < stop || whole);
            if (!ended && !whole) {
                // Not yet ended: enough of a line it takes is enough for a row. A lead byte
                // the read cut off from its trail byte is not judged on its own.
                std::string_view seen = line;
                if (!seen.empty() && IsLeadByte(static_cast<unsigned char>(seen.back())) &&
                    IsCharacterStart(seen, seen.size() - 1))
                    seen.remove_suffix(1);
                if (seen.size() >= 2 * kTitleBytes && accept(seen)) {
                    std::size_t cut = kTitleBytes;
                    if (!IsCharacterStart(seen, cut))
                        --cut;
                    return AnsiString(seen.substr(0, cut));
                }
                break;
            }
            if (accept(line))
                return AnsiString(line);
            p = brk;
            if (p < stop) {
                ++p;
                if (*brk == '\r' && p < stop && *p == '\n')
                    ++p;
            }
        }
        if (whole && p >= stop)
            return {};
        window *= 2;
    }
}

AnsiString AAIndex::Text(int aa) const
{
    if (aa < 0 || aa >= aas_)
        return {};
    AnsiString text;
    try {
        if (!ReadText(StartOf(aa), EndOf(aa), text))
            text.clear();
    } catch (const std::exception &) {
        text.clear();
    }
    return text;
}

std::string_view AAIndex::HeadingCandidateLine(std::size_t i) const
{
    const AAScan::HeadingCandidates &c = headingCandidates_;
    if (i >= c.aas.size())
        return {};
    const std::uint32_t from = i == 0 ? 0 : c.ends[i - 1];
    return std::string_view(c.lines).substr(from, c.ends[i] - from);
}

void AAIndex::AppendLines(int aa, LineList &lines) const
{
    LineSplitter splitter;
    const auto append = [&lines](std::string_view line) { lines.Append(line); };
    splitter.Feed(Text(aa), append);
    splitter.Finish(append);
}

std::vector<int> AAIndex::Filter(std::string_view filter, int last) const
{
    std::vector<int> out;
    FilterInChunks(filter, last, nullptr, [&out](std::vector<int> &&found) {
        out.insert(out.end(), found.begin(), found.end());
    });
    return out;
}

// The file is read in chunks up to the end of the range's last AA; each AA's text is
// checked once it is whole: in place when it lies in one chunk of a code page 932 file,
// gathered (and converted, for UTF-8) when it does not. The AA of the filter's number is
// handed on in its place among the others.
bool AAIndex::FilterInChunks(std::string_view filter, int last, const std::atomic<bool> *cancel,
                             const std::function<void(std::vector<int> &&)> &found,
                             std::size_t chunkBytes) const
{
    std::vector<int> out;
    if (last < 0)
        return true;
    if (filter.empty()) {
        out.resize(static_cast<std::size_t>(last) + 1);
        for (int k = 0; k <= last; ++k)
            out[static_cast<std::size_t>(k)] = k;
        found(std::move(out));
        return true;
    }
    const Needle n = Prepare(filter);
    const long long number = PlainNumber(n);
    bool numberDone = number < 0 || number > last;
    const auto add = [&](int aa) {
        if (!numberDone && number <= aa) {
            if (number < aa)
                out.push_back(static_cast<int>(number));
            numberDone = true;
        }
        out.push_back(aa);
    };
    const auto handOn = [&] {
        if (!out.empty()) {
            found(std::move(out));
            out.clear();
        }
    };
    const auto cancelled = [cancel] {
        return cancel != nullptr && cancel->load(std::memory_order_relaxed);
    };
    bool ok = true;
    // A filter never spans lines: one with a line break or a NUL finds no text.
    if (filter.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos && aas_ > 0) {
        try {
            const int lastHeld = std::min(last, aas_ - 1);
            const long long stopAt = EndOf(lastHeld);
            chunkBytes = std::max<std::size_t>(chunkBytes, 1);
            // A match not yet decided starts in the last maxBytes of what is held: one that
            // waits for a mark ends on a half-width kana, a byte short of the kana's full width.
            const std::size_t tail = n.maxBytes;
            std::string chunk;
            AnsiString gathered;
            Utf8ToCp932 converter;
            int k = 0;
            bool matched = false; // AA k already holds the filter
            const auto done = [&](std::string_view text) {
                if (matched || Contains(text, n))
                    add(k);
                matched = false;
                gathered.clear();
                converter = Utf8ToCp932();
                ++k;
            };
            for (long long at = 0; at < stopAt && ok; at += static_cast<long long>(chunkBytes)) {
                if (cancelled())
                    return false;
                const long long to = std::min(stopAt, at + static_cast<long long>(chunkBytes));
                if (!ReadFileRange(path_, identity_, skip_ + at, static_cast<std::size_t>(to - at),
                                   chunk)) {
                    ok = false;
                    break;
                }
                long long q = at;
                while (k <= lastHeld) {
                    const long long s = StartOf(k);
                    const long long e = EndOf(k);
                    q = std::max(q, s);
                    if (q > to || (q == to && e > to))
                        break;
                    const long long pieceEnd = std::min(e, to);
                    const std::string_view piece(chunk.data() + (q - at),
                                                 static_cast<std::size_t>(pieceEnd - q));
                    if (matched)
                        ; // the rest of the AA cannot change it
                    else if (utf8_)
                        converter.Feed(piece, gathered);
                    else if (q != s || pieceEnd != e)
                        gathered.append(piece);
                    q = pieceEnd;
                    if (pieceEnd != e) {
                        // The AA goes on in the next chunk. A long one is checked as far as it
                        // came and only its tail kept, from a character start on.
                        if (!matched && gathered.size() >= std::max(chunkBytes, tail)) {
                            matched = Contains(gathered, n, true);
                            KeepTail(gathered, tail);
                            if (matched)
                                gathered.clear();
                        }
                        break;
                    }
                    if (utf8_) {
                        converter.Finish(gathered);
                        done(gathered);
                    } else {
                        done(gathered.empty() && s >= at ? piece : std::string_view(gathered));
                    }
                }
                handOn();
            }
            // AAs of no bytes at the very end.
            while (ok && k <= lastHeld && StartOf(k) >= stopAt)
                done({});
        } catch (const std::exception &) {
            ok = false; // an AA did not fit in memory
        }
    }
    if (!numberDone && !cancelled())
        out.push_back(static_cast<int>(number));
    handOn();
    return ok;
}

std::size_t AAIndex::BytesHeld() const
{
    return separators_.capacity() * sizeof(AAScan::SeparatorSpan) +
           headingCandidates_.aas.capacity() * sizeof(int) + headingCandidates_.lines.capacity() +
           headingCandidates_.ends.capacity() * sizeof(std::uint32_t) + path_.capacity();
}
