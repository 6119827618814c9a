#include "aalib/aaindex.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "aalib/aalibrary.h"
#include "aalib/libraryreader.h"
#include "aalib/linesplitter.h"
#include "platform/text/codepage.h"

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

} // namespace

bool IsCharacterStart(std::string_view text, std::size_t p)
{
    std::size_t q = p;
    while (q > 0 && IsLeadByte(static_cast<unsigned char>(text[q - 1])))
        --q;
    return (p - q) % 2 == 0;
}

void AAIndex::Clear()
{
    bytes_.Release();
    decltype(aas_)().swap(aas_);
}

ReadStatus AAIndex::Load(const AnsiString &path)
{
    Clear(); // what was held goes first, so a reload never holds the library twice
    tooBig_ = false;
    try {
        const FileStamp stamp = StampOf(path);
        // Offsets are 32-bit: a file past that is refused before a byte of it is read. (A
        // UTF-8 file only shrinks when converted, so its size says enough.)
        if (stamp.size > static_cast<long long>(UINT32_MAX)) {
            tooBig_ = true;
            return ReadStatus::Failed;
        }
        if (stamp.size > 0)
            bytes_.Reserve(static_cast<std::size_t>(stamp.size));
        // The same reading as the main window's: a UTF-8 library arrives as code page 932,
        // and its separators are where the main window's scan finds them.
        const LibraryScan scan = ScanLibrary(
            path, [this](std::string_view chunk) { bytes_.Append(chunk); }, true);
        if (scan.status != ReadStatus::Ok) {
            Clear();
            return scan.status;
        }
        if (bytes_.Size() > UINT32_MAX) {
            Clear();
            return ReadStatus::Failed;
        }
        bytes_.Truncate(static_cast<std::size_t>(scan.textLength)); // a NUL ends the text
        if (scan.bytesRead > 0) // bytes that are all after a NUL still make one empty AA
            Split(scan.separators);
        return ReadStatus::Ok;
    } catch (const std::exception &) {
        Clear();
        return ReadStatus::Failed;
    }
}

// Each AA runs from the end of the separator before it to the start of the one after it
// (or the end of the text); its first line that is not blank is looked for from its start.
void AAIndex::Split(const std::vector<AAScan::SeparatorSpan> &separators)
{
    const char *const base = bytes_.View().data();
    const auto textEnd = static_cast<std::uint32_t>(bytes_.Size());
    aas_.reserve(separators.size() + 1);
    std::uint32_t start = 0;
    for (std::size_t k = 0; k <= separators.size(); ++k) {
        Entry e;
        e.start = start;
        e.end = k < separators.size() ? static_cast<std::uint32_t>(separators[k].start) : textEnd;
        const char *p = base + e.start;
        const char *const end = base + e.end;
        while (p < end) {
            const char *brk = FindLineBreak(p, end);
            const std::string_view line(p, static_cast<std::size_t>(brk - p));
            if (!IsBlank(line)) {
                e.firstOffset = static_cast<std::uint32_t>(p - base);
                e.firstLength = static_cast<std::uint32_t>(line.size());
                break;
            }
            p = brk;
            if (p < end) {
                ++p;
                if (*brk == '\r' && p < end && *p == '\n')
                    ++p;
            }
        }
        aas_.push_back(e);
        if (k < separators.size())
            start = static_cast<std::uint32_t>(separators[k].end);
    }
}

std::string_view AAIndex::FirstLine(int aa) const
{
    if (aa < 0 || aa >= AAsInFile())
        return {};
    const Entry &e = aas_[static_cast<std::size_t>(aa)];
    return bytes_.View().substr(e.firstOffset, e.firstLength);
}

std::string_view AAIndex::Text(int aa) const
{
    if (aa < 0 || aa >= AAsInFile())
        return {};
    const auto k = static_cast<std::size_t>(aa);
    return bytes_.View().substr(aas_[k].start, aas_[k].end - aas_[k].start);
}

void AAIndex::AppendLines(int aa, LineList &lines) const
{
    LineSplitter splitter;
    const auto append = [&lines](std::string_view line) { lines.Append(line); };
    splitter.Feed(Text(aa), append);
    splitter.Finish(append);
}

int AAIndex::AAAt(std::size_t offset) const
{
    const auto it = std::upper_bound(aas_.begin(), aas_.end(), offset,
                                     [](std::size_t o, const Entry &e) { return o < e.start; });
    return static_cast<int>(it - aas_.begin()) - 1;
}

// Finds the AAs holding `filter` among the bytes before `limit`: candidates where the
// filter's first and last bytes both fit (16 positions at a time), then the whole filter
// and the character start are checked. After a match the rest of its AA is skipped.
void AAIndex::MatchText(std::string_view filter, std::size_t limit, std::vector<int> &out) const
{
    const Needle n = Prepare(filter);
    const std::size_t len = n.lower.size();
    if (len == 0 || len > limit)
        return;
    const char *const base = bytes_.View().data();
    const std::size_t lastStart = limit - len; // the last position a match may start at
    const auto check = [&](std::size_t p) {
        if (!MatchesAt(base + p, n) || !IsCharacterStart(bytes_.View(), p))
            return std::size_t{0};
        const int aa = AAAt(p);
        const std::size_t end = aas_[static_cast<std::size_t>(aa)].end;
        if (p + len > end)
            return std::size_t{0}; // inside a separator line
        out.push_back(aa);
        return end;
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
        std::size_t skipTo = 0;
        while (mask != 0) {
            const std::size_t at = p + static_cast<std::size_t>(__builtin_ctz(mask));
            mask &= mask - 1;
            if (at < skipTo)
                continue;
            skipTo = std::max(skipTo, check(at));
        }
        p = std::max(p + 16, skipTo);
    }
#endif
    while (p <= lastStart) {
        const std::size_t skipTo = check(p);
        p = std::max(p + 1, skipTo);
    }
}

std::vector<int> AAIndex::Filter(std::string_view filter, int last) const
{
    std::vector<int> out;
    if (last < 0)
        return out;
    if (filter.empty()) {
        out.resize(static_cast<std::size_t>(last) + 1);
        for (int k = 0; k <= last; ++k)
            out[static_cast<std::size_t>(k)] = k;
        return out;
    }
    // A filter never spans lines: one with a line break or a NUL finds no text.
    if (filter.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos &&
        AAsInFile() > 0) {
        const int lastHeld = std::min(last, AAsInFile() - 1);
        MatchText(filter, aas_[static_cast<std::size_t>(lastHeld)].end, out);
    }
    const long long number = PlainNumber(filter);
    if (number >= 0 && number <= last) {
        const auto it = std::lower_bound(out.begin(), out.end(), static_cast<int>(number));
        if (it == out.end() || *it != number)
            out.insert(it, static_cast<int>(number));
    }
    return out;
}

std::size_t AAIndex::BytesHeld() const
{
    return bytes_.Capacity() + aas_.capacity() * sizeof(Entry);
}
