// The separator scan against the line rules read literally (every line split, each one
// compared with the separator): the same AA count and the same lines of every AA, for
// files fed in chunks of every size from 1 byte on.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "aalib/aascan.h"
#include "aalib/linesplitter.h"
#include "platform/text/textencoding.h"
#include "support/deflines.h"
#include "support/linewalk.h"

namespace {

struct Result
{
    int count = 0;
    Lines lines;
    bool operator==(const Result &) const = default;
};

std::ostream &operator<<(std::ostream &out, const Result &r)
{
    out << "count " << r.count << ", lines {";
    for (const std::string &line : r.lines)
        out << " \"" << line << "\"";
    return out << " }";
}

// The reference: the whole file split into lines at once, then walked line by line.
Result ByLines(std::string_view bytes, long long index)
{
    std::vector<AnsiString> wanted;
    AAWalk walk(index, &wanted);
    LineSplitter splitter;
    const auto onLine = [&walk](std::string_view line) { walk.Line(line); };
    splitter.Feed(bytes, onLine);
    splitter.Finish(onLine);
    return {walk.Count(), Lines(wanted.begin(), wanted.end())};
}

// The scan, fed chunks of the sizes given in turn (the last size repeats); `utf8`: the bytes
// are UTF-8, scanned as they are.
Result ByScan(std::string_view bytes, long long index, const std::vector<std::size_t> &sizes,
              bool utf8 = false)
{
    AAScan scan(index);
    std::size_t next = 0;
    while (!bytes.empty()) {
        const std::size_t n = std::min(sizes[std::min(next++, sizes.size() - 1)], bytes.size());
        scan.Feed(bytes.substr(0, n));
        bytes.remove_prefix(n);
    }
    scan.Finish(utf8);
    const std::vector<AnsiString> lines = scan.TakeLines();
    return {scan.Count(), Lines(lines.begin(), lines.end())};
}

// What the reader gives for a UTF-8 file: the whole of it converted.
AnsiString Converted(std::string_view utf8)
{
    AnsiString out;
    Utf8ToCp932 converter;
    converter.Feed(utf8, out);
    converter.Finish(out);
    return out;
}

// Every AA number the file could have, and one past them.
std::vector<long long> Indices(std::string_view bytes)
{
    std::vector<long long> indices = {-1};
    const long long separators = static_cast<long long>(bytes.size() / kSeparator.size());
    for (long long k = 0; k <= separators + 1; ++k)
        indices.push_back(k);
    return indices;
}

void ExpectSameAsLines(std::string_view bytes, const std::vector<std::size_t> &sizes,
                       const std::string &what)
{
    for (const long long index : Indices(bytes)) {
        const Result expected = ByLines(bytes, index);
        const Result scanned = ByScan(bytes, index, sizes);
        if (scanned != expected) {
            ADD_FAILURE() << what << ", AA " << index << ": scan gives " << scanned
                          << ", the lines give " << expected;
            return; // one report per file and chunking is enough
        }
    }
}

const std::string S37(37, '-');
const std::string S39(39, '-');
std::string Nul(std::string text)
{
    return text + std::string(1, '\0');
}

struct ScanCase
{
    const char *name;
    std::string bytes;
    int count; // what the line rules give, so that the table itself is checked
};

const std::vector<ScanCase> kScanCases = {
    {"empty file", "", 0},
    {"no separator", "A\r\nB>>\r\nC", 0},
    {"three AAs, CR LF", CrLf({"A", SEP, "B", SEP, "C"}), 2},
    {"LF only", "A\n" + SEP + "\nB\n" + SEP + "\nC\n", 2},
    {"CR only", "A\r" + SEP + "\rB\r" + SEP + "\rC\r", 2},
    {"mixed breaks", "A\r\n" + SEP + "\nB\r" + SEP + "\r\nC", 2},
    {"separator first", CrLf({SEP, "A", SEP, "B"}), 2},
    {"doubled separator", CrLf({SEP, SEP, "X"}), 1},
    {"separator last, with a break", CrLf({"A", SEP}), 0},
    {"separator last, without a break", "A\r\n" + SEP, 0},
    {"separator last, bare CR", "A\r\n" + SEP + "\r", 0},
    {"separator then an empty line", "A\r\n" + SEP + "\r\n\r\n", 1},
    {"separator then LF LF", "A\n" + SEP + "\n\n", 1},
    {"separator then CR CR", SEP + "\r\r", 1},
    {"the file is one separator", SEP, 0},
    {"37 hyphens", CrLf({"A", S37, "B"}), 0},
    {"39 hyphens", CrLf({"A", S39, "B"}), 0},
    {"37, 38 and 39 hyphens", CrLf({S37, SEP, S39, SEP, "B"}), 2},
    {"hyphens with a trailing space", CrLf({"A", SEP + " ", "B"}), 0},
    {"hyphens with trailing spaces, then a separator", CrLf({SEP + "  ", SEP, "B"}), 1},
    {"hyphens after a space", CrLf({"A", " " + SEP, "B"}), 0},
    {"hyphens after a tab", CrLf({"A", "\t" + SEP, "B"}), 0},
    {"hyphens before a tab", CrLf({"A", SEP + "\t", "B"}), 0},
    {"hyphens inside a line", CrLf({"A" + SEP + "B", "x" + SEP, SEP + "y"}), 0},
    {"two separators' worth on one line", CrLf({SEP + SEP, "B"}), 0},
    {"long hyphen line", CrLf({std::string(200, '-'), SEP, "B"}), 1},
    {"empty AAs between separators", CrLf({"A", SEP, "", SEP, "", "", SEP, "C"}), 3},
    {"empty lines kept", "A\r\n\n" + SEP + "\r\n\r\nB\r\n\r\n", 1},
    {"NUL in the middle hides the rest", Nul(CrLf({"A", SEP, "B"})) + CrLf({SEP, "C"}), 1},
    {"NUL right after a separator", Nul("A\r\n" + SEP) + "\r\nB", 0},
    {"NUL after a separator's CR", Nul("A\r\n" + SEP + "\r") + "\nB", 0},
    {"NUL after a separator's break", Nul("A\r\n" + SEP + "\r\n") + "B", 0},
    {"NUL inside a separator", Nul("A\r\n" + S37) + "-\r\nB", 0},
    {"NUL first", Nul("") + CrLf({"A", SEP, "B"}), 0},
    {"NUL in the line after a separator", Nul("A\r\n" + SEP + "\r\nB") + "C", 1},
    {"Shift-JIS text and the dash-like characters",
     CrLf({"\x81\x5c\x81\x5d\x81\x7c", SEP, "\x82\xd2\x82\xaf>>1", "\x81\x5c" + SEP, "x"}), 1},
    {"CR CR LF after a separator", SEP + "\r\r\nA", 1},
};

TEST(SeparatorScan, TableRowsAreWhatTheLineRulesGive)
{
    for (const ScanCase &c : kScanCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ByLines(c.bytes, -1).count, c.count);
        EXPECT_EQ(ByScan(c.bytes, -1, {c.bytes.size() + 1}).count, c.count);
    }
}

// Every chunk size from 1 byte to more than the file, so that every separator and every
// line break is cut at every place, a CR at a chunk's end included.
TEST(SeparatorScan, AgreesWithTheLineRulesForEveryChunkSize)
{
    for (const ScanCase &c : kScanCases) {
        for (std::size_t size = 1; size <= c.bytes.size() + 1; ++size)
            ExpectSameAsLines(c.bytes, {size},
                              std::string(c.name) + ", chunks of " + std::to_string(size));
    }
}

// A file of pieces that make separators, near-separators and every kind of break.
std::string RandomLibrary(std::mt19937 &rng, std::size_t pieces)
{
    static const std::vector<std::string> kPieces = {
        SEP,   SEP,        SEP,        S37,    S39,    "-",       " ",       "\t",
        "\r",  "\n",       "\r\n",     "\r\n", "\r\n", "A",       "a>>b",    ">>",
        ">>>", "\x82\xd2", "\x81\x5c", "\xb1", "--",   SEP + " ", "x" + SEP,
    };
    std::string bytes;
    for (std::size_t i = 0; i < pieces; ++i) {
        const std::size_t k = rng() % (kPieces.size() + 1);
        if (k == kPieces.size())
            bytes += rng() % 8 == 0 ? std::string(1, '\0') : std::string("\r\n") + SEP + "\r\n";
        else
            bytes += kPieces[k];
    }
    return bytes;
}

TEST(SeparatorScan, AgreesWithTheLineRulesOnRandomFiles)
{
    std::mt19937 rng(38);
    const std::vector<std::size_t> fixedSizes = {1,  2,  3,  7,  15, 16,  17,   31,
                                                 37, 38, 39, 40, 64, 255, 4096, 5000};
    for (int file = 0; file < 400; ++file) {
        const std::string bytes = RandomLibrary(rng, 5 + rng() % 60);
        for (const std::size_t size : fixedSizes)
            ExpectSameAsLines(bytes, {size},
                              "file " + std::to_string(file) + ", chunks of " +
                                  std::to_string(size));
        std::vector<std::size_t> mixed(1 + rng() % 20);
        for (std::size_t &size : mixed)
            size = 1 + rng() % 45;
        ExpectSameAsLines(bytes, mixed, "file " + std::to_string(file) + ", mixed chunks");
    }
}

// Large files cut into chunks of up to 5,000 bytes, as a reader's buffer cuts them.
TEST(SeparatorScan, AgreesWithTheLineRulesOnLargeFilesInLargeChunks)
{
    std::mt19937 rng(932);
    for (int file = 0; file < 12; ++file) {
        const std::string bytes = RandomLibrary(rng, 3000 + rng() % 3000);
        std::vector<std::size_t> sizes(200);
        for (std::size_t &size : sizes)
            size = 1 + rng() % 5000;
        const std::string what = "large file " + std::to_string(file);
        const std::vector<long long> indices = Indices(bytes);
        for (std::size_t i = 0; i < indices.size(); i += 1 + rng() % 7) {
            const Result expected = ByLines(bytes, indices[i]);
            EXPECT_EQ(ByScan(bytes, indices[i], sizes), expected) << what << ", AA " << indices[i];
            EXPECT_EQ(ByScan(bytes, indices[i], {5000}), expected) << what << ", AA " << indices[i];
        }
    }
}

TEST(SeparatorScan, ANulStopsTheScan)
{
    AAScan scan(1);
    scan.Feed("A\r\n" + SEP + "\r\nB");
    EXPECT_FALSE(scan.Stopped());
    scan.Feed(std::string("C\0\r\n", 4) + SEP + "\r\nD\r\n");
    EXPECT_TRUE(scan.Stopped());
    scan.Feed(SEP + "\r\nE\r\n");
    scan.Finish();
    EXPECT_EQ(scan.Count(), 1);
    const std::vector<AnsiString> lines = scan.TakeLines();
    EXPECT_EQ(Lines(lines.begin(), lines.end()), Lines{"BC"});
}

} // namespace

namespace {

// A UTF-8 library with what the conversion changes: characters the code page holds,
// characters it does not (written as references), invalid and cut-off sequences, the
// hyphen-like characters, a NUL now and then.
std::string RandomUtf8Library(std::mt19937 &rng, std::size_t pieces)
{
    static const std::vector<std::string> kPieces = {
        SEP,
        SEP,
        S37,
        S39,
        "-",
        " ",
        "\r",
        "\n",
        "\r\n",
        "\r\n",
        "A",
        ">>",
        "\xE3\x81\xB4",     // ぴ
        "\xEF\xBC\x8D",     // full-width hyphen-minus
        "\xE2\x80\x90",     // hyphen
        "\xE2\x88\x92",     // minus sign
        "\xF0\x9F\x98\x80", // not in the code page
        "\xE3\x81",
        "\xE3",
        "\xFF",
        "\xC0\xAF",
        "\x80", // invalid or cut off
        SEP + "\xE3\x81",
        "\xE3\x81" + SEP,
    };
    std::string bytes;
    for (std::size_t i = 0; i < pieces; ++i) {
        const std::size_t k = rng() % (kPieces.size() + 1);
        bytes += k < kPieces.size() ? kPieces[k] : std::string(1, rng() % 6 ? '\n' : '\0');
    }
    return bytes;
}

// A UTF-8 library is scanned unconverted and only the wanted AA converted: the same as
// converting all of it and walking its lines.
TEST(SeparatorScan, AUtf8FileScannedUnconvertedGivesWhatTheConvertedLinesGive)
{
    std::mt19937 rng(65001);
    for (int file = 0; file < 400; ++file) {
        const std::string bytes = RandomUtf8Library(rng, 5 + rng() % 50);
        const AnsiString converted = Converted(bytes);
        for (const std::size_t size : {1, 2, 3, 5, 16, 17, 39, 5000}) {
            for (const long long index : Indices(converted)) {
                const Result expected = ByLines(converted, index);
                const Result scanned = ByScan(bytes, index, {size}, true);
                ASSERT_EQ(scanned, expected)
                    << "file " << file << ", chunks of " << size << ", AA " << index;
            }
        }
    }
}

// What scanning a UTF-8 file unconverted relies on.
TEST(SeparatorScan, NoCharacterBeyondAsciiBecomesABreakANulOrAHyphen)
{
    for (char32_t cp = 0x80; cp < 0x10000; ++cp) {
        for (const char byte : Cp932OfCodePoint(cp)) {
            ASSERT_TRUE(byte != '-' && byte != '\r' && byte != '\n' && byte != '\0')
                << "U+" << std::hex << static_cast<unsigned>(cp);
        }
    }
}

} // namespace
