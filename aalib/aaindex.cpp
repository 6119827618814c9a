#include "aalib/aaindex.h"

#include "aalib/rowtitle.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <exception>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "aalib/linesplitter.h"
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

bool IsAsciiLetter(unsigned char b)
{
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}

// A filter prepared for matching: its bytes with ASCII letters in lower case, and which of
// its bytes are letters that stand as characters of their own (so match either case).
struct Needle
{
    AnsiString lower;
    std::vector<unsigned char> fold; // 0x20 where either case matches, 0 elsewhere
};

Needle Prepare(std::string_view filter)
{
    Needle n;
    n.lower.assign(filter);
    n.fold.assign(filter.size(), 0);
    for (std::size_t i = 0; i < filter.size();) {
        const auto b = static_cast<unsigned char>(filter[i]);
        if (IsLeadByte(b) && i + 1 < filter.size()) {
            i += 2;
            continue;
        }
        if (IsAsciiLetter(b)) {
            n.fold[i] = 0x20;
            n.lower[i] = static_cast<char>(b | 0x20);
        }
        ++i;
    }
    return n;
}

bool MatchesAt(const char *p, const Needle &n)
{
    for (std::size_t j = 0; j < n.lower.size(); ++j) {
        if (static_cast<char>(p[j] | static_cast<char>(n.fold[j])) != n.lower[j])
            return false;
    }
    return true;
}

// The AA number a filter of ASCII digits only stands for; -1 for any other filter.
long long PlainNumber(std::string_view filter)
{
    if (filter.empty() || filter.size() > 10)
        return -1;
    long long n = 0;
    for (const char c : filter) {
        if (c < '0' || c > '9')
            return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

// Whether one AA's text holds the filter at a character start: candidates where the
// filter's first and last bytes both fit (16 positions at a time), then the whole filter
// and the character start are checked.
bool Contains(std::string_view text, const Needle &n)
{
    const std::size_t len = n.lower.size();
    if (len == 0 || len > text.size())
        return false;
    const char *const base = text.data();
    const std::size_t lastStart = text.size() - len;
    const auto check = [&](std::size_t p) {
        return MatchesAt(base + p, n) && IsCharacterStart(text, p);
    };
    std::size_t p = 0;
#if defined(__SSE2__)
    const __m128i firstByte = _mm_set1_epi8(n.lower.front());
    const __m128i firstFold = _mm_set1_epi8(static_cast<char>(n.fold.front()));
    const __m128i lastByte = _mm_set1_epi8(n.lower.back());
    const __m128i lastFold = _mm_set1_epi8(static_cast<char>(n.fold.back()));
    while (p + 15 <= lastStart) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(base + p));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(base + p + len - 1));
        const __m128i hit = _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(a, firstFold), firstByte),
                                          _mm_cmpeq_epi8(_mm_or_si128(b, lastFold), lastByte));
        auto mask = static_cast<unsigned>(_mm_movemask_epi8(hit));
        while (mask != 0) {
            if (check(p + static_cast<std::size_t>(__builtin_ctz(mask))))
                return true;
            mask &= mask - 1;
        }
        p += 16;
    }
#endif
    for (; p <= lastStart; ++p) {
        if (check(p))
            return true;
    }
    return false;
}

} // namespace

bool FilterFinds(std::string_view filter, int aa, std::string_view aaText)
{
    if (filter.empty() || (aa >= 0 && PlainNumber(filter) == aa))
        return true;
    // A filter never spans lines, as in Filter.
    return filter.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos &&
           Contains(aaText, Prepare(filter));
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
    const long long number = PlainNumber(filter);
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
            const Needle n = Prepare(filter);
            const int lastHeld = std::min(last, aas_ - 1);
            const long long stopAt = EndOf(lastHeld);
            chunkBytes = std::max<std::size_t>(chunkBytes, 1);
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
                        if (!matched && gathered.size() >= std::max(chunkBytes, n.lower.size())) {
                            matched = Contains(gathered, n);
                            const std::size_t len = n.lower.size();
                            std::size_t from = gathered.size() - len;
                            while (from > 0 &&
                                   IsLeadByte(static_cast<unsigned char>(gathered[from])))
                                --from;
                            if (from > 0 || !IsLeadByte(static_cast<unsigned char>(gathered[0])))
                                gathered.erase(0, from + 1);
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
