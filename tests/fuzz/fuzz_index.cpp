// Any library as a file, indexed: code page 932 or UTF-8 (with its byte-order mark or
// without), CR LF, LF and CR breaks, NULs, lone lead bytes and long lines. Each AA's text,
// lines and row lines read through the index are those of the file's lines split literally,
// the page turn (CountAA, LoadAA) agrees, and the filter, whole or streamed in chunks of any
// size and cancelled anywhere, finds what a walk over each AA's characters finds. The heading
// candidates are the AAs of one line that begins with "【", with that line, and the places
// made from them hold every AA but the headings.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <string_view>
#include <vector>

#include "fuzzinput.h"
#include "aalib/aaindex.h"
#include "aalib/widthfold.h"
#include "aalib/aalibrary.h"
#include "aalib/aascan.h"
#include "aalib/headings.h"
#include "aalib/rowtitle.h"
#include "platform/files/textfile.h"
#include "platform/text/codepage.h"
#include "support/recordingnotifier.h"

namespace {

// Long enough for lines that outgrow the index's first reads, small enough for reads of one
// byte over the whole file.
constexpr std::size_t kMaxLibrary = 24 * 1024;

// The library's bytes: each input byte picks a piece, most of them what the rules turn on.
std::string Library(std::string_view input, bool bom)
{
    static const std::vector<std::string_view> pieces = {
        kSeparator,
        "\r\n",
        "\n",
        "\r",
        "\x82\xa0", // "あ" in code page 932
        "\x83\x41", // "ア": its trail byte is "A"
        "\x81\x40", // a full-width space
        "a",
        "B",
        " ",
        "\t",
        "\x83",             // a lead byte alone
        "\xe3\x81\x82",     // "あ" in UTF-8
        "\xef\xbd\xb1",     // a half-width "ｱ" in UTF-8
        "\xf0\x9f\x98\x80", // a character code page 932 lacks
        "1",
        "-",
        std::string_view("\0", 1),
    };
    const std::size_t literal = pieces.size(); // the next input byte as it is
    const std::size_t repeat = literal + 1;    // the next piece 16 to 4096 times
    std::string out = bom ? std::string(kUtf8Bom) : std::string();
    std::size_t times = 1;
    for (std::size_t i = 0; i < input.size() && out.size() < kMaxLibrary; ++i) {
        const std::size_t pick = static_cast<unsigned char>(input[i]) % (repeat + 1);
        if (pick == repeat && i + 1 < input.size()) {
            times = (static_cast<unsigned char>(input[++i]) + 1u) * 16u;
            continue;
        }
        std::string_view piece = pieces[std::min(pick, literal - 1)];
        if (pick == literal) {
            if (i + 1 >= input.size())
                break;
            piece = input.substr(++i, 1);
        }
        for (; times > 0 && out.size() < kMaxLibrary; --times)
            out.append(piece);
        times = 1;
    }
    return out;
}

// The library as the line rules read it, literally: the file's text as code page 932 up to
// its first NUL, cut into lines at CR, LF or CR LF, and into AAs at separator lines.
struct LiteralLibrary
{
    std::vector<std::string> texts;              // each AA's bytes, breaks included
    std::vector<std::vector<std::string>> lines; // each AA's lines
    int count = 0; // separators directly followed by a line that is no separator
};

LiteralLibrary ReadLiterally(const std::string &path)
{
    std::string text;
    TextFileInfo info;
    Check(ReadTextChunks(
              path, [&text](std::string_view chunk) { text.append(chunk); }, &info) ==
              ReadStatus::Ok,
          "the file can be read");
    text = text.substr(0, text.find('\0'));
    LiteralLibrary library;
    std::vector<std::string> current;
    std::size_t aaStart = 0;
    bool afterSeparator = false;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t j = i;
        while (j < text.size() && text[j] != '\r' && text[j] != '\n')
            ++j;
        const std::string line = text.substr(i, j - i);
        std::size_t next = j;
        if (j < text.size()) {
            next = j + 1;
            if (text[j] == '\r' && next < text.size() && text[next] == '\n')
                ++next;
        }
        if (line == kSeparator) {
            library.texts.push_back(text.substr(aaStart, i - aaStart));
            library.lines.push_back(current);
            current.clear();
            aaStart = next;
            afterSeparator = true;
        } else {
            library.count += afterSeparator ? 1 : 0;
            afterSeparator = false;
            current.push_back(line);
        }
        i = next;
    }
    // A file of no bytes but its byte-order mark holds no AA; one of only a NUL holds one.
    if (info.sizeAtOpen > (info.bom ? kUtf8Bom.size() : 0)) {
        library.texts.push_back(text.substr(aaStart));
        library.lines.push_back(current);
    }
    return library;
}

bool Blank(std::string_view line)
{
    while (!line.empty()) {
        if (line.front() == ' ' || line.front() == '\t')
            line.remove_prefix(1);
        else if (line.starts_with("\x81\x40"))
            line.remove_prefix(2);
        else
            return false;
    }
    return true;
}

// What a row line read through the index may be for the literal first line `line` that
// holds what is looked for: the line, or a long one cut at a character start near
// kTitleBytes.
bool IsRowLineOf(const std::string &got, const std::string *line)
{
    if (line == nullptr)
        return got.empty();
    if (got == *line)
        return true;
    const std::size_t cut = IsCharacterStart(*line, AAIndex::kTitleBytes)
                                ? AAIndex::kTitleBytes
                                : AAIndex::kTitleBytes - 1;
    return line->size() >= 2 * AAIndex::kTitleBytes && got == line->substr(0, cut);
}

template <class Accept>
const std::string *FirstLineWhere(const std::vector<std::string> &lines, Accept accept)
{
    const auto it = std::find_if(lines.begin(), lines.end(), accept);
    return it == lines.end() ? nullptr : &*it;
}

// A filter as the width rule reads it: its characters' codes, and a lead byte it ends with
// alone (which matches any character that begins with it).
struct FoldedFilter
{
    std::vector<std::uint16_t> codes;
    int lone = -1;
};

FoldedFilter FoldFilter(const std::string &filter)
{
    FoldedFilter out;
    for (std::size_t j = 0; j < filter.size();) {
        if (IsLeadByte(static_cast<unsigned char>(filter[j])) && j + 1 == filter.size()) {
            out.lone = static_cast<unsigned char>(filter[j]);
            break;
        }
        const FoldedChar c = FoldChar(filter, j);
        out.codes.push_back(c.code);
        j += c.bytes;
    }
    return out;
}

// Whether `filter` stands in `text` from a character start on, read a character at a time
// as the width rule reads it (either width of katakana, letters and digits; letters in
// either case).
bool Holds(const std::string &text, const FoldedFilter &filter)
{
    for (std::size_t i = 0; i < text.size(); i += FoldChar(text, i).bytes) {
        std::size_t at = i;
        bool same = true;
        for (std::size_t j = 0; same && j < filter.codes.size(); ++j) {
            same = at < text.size() && FoldChar(text, at).code == filter.codes[j];
            at += same ? FoldChar(text, at).bytes : 0;
        }
        if (filter.lone >= 0)
            same = same && at < text.size() && static_cast<unsigned char>(text[at]) == filter.lone;
        if (same)
            return true;
    }
    return false;
}

std::vector<int> LiteralFilter(const LiteralLibrary &library, const std::string &filter, int last)
{
    std::vector<int> found;
    if (filter.empty()) {
        for (int k = 0; k <= last; ++k)
            found.push_back(k);
        return found;
    }
    const FoldedFilter folded = FoldFilter(filter);
    if (filter.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos) {
        const int held = std::min(last + 1, static_cast<int>(library.texts.size()));
        for (int k = 0; k < held; ++k) {
            if (Holds(library.texts[static_cast<std::size_t>(k)], folded))
                found.push_back(k);
        }
    }
    // A filter of up to ten digits (of either width) also names its AA.
    const bool digits = !folded.codes.empty() && folded.codes.size() <= 10 && folded.lone < 0 &&
                        std::all_of(folded.codes.begin(), folded.codes.end(),
                                    [](std::uint16_t c) { return c >= '0' && c <= '9'; });
    if (digits) {
        long long number = 0;
        for (const std::uint16_t c : folded.codes)
            number = number * 10 + (c - '0');
        if (number <= last && std::find(found.begin(), found.end(), number) == found.end()) {
            found.push_back(static_cast<int>(number));
            std::sort(found.begin(), found.end());
        }
    }
    return found;
}

// The heading candidates are the AAs of one line that begins with "【", each with its line,
// and the places made from them hold every AA but the headings.
void CheckHeadings(const LiteralLibrary &library, const AAIndex &index)
{
    const int aas = static_cast<int>(library.texts.size());
    std::vector<int> candidates;
    for (int k = 0; k < aas; ++k) {
        const auto at = static_cast<std::size_t>(k);
        if (library.texts[at].starts_with("\x81\x79") && library.lines[at].size() == 1)
            candidates.push_back(k);
    }
    Check(index.HeadingCandidates() == candidates, "the heading candidates");
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const std::string &line = library.lines[static_cast<std::size_t>(candidates[i])].front();
        const std::string_view kept = index.HeadingCandidateLine(i);
        // The pass counts a line's bytes in the file: a UTF-8 one is up to four times longer.
        Check(kept == line || (kept.empty() && 4 * line.size() > AAScan::kCandidateLineBytes),
              "a heading candidate's line, kept unless it is long");
    }
    const PlaceTree places = PlaceTree::FromIndex(index);
    int held = 0;
    int headings = 0;
    for (int p = 0; p < places.Size(); ++p)
        held += places.At(p).count;
    for (int k = 0; k < aas; ++k)
        headings += places.IsHeading(k) ? 1 : 0;
    Check(places.Root().total == held && held + headings == aas,
          "every AA but the headings has one place");
}

// The library with "【" for each "B" and "】" for each "1", in the bytes of the file's
// encoding as a byte-order mark tells it, so that headings and their near misses abound.
std::string WithBrackets(const std::string &bytes, bool bom)
{
    std::string out;
    for (const char c : bytes) {
        if (c == 'B')
            out += bom ? "\xe3\x80\x90" : "\x81\x79";
        else if (c == '1')
            out += bom ? "\xe3\x80\x91" : "\x81\x7a";
        else
            out += c;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    MakeFuzzDir();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const bool bom = input.ConsumeBool();
    const bool raw = input.ConsumeBool(); // the bytes as they are, no pieces
    const auto chunk = input.ConsumeIntegralInRange<std::size_t>(1, 80);
    // Where the filter's range ends, past the file's last AA.
    const int lastPast = input.ConsumeIntegralInRange<int>(-2, 2);
    const int cancelAfter = input.ConsumeIntegralInRange<int>(0, 4);
    const auto pickAA = input.ConsumeIntegral<unsigned>();
    const auto pickAt = input.ConsumeIntegral<unsigned>();
    const auto pickLength = input.ConsumeIntegralInRange<std::size_t>(1, 8);
    const bool flipCase = input.ConsumeBool();
    std::string typed = input.ConsumeRandomLengthString(8);
    const std::string rest = input.ConsumeRemainingBytesAsString();
    const std::string bytes =
        raw ? (bom ? std::string(kUtf8Bom) : std::string()) + rest : Library(rest, bom);
    const std::string path = FuzzDir() + kDefinitionFileName;
    WriteFile(path, bytes);

    const LiteralLibrary library = ReadLiterally(path);
    const int aas = static_cast<int>(library.texts.size());
    AAIndex index;
    Check(index.Load(path) == ReadStatus::Ok, "the library is indexed");
    Check(!index.RefusedAsTooBig(), "a small library is not refused");
    Check(index.AAsInFile() == aas, "one AA more than the separators, none in an empty file");

    RecordingNotifier notifier;
    AALibrary pages(FuzzDir(), notifier);
    Check(pages.CountAA() == library.count, "the page turn's count");
    for (int k = -1; k <= aas; ++k) {
        const bool held = k >= 0 && k < aas;
        const auto at = static_cast<std::size_t>(std::max(k, 0));
        const std::vector<std::string> none;
        const std::vector<std::string> &lines = held ? library.lines[at] : none;
        Check(index.Text(k) == (held ? library.texts[at] : std::string()), "an AA's text");
        VectorLineList appended;
        index.AppendLines(k, appended);
        Check(appended.Lines() == lines, "an AA's lines");
        VectorLineList shown;
        Check(pages.LoadAA(k, shown), "the page turn reads the AA");
        Check(shown.Lines() == lines, "the page turn shows the AA's lines");
        Check(IsRowLineOf(index.FirstLine(k),
                          FirstLineWhere(lines, [](const std::string &l) { return !Blank(l); })),
              "an AA's first line that is not blank");
        Check(
            IsRowLineOf(index.TitleLine(k),
                        FirstLineWhere(lines, [](const std::string &l) { return HoldsAWord(l); })),
            "an AA's first line that holds a word");
    }
    Check(notifier.notices.empty(), "nothing fails");

    // What was typed, and a piece of an AA's text (some of its letters in the other case).
    std::string piece;
    if (aas > 0) {
        const std::string &text = library.texts[pickAA % static_cast<unsigned>(aas)];
        if (!text.empty())
            piece = text.substr(pickAt % text.size(), pickLength);
    }
    for (std::size_t i = 0; flipCase && i < piece.size(); ++i) {
        const auto c = static_cast<unsigned char>(piece[i]);
        if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z')
            piece[i] = static_cast<char>(c ^ 0x20);
    }
    const int last = aas - 1 + lastPast;
    const std::size_t filterChunk = std::max(chunk, bytes.size() / 256);
    for (const std::string &filter : {typed, piece}) {
        const std::vector<int> expected = LiteralFilter(library, filter, last);
        Check(index.Filter(filter, last) == expected, "the filter's matches");
        std::vector<int> streamed;
        Check(index.FilterInChunks(
                  filter, last, nullptr,
                  [&streamed](std::vector<int> &&found) {
                      Check(!found.empty(), "no empty hand-over");
                      streamed.insert(streamed.end(), found.begin(), found.end());
                  },
                  filterChunk),
              "the streamed filter reads the file");
        Check(streamed == expected, "the streamed filter's matches");
        if (cancelAfter == 0)
            continue;
        std::atomic<bool> cancel = false;
        int handOvers = 0;
        std::vector<int> before;
        index.FilterInChunks(
            filter, last, &cancel,
            [&](std::vector<int> &&found) {
                before.insert(before.end(), found.begin(), found.end());
                if (++handOvers == cancelAfter)
                    cancel = true;
            },
            filterChunk);
        Check(before.size() <= expected.size() &&
                  std::equal(before.begin(), before.end(), expected.begin()),
              "a cancelled filter found the matches before it stopped");
    }

    CheckHeadings(library, index);
    WriteFile(path, WithBrackets(bytes, bom));
    AAIndex bracketed;
    Check(bracketed.Load(path) == ReadStatus::Ok, "the library with brackets is indexed");
    CheckHeadings(ReadLiterally(path), bracketed);
    return 0;
}
