// A reply as the board counts it, and the board's limits read from its SETTING.TXT.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "aalib/boardcount.h"
#include "aalib/boardprofile.h"
#include "support/tempdir.h"

namespace {

// One case for CountForBoard: the lines, the bytes the board would store, the line where the first
// run of half-width spaces falls and the line of the first leading space (both counted from 1, 0
// for none), and whether a character reference appears.
struct CountCase
{
    const char *name;
    std::vector<AnsiString> lines;
    std::size_t bytes;
    int spaceRunLine = 0;
    int leadingSpaceLine = 0;
    bool reference = false;
};

TEST(CountForBoard, CountsTheBytesAsTheBoardStoresThem)
{
    // Markup characters count as their escapes: '<' and '>' are four bytes each, '"' is six and a
    // lone '&' is five, so ">>12" is 4 + 4 + 2 = 10. A well-formed numeric reference counts as its
    // own bytes. A named reference, or a numeric one that is out of range or cut off at the line's
    // end, has its '&' escaped: "&lt;" is 5 + 3 = 8. Each break between lines adds six bytes, and
    // n lines carry n - 1 breaks, empty lines included.
    const std::vector<CountCase> cases = {
        {"nothing", {}, 0},
        {"one empty line", {""}, 0},
        {"plain ASCII", {"abc"}, 3},
        {"a two-byte character is two bytes", {"\x82\xa0"}, 2},
        {"less-than as &lt;", {"<"}, 4},
        {"greater-than as &gt;", {">"}, 4},
        {"an anchor with its number", {">>12"}, 10},
        {"a double quote as &quot;", {"\""}, 6},
        {"an ampersand alone as &amp;", {"&"}, 5},
        {"an ampersand before a word", {"&a"}, 6},
        {"a named reference is an ampersand and text", {"&lt;"}, 8},
        {"a reference as its own bytes", {"&#x2009;"}, 8},
        {"a decimal reference", {"&#8201;"}, 7},
        {"an ampersand before a reference", {"&&#x2009;"}, 5 + 8, 0, 0, true},
        {"a malformed reference", {"&#x110000;"}, 5 + 9},
        {"a cut reference at the line's end", {"a&#12"}, 1 + 5 + 3},
        {"two lines: one break", {"a", "b"}, 1 + 6 + 1},
        {"three lines, the last empty: two breaks", {"a", "b", ""}, 1 + 6 + 1 + 6},
        {"two empty lines: one break", {"", ""}, 6},
        {"the escapes after a two-byte character", {"\x83\x41<&\""}, 2 + 4 + 5 + 6},
    };
    for (const CountCase &c : cases) {
        SCOPED_TRACE(c.name);
        const BoardCount count = CountForBoard(c.lines);
        EXPECT_EQ(count.bytes, c.bytes);
        // The line count is the number of lines given, empty ones included.
        EXPECT_EQ(count.lines, static_cast<long long>(c.lines.size()));
    }
}

TEST(CountForBoard, FindsTheLinesTheBoardDrawsOtherwise)
{
    // A run needs two or more half-width spaces. A line of one space counts as leading with it,
    // and a leading run of two sets both numbers. Full-width spaces and "&#32;" are no half-width
    // spaces here, though the reference still sets holdsReference.
    const std::vector<CountCase> cases = {
        {"single spaces inside a line", {"a b c", "d e"}, 0, 0, 0},
        {"a run of two on line 2", {"a b", "c  d"}, 0, 2, 0},
        {"a run of three at the end of line 1", {"ab   "}, 0, 1, 0},
        {"a leading space on line 3", {"a", "b", " c"}, 0, 0, 3},
        {"a line of one space leads with it", {" "}, 0, 0, 1},
        {"a leading run is both", {"x", "  y"}, 0, 2, 2},
        {"the first of each is named", {" a", "b  c", " d  e"}, 0, 2, 1},
        {"full-width spaces are not half-width ones", {"\x81\x40\x81\x40"}, 0, 0, 0},
        {"a reference to a space is no space here", {"&#32;&#32;a"}, 0, 0, 0, true},
    };
    for (const CountCase &c : cases) {
        SCOPED_TRACE(c.name);
        const BoardCount count = CountForBoard(c.lines);
        EXPECT_EQ(count.firstSpaceRunLine, c.spaceRunLine);
        EXPECT_EQ(count.firstLeadingSpaceLine, c.leadingSpaceLine);
        EXPECT_EQ(count.holdsReference, c.reference);
        const int first = c.spaceRunLine == 0 || c.leadingSpaceLine == 0
                              ? std::max(c.spaceRunLine, c.leadingSpaceLine)
                              : std::min(c.spaceRunLine, c.leadingSpaceLine);
        EXPECT_EQ(count.FirstSpaceLine(), first);
    }
}

TEST(CountForBoard, LimitsAndTheStatusText)
{
    // The limits are 10 bytes and, from a line number of 1, two lines. "fits" sits exactly on both
    // limits and is not over, so each limit is inclusive. A default profile has no limits, so
    // nothing is over and the text shows plain counts.
    BoardProfile profile;
    profile.messageCount = 10;
    profile.lineNumber = 1;                              // two lines
    const BoardCount fits = CountForBoard({"abcd", ""}); // 4 + 6
    EXPECT_FALSE(OverBytes(fits, profile));
    EXPECT_FALSE(OverLines(fits, profile));
    const BoardCount over = CountForBoard({"abcd", "e", ""}); // 4 + 6 + 1 + 6, three lines
    EXPECT_TRUE(OverBytes(over, profile));
    EXPECT_TRUE(OverLines(over, profile));
    EXPECT_EQ(BoardSizeText(over, profile), "17/10 bytes, 3/2 lines");
    EXPECT_FALSE(OverBytes(over, BoardProfile{}));
    EXPECT_FALSE(OverLines(over, BoardProfile{}));
    EXPECT_EQ(BoardSizeText(over, BoardProfile{}), "17 bytes, 3 lines");
}

TEST(ParseBoardProfile, ReadsTheThreeKeys)
{
    struct Case
    {
        const char *name;
        std::string text;
        std::optional<long long> bytes;
        std::optional<long long> lines; // the limit: twice BBS_LINE_NUMBER
        bool change;
    };
    // Keys match only in capitals. Spaces after the key and around the value are ignored, so
    // "BBS_LINE_NUMBER = 8 " gives a limit of 16. A count must be a positive number: "abc", 0 and
    // -5 leave it unset. CR LF, LF and CR each end a line, and only BBS_UNICODE=change sets
    // unicodeChange.
    const std::vector<Case> cases = {
        {"a board of our own",
         "BBS_TITLE=\x83\x65\x83\x58\x83\x67\r\nBBS_LINE_NUMBER=16\r\nBBS_MESSAGE_COUNT=2048\r\n"
         "BBS_UNICODE=change\r\n",
         2048, 32, true},
        {"LF breaks, no break at the end", "BBS_MESSAGE_COUNT=4096\nBBS_UNICODE=pass", 4096,
         std::nullopt, false},
        {"CR breaks", "BBS_LINE_NUMBER=30\rBBS_MESSAGE_COUNT=512\r", 512, 60, false},
        {"spaces around the value", "BBS_LINE_NUMBER = 8 \r\n", std::nullopt, 16, false},
        {"counts that are no counts", "BBS_MESSAGE_COUNT=abc\nBBS_LINE_NUMBER=0\n", std::nullopt,
         std::nullopt, false},
        {"a negative count", "BBS_MESSAGE_COUNT=-5\n", std::nullopt, std::nullopt, false},
        {"keys are written in capitals", "bbs_message_count=100\n", std::nullopt, std::nullopt,
         false},
        {"lines without =", "BBS_MESSAGE_COUNT\n\n=\n", std::nullopt, std::nullopt, false},
        {"empty", "", std::nullopt, std::nullopt, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const BoardProfile p = ParseBoardProfile(c.text);
        EXPECT_EQ(p.messageCount, c.bytes);
        EXPECT_EQ(p.LineLimit(), c.lines);
        EXPECT_EQ(p.unicodeChange, c.change);
    }
}

TEST(BoardSizeOfLines, OnlyWithAProfile)
{
    TempDir dir;
    const std::vector<AnsiString> aa = {"(\x81\x4c\x83\xd6`)", ">>"}; // 7, a break of 6, 8 bytes
    // With no SETTING.TXT in the folder there is no text at all. With the file, the AA is 21 bytes
    // against 2048 and two lines against twice 16. A UTF-16 file gives no text, not a text without
    // limits.
    EXPECT_EQ(BoardSizeOfLines(aa, dir.Dir()), std::nullopt);
    dir.Write("SETTING.TXT", "BBS_MESSAGE_COUNT=2048\r\nBBS_LINE_NUMBER=16\r\n");
    EXPECT_EQ(BoardSizeOfLines(aa, dir.Dir()), "21/2048 bytes, 2/32 lines");
    dir.Write("SETTING.TXT", std::string("\xfe\xff\0B", 4)); // UTF-16: unreadable
    EXPECT_EQ(BoardSizeOfLines(aa, dir.Dir()), std::nullopt);
}

TEST(ReadBoardProfile, BesideTheSettingsInEitherEncoding)
{
    {
        TempDir dir;
        // No file reads as Missing, a UTF-8 file with a byte-order mark reads as Ok, a UTF-16 file
        // is Failed, and a directory in the file's place counts as Missing, not Failed.
        EXPECT_EQ(ReadBoardProfile(dir.Dir()).status, ReadStatus::Missing);
    }
    {
        TempDir dir; // UTF-8 with a byte-order mark, a Japanese title before the counts
        dir.Write("SETTING.TXT", "\xef\xbb\xbf"
                                 "BBS_TITLE=\xe3\x83\x86\xe3\x82\xb9\xe3\x83\x88\n"
                                 "BBS_MESSAGE_COUNT=1024\nBBS_UNICODE=change\n");
        const BoardProfileReading r = ReadBoardProfile(dir.Dir());
        ASSERT_EQ(r.status, ReadStatus::Ok);
        EXPECT_EQ(r.profile.messageCount, 1024);
        EXPECT_TRUE(r.profile.unicodeChange);
    }
    {
        TempDir dir; // UTF-16: no count can be read from it
        dir.Write("SETTING.TXT", std::string("\xff\xfe"
                                             "B\0B\0",
                                             6));
        EXPECT_EQ(ReadBoardProfile(dir.Dir()).status, ReadStatus::Failed);
    }
    {
        TempDir dir; // a folder where the file would be
        ASSERT_EQ(mkdir(dir.File("SETTING.TXT").c_str(), 0700), 0);
        EXPECT_EQ(ReadBoardProfile(dir.Dir()).status, ReadStatus::Missing);
    }
}

} // namespace
