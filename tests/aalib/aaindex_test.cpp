#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "aalib/aaindex.h"
#include "aalib/rowtitle.h"
#include "aalib/widthfold.h"
#include "aalib/aalibrary.h"
#include "platform/text/codepage.h"
#include "support/deflines.h"
#include "support/failureseams.h"
#include "support/recordingnotifier.h"
#include "support/tempdir.h"

namespace {

// Texts in the source are UTF-8; the index sees code page 932 bytes.
std::string Sj(const char *utf8)
{
    return AnsiFromUtf8(utf8);
}

class Index : public ::testing::Test
{
protected:
    void Load(const std::string &bytes)
    {
        dir.Write("zubrik.txt", bytes);
        ASSERT_EQ(index.Load(dir.File("zubrik.txt")), ReadStatus::Ok);
    }
    Lines LinesOf(int aa)
    {
        VectorLineList lines;
        index.AppendLines(aa, lines);
        return lines.Lines();
    }

    // A library of 1 to 6 AAs of up to `most` random pieces each.
    void LoadRandomLibrary(std::mt19937 &rng, const std::vector<std::string> &pieces,
                           std::size_t most)
    {
        std::string bytes;
        const int aas = 1 + static_cast<int>(rng() % 6);
        for (int k = 0; k < aas; ++k) {
            if (k > 0)
                bytes += SEP + "\r\n";
            const size_t n = rng() % most;
            for (size_t i = 0; i < n; ++i)
                bytes += pieces[rng() % pieces.size()];
            bytes += "\r\n";
        }
        Load(bytes);
    }
    // The filter finds `expected`, and the same when the file is read in chunks of each of
    // `chunks` bytes: a match lies across their edges and long AAs are checked piece by piece.
    void ExpectFilterFinds(const std::string &filter, int last, const std::vector<int> &expected,
                           const std::vector<std::size_t> &chunks)
    {
        EXPECT_EQ(index.Filter(filter, last), expected);
        for (const std::size_t chunk : chunks) {
            SCOPED_TRACE("chunk " + std::to_string(chunk));
            std::vector<int> streamed;
            EXPECT_TRUE(index.FilterInChunks(
                filter, last, nullptr,
                [&streamed](std::vector<int> &&found) {
                    streamed.insert(streamed.end(), found.begin(), found.end());
                },
                chunk));
            EXPECT_EQ(streamed, expected);
        }
    }

    TempDir dir;
    AAIndex index;
};

// `found` with AA 1 in its place, as a filter that is the number 1 finds it.
std::vector<int> WithAA1(std::vector<int> found, int last)
{
    if (last >= 1 && std::find(found.begin(), found.end(), 1) == found.end()) {
        found.push_back(1);
        std::sort(found.begin(), found.end());
    }
    return found;
}

struct SplitCase
{
    const char *name;
    std::string bytes;
};

// Whatever the breaks, separators and NULs, every AA holds exactly the lines the page
// turn shows for it.
TEST_F(Index, HoldsTheLinesThePageTurnShows)
{
    const std::vector<SplitCase> cases = {
        {"three AAs", CrLf({"A", SEP, "B", SEP, "C"})},
        {"separator first", CrLf({SEP, "A", SEP, "B"})},
        {"doubled separator", CrLf({SEP, SEP, "X"})},
        {"separator last", CrLf({"A", SEP})},
        {"no break at the end", "A\r\n" + SEP + "\r\nB"},
        {"LF only", "A\n" + SEP + "\nB\n\nC\n"},
        {"CR only", "A\r" + SEP + "\rB\r"},
        {"mixed breaks and an empty line", "A\r\n\n" + SEP + "\rB\r\n"},
        {"a NUL hides the rest",
         "A\r\n" + SEP + "\r\nB\0C\r\n" + SEP + "\r\nD" + std::string(1, '\0')},
        {"38 hyphens and a space is no separator", CrLf({"A", SEP + " ", "B", SEP, "C"})},
        {"empty file", ""},
    };
    for (const SplitCase &c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.bytes);
        RecordingNotifier notifier;
        AALibrary library(dir.Dir(), notifier);
        int separators = 0;
        for (const std::string &line : [&] {
                 VectorLineList all;
                 ReadFileLines(dir.File("zubrik.txt"), all);
                 return all.Lines();
             }())
            separators += IsSeparator(line) ? 1 : 0;
        EXPECT_EQ(index.AAsInFile(), c.bytes.empty() ? 0 : separators + 1);
        for (int k = 0; k <= separators + 1; ++k) {
            SCOPED_TRACE("AA " + std::to_string(k));
            VectorLineList expected;
            ASSERT_TRUE(library.LoadAA(k, expected));
            EXPECT_EQ(LinesOf(k), expected.Lines());
        }
    }
}

TEST_F(Index, FirstLineSkipsBlankLines)
{
    Load(CrLf({"", "  \t", Sj("　 　"), Sj("　ぴけら"), "second", SEP, "", " ", SEP, "x"}));
    EXPECT_EQ(index.FirstLine(0), Sj("　ぴけら")) << "leading blanks stay in the line";
    EXPECT_EQ(index.FirstLine(1), "") << "an AA of blank lines only has none";
    EXPECT_EQ(index.FirstLine(2), "x");
    EXPECT_EQ(index.FirstLine(3), "") << "no such AA";
    EXPECT_EQ(index.FirstLine(-1), "");
}

// A row names its AA by the first line that holds a word: two letters, kana or kanji in a
// row; strokes, faces, digits and lone characters used as strokes do not count.
TEST(RowTitle, ALineNamesTheAAWhenItHoldsAWord)
{
    struct Row
    {
        const char *utf8;
        bool word;
    };
    const std::vector<Row> rows = {
        {"／￣￣＼", false},  {"|  |  __ ", false},  {"　　　ﾉ　 ヽ", false}, {"( ´∀｀)", false},
        {"（　ﾟДﾟ）", false}, // one Cyrillic letter: a mouth
        {"l  i  l", false},   {"人　　人", false},   {"12345", false},        {"ー－ｰ", false},
        {"", false},          {"AA", true},          {"Ｈｉ", true},          {"ｸｽ", true},
        {"クスクス", true},   {"やる夫", true},      {"夫人", true},          {"(ﾟωﾟ)", false},
        {"Дω", true},         {"　　ぴー", true},    // the prolonged sound mark after a kana
        {"ーぴ", false},      {"＿＿＿ｶﾞ＿", false}, // a sound mark is no letter of its own
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.utf8);
        EXPECT_EQ(HoldsAWord(Sj(row.utf8)), row.word);
    }
    // A trail byte never starts a character: "ア" is 83 41, "AA" must not be found in it.
    EXPECT_FALSE(HoldsAWord("\x83"));
    EXPECT_FALSE(HoldsAWord(Sj("＿＿") + "\x81"));
}

TEST_F(Index, TitleLineSkipsStrokesAndBlanks)
{
    Load(CrLf({Sj("　　／￣￣＼"), Sj("　 (　´∀｀)"), Sj("　やる夫です"), SEP, Sj("＿＿"), "", SEP,
               "x"}));
    EXPECT_EQ(index.TitleLine(0), Sj("　やる夫です"));
    EXPECT_EQ(index.FirstLine(0), Sj("　　／￣￣＼")) << "the first line not blank stays";
    EXPECT_EQ(index.TitleLine(1), "") << "strokes only: no title";
    EXPECT_EQ(index.TitleLine(2), "");
    EXPECT_EQ(index.TitleLine(3), "") << "no such AA";
}

// The copy names the AA it remembers from its bytes alone, as its row names it.
TEST_F(Index, TheTitleOfAnAAsBytesIsItsRowsTitle)
{
    std::string longLine;
    while (longLine.size() < 3 * AAIndex::kTitleBytes)
        longLine += Sj("やる夫");
    const std::string text = Sj("／￣＼") + "\n" + Sj("できる") + "\r" + "AB\r\n" + SEP + "\r\n" +
                             Sj("＿＿") + "\r\n" + SEP + "\r\n" + "x\n" + longLine + "\r\n" + SEP +
                             "\r\n" + "\r\n" + SEP + "\r\n" + Sj("（　ﾟДﾟ）") + "\r\n" + "ok go";
    Load(text);
    ASSERT_EQ(index.AAsInFile(), 5);
    const std::vector<std::string> expected = {Sj("できる"), "", longLine, "", "ok go"};
    for (int aa = 0; aa < index.AAsInFile(); ++aa) {
        SCOPED_TRACE(aa);
        const std::string title = TitleOfText(index.Text(aa));
        EXPECT_EQ(title, index.TitleLine(aa));
        EXPECT_EQ(title, expected[static_cast<std::size_t>(aa)]);
    }
}

struct LongLineCase
{
    const char *name;
    std::string bytes;
    AnsiString firstLine;
    AnsiString titleLine;
};

std::string Repeat(const std::string &piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// A first line longer than the first read of the AA's start, whose character at that read's
// end is cut in two: the half character is no blank and no word of its own (a UTF-8 one
// converted alone would become "&#xFFFD;", which holds letters), so the line must be judged
// by the whole of it.
TEST_F(Index, ALongLineIsJudgedWhole)
{
    const std::string strokes = Repeat("\xef\xbc\x8f", 1400);    // "／" in UTF-8, 3 bytes each
    const std::string wideBlanks = Repeat("\xe3\x80\x80", 1400); // "　" in UTF-8
    const std::vector<LongLineCase> cases = {
        {"UTF-8 strokes, then a word",
         "\xef\xbb\xbf" + strokes + "\r\n" + "\xe3\x82\x84\xe3\x82\x8b\xe5\xa4\xab\r\n",
         Sj(Repeat("／", 512).c_str()), Sj("やる夫")}, // the strokes' line cut for its row
        {"UTF-8 full-width blanks, then a word", "\xef\xbb\xbf" + wideBlanks + "\r\nxy\r\n", "xy",
         "xy"},
        {"code page 932 blanks with a full-width one across the read's end",
         std::string(4095, ' ') + "\x81\x40\r\nxy\r\n", "xy", "xy"},
    };
    for (const LongLineCase &c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.bytes);
        EXPECT_EQ(index.FirstLine(0), c.firstLine);
        EXPECT_EQ(index.TitleLine(0), c.titleLine);
    }
}

TEST_F(Index, MissingAndUnreadableFilesLeaveItEmpty)
{
    Load(CrLf({"A", SEP, "B"}));
    ASSERT_EQ(index.AAsInFile(), 2);
    EXPECT_EQ(index.Load(dir.File("nothing.txt")), ReadStatus::Missing);
    EXPECT_EQ(index.AAsInFile(), 0);
    EXPECT_EQ(index.Text(0), "");
    dir.Write("zubrik.txt", CrLf({"A", SEP, "B"}));
    {
        ScopedReadFailure failure(3);
        EXPECT_EQ(index.Load(dir.File("zubrik.txt")), ReadStatus::Failed);
    }
    EXPECT_EQ(index.AAsInFile(), 0) << "nothing of a broken read is kept";
    EXPECT_EQ(index.Filter("A", 1), std::vector<int>{}) << "no text matches, no number either";
    EXPECT_EQ(index.Filter("1", 1), std::vector<int>{1}) << "the number still does";
}

struct FilterCase
{
    const char *name;
    std::string filter;
    int last;
    std::vector<int> found;
};

// AA 0 kana, 1 upper-case ASCII, 2 katakana "ア" (83 41) only, 3 a number in its text,
// 4 "ああ" (82 A0 82 A0), 5 empty, 6 text past the range end of a library whose range
// stops at 5.
const Lines kLibrary = {
    Sj("　ぴけら　です"), "line two", SEP,        "HELLO World", SEP, Sj("アア"), SEP,
    "no 12 here",         SEP,        Sj("ああ"), SEP,           SEP, "beyond",   "ABC",
};

TEST_F(Index, FilterMatchesAtCharacterStartsOnly)
{
    Load(CrLf(kLibrary));
    const std::vector<FilterCase> cases = {
        {"empty filter gives every AA of the range", "", 5, {0, 1, 2, 3, 4, 5}},
        {"kana substring", Sj("けら"), 6, {0}},
        {"a later line of the AA", "two", 6, {0}},
        {"ASCII letters match either case", "hello", 6, {1}},
        {"mixed case both ways", "wORLD", 6, {1}},
        {"'A' never matches inside 'ア'", "A", 5, {}},
        {"'A' matches a real one", "A", 6, {6}},
        {"'ア' matches 'ア'", Sj("ア"), 6, {2}},
        {"'ア' does not fold like a letter", "\x83\x61", 6, {}},
        {"a trail byte and the next lead do not start a character", "\xa0\x82", 6, {}},
        {"a number matches text and that AA", "3", 6, {3}},
        {"a number in the text", "12", 6, {3}},
        {"a number matches its AA even without the text", "4", 6, {4}},
        {"a number beyond the range matches nothing", "7", 6, {}},
        {"the range stops the text search", "beyond", 5, {}},
        {"no match", Sj("ぬ"), 6, {}},
        {"the separator line is no AA's text", "--", 6, {}},
        {"a line break never matches", "two\r\n", 6, {}},
        {"a negative range holds nothing", "", -1, {}},
    };
    for (const FilterCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(index.Filter(c.filter, c.last), c.found);
    }
}

// What the filter must find, written the slow way: each line walked character by character
// from its start, compared with ASCII letters folded.
std::vector<int> SlowFilter(const std::string &dir, const std::string &filter, int last)
{
    RecordingNotifier notifier;
    AALibrary library(dir, notifier);
    std::vector<int> found;
    const auto fold = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; };
    for (int k = 0; k <= last; ++k) {
        VectorLineList lines;
        library.LoadAA(k, lines);
        bool hit = false;
        for (const std::string &line : lines.Lines()) {
            for (size_t i = 0; i < line.size() && !hit;) {
                bool same = i + filter.size() <= line.size();
                for (size_t j = 0; same && j < filter.size();) {
                    const auto a = static_cast<unsigned char>(line[i + j]);
                    const auto b = static_cast<unsigned char>(filter[j]);
                    const bool lead = IsLeadByte(b) && j + 1 < filter.size();
                    same = lead ? a == b && line[i + j + 1] == filter[j + 1] : fold(a) == fold(b);
                    j += lead ? 2 : 1;
                }
                hit = same;
                i += (IsLeadByte(static_cast<unsigned char>(line[i])) && i + 1 < line.size()) ? 2
                                                                                              : 1;
            }
        }
        if (hit)
            found.push_back(k);
    }
    return found;
}

// Random libraries of a small alphabet full of near misses: lead bytes whose trails are
// letters, letters of both cases, breaks of every kind, long lines crossing the 16-byte
// steps, separators.
TEST_F(Index, FilterAgreesWithACharacterWalk)
{
    const std::vector<std::string> pieces = {"a",        "A",        "b",        "B", "\x83\x41",
                                             "\x83\x61", "\x82\xa0", "\x81\x40", " ", "\r\n",
                                             "\n",       "\r",       "1"};
    const std::vector<std::string> filters = {"a",
                                              "A",
                                              "ab",
                                              "Ab",
                                              "\x83\x41",
                                              "\x41\x83",
                                              "a\x83\x61",
                                              "\x82\xa0\x82\xa0",
                                              "aaaaaaaaaaaaaaaaa",
                                              "b1",
                                              "1"};
    std::mt19937 rng(932);
    for (int round = 0; round < 40; ++round) {
        LoadRandomLibrary(rng, pieces, 60);
        for (const std::string &filter : filters) {
            SCOPED_TRACE("round " + std::to_string(round) + " filter " + filter);
            const int last = index.AAsInFile() - 1;
            std::vector<int> expected = SlowFilter(dir.Dir(), filter, last);
            if (filter == "1")
                expected = WithAA1(expected, last);
            ExpectFilterFinds(filter, last, expected, {1, 3, 7, 16});
        }
    }
}

// AA 0 half-width "ｸｽｸｽ", 1 full-width "クスクス", 2 "ｶﾞｶﾞ", 3 "AA 12", 4 "ＡＡ　１２",
// 5 "ｱﾞ", 6 "ﾊﾟｰﾝ", 7 a character whose trail looks like ｶ, then ﾞ; each after enough of a
// line that small chunks cut it.
const Lines kWidthLibrary = {
    Sj("・・・・ｸｽｸｽ"),  SEP, Sj("・・・・クスクス"),          SEP, Sj("・・・・ｶﾞｶﾞ"), SEP,
    Sj("・・・・AA 12"), SEP, Sj("・・・・ＡＡ　１２"),        SEP, Sj("・・・・ｱﾞ"),   SEP,
    Sj("・・・・ﾊﾟｰﾝ"),  SEP, Sj("・・・・") + "\x83\xb6\xde",
};

// A filter matches what either width of the same text holds, read whole or in chunks of
// every size up to past a line.
TEST_F(Index, FilterMatchesEitherWidth)
{
    Load(CrLf(kWidthLibrary));
    const std::vector<FilterCase> cases = {
        {"full-width katakana find half-width ones", Sj("クスクス"), 7, {0, 1}},
        {"half-width katakana find full-width ones", Sj("ｸｽｸｽ"), 7, {0, 1}},
        {"mixed widths in the filter", Sj("クｽ"), 7, {0, 1}},
        {"a voiced kana finds a kana and its mark", Sj("ガガ"), 7, {2}},
        {"a kana and its mark find it too", Sj("ｶﾞ"), 7, {2}},
        {"the plain kana does not find the voiced one", Sj("カ"), 7, {}},
        {"nor does its half-width form, nor a trail byte like it", Sj("ｶ"), 7, {}},
        {"a lone mark finds a mark no kana takes", Sj("ﾞ"), 7, {5, 7}},
        {"the full-width mark too", Sj("゛"), 7, {5, 7}},
        {"a kana and a mark it does not take", Sj("ア゛"), 7, {5}},
        {"semi-voiced kana and the long vowel", Sj("パーン"), 7, {6}},
        {"full-width letters find ASCII ones", Sj("ＡＡ"), 7, {3, 4}},
        {"ASCII letters of either case find full-width ones", "aa", 7, {3, 4}},
        {"full-width digits find ASCII ones", Sj("１２"), 7, {3, 4}},
        {"ASCII digits find full-width ones", "12", 7, {3, 4}},
        {"a full-width number also matches that AA", Sj("５"), 7, {5}},
        {"hiragana do not find katakana", Sj("くすくす"), 7, {}},
        {"a filter longer than any text", Sj("クスクスクスクス"), 7, {}},
    };
    std::vector<std::size_t> chunks(24);
    std::iota(chunks.begin(), chunks.end(), 1);
    for (const FilterCase &c : cases) {
        SCOPED_TRACE(c.name);
        ExpectFilterFinds(c.filter, c.last, c.found, chunks);
    }
}

std::string Hex(const std::string &bytes)
{
    std::string out;
    char hex[4];
    for (const char c : bytes) {
        std::snprintf(hex, sizeof hex, "%02x ", static_cast<unsigned char>(c));
        out += hex;
    }
    return out;
}

// What a folding filter must find, written the slow way: each line read character by
// character from its start as the width rule reads it, and compared a character at a time.
std::vector<int> SlowFoldedFilter(const std::string &dir, const std::string &filter, int last)
{
    RecordingNotifier notifier;
    AALibrary library(dir, notifier);
    std::vector<std::uint16_t> codes;
    int lone = -1; // a lead byte the filter ends with, matching a character it begins
    for (std::size_t j = 0; j < filter.size();) {
        if (IsLeadByte(static_cast<unsigned char>(filter[j])) && j + 1 == filter.size()) {
            lone = static_cast<unsigned char>(filter[j]);
            break;
        }
        const FoldedChar c = FoldChar(filter, j);
        codes.push_back(c.code);
        j += c.bytes;
    }
    std::vector<int> found;
    for (int k = 0; k <= last; ++k) {
        VectorLineList lines;
        library.LoadAA(k, lines);
        bool hit = false;
        for (const std::string &line : lines.Lines()) {
            for (size_t i = 0; i < line.size() && !hit; i += FoldChar(line, i).bytes) {
                size_t at = i;
                bool same = true;
                for (size_t j = 0; same && j < codes.size(); ++j) {
                    same = at < line.size() && FoldChar(line, at).code == codes[j];
                    at += same ? FoldChar(line, at).bytes : 0;
                }
                if (lone >= 0)
                    same = same && at < line.size() && static_cast<unsigned char>(line[at]) == lone;
                hit = same;
            }
        }
        if (hit)
            found.push_back(k);
    }
    return found;
}

// Random libraries of both widths full of near misses: kana with and without marks, lone
// marks, trail bytes that look like half-width kana and letters, letters of both widths
// and cases, lines crossing the 16-byte steps, separators.
TEST_F(Index, FoldingFilterAgreesWithACharacterWalk)
{
    const std::vector<std::string> pieces = {
        Sj("ｶ"),  Sj("ﾞ"),  Sj("ﾟ"),  Sj("ﾊ"),  Sj("ｱ"),    Sj("ｸ"),    Sj("ガ"), Sj("カ"),
        Sj("ク"), Sj("パ"), Sj("ア"), Sj("ー"), Sj("ｰ"),    Sj("゛"),   "a",      "A",
        Sj("Ａ"), Sj("ａ"), "1",      Sj("１"), "\x83\xb6", "\x83\xde", " ",      "\r\n",
    };
    const std::vector<std::string> filters = {
        Sj("ガ"),
        Sj("ｶﾞ"),
        Sj("カ"),
        Sj("ｶ"),
        Sj("ﾞ"),
        Sj("゛"),
        Sj("ﾊﾟ"),
        Sj("パー"),
        Sj("ｸｶﾞ"),
        Sj("アア"),
        Sj("Ａ"),
        "a1",
        Sj("ＡＡ"),
        Sj("ｱﾞｱ"),
        Sj("ア゛"),
        Sj("ガガガ"),
        Sj("ｶ") + "\x83",
        "\x83\xb6",
        Sj("ｰｰｰｰｰｰｰｰｰｰｰｰｰｰｰｰｰｰ"),
        Sj("１"),
    };
    std::mt19937 rng(3932);
    for (int round = 0; round < 40; ++round) {
        LoadRandomLibrary(rng, pieces, 80);
        for (const std::string &filter : filters) {
            SCOPED_TRACE("round " + std::to_string(round) + " filter " + Hex(filter));
            const int last = index.AAsInFile() - 1;
            std::vector<int> expected = SlowFoldedFilter(dir.Dir(), filter, last);
            if (filter == Sj("１"))
                expected = WithAA1(expected, last);
            ExpectFilterFinds(filter, last, expected, {1, 2, 3, 5, 16});
        }
    }
}

TEST(CharacterStart, CountsTheLeadBytesBeforeIt)
{
    const std::string text = "a\x82\xa0\x82\xa0"
                             "b\x83\x41";
    const std::vector<bool> starts = {true, true, false, true, false, true, true, false};
    for (size_t p = 0; p < text.size(); ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(IsCharacterStart(text, p), starts[p]);
    }
}

} // namespace
