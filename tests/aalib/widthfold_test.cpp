/*
 * Checks the width-folding rule that reads code page 932 bytes one character at a time. FoldChar
 * gives a folded code and how many bytes it took. FormsOf lists every byte form that folds to a
 * code, and JoinsMark and TakesMark say which half-width kana join a following mark. Texts are
 * compared by their sequences of folded codes, read from the text's start. Reading must begin at a
 * character boundary, since a trail byte read alone folds differently, as several rows check.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "aalib/widthfold.h"
#include "platform/text/codepage.h"

namespace {

// Texts in the source are UTF-8; the rule reads code page 932 bytes.
std::string Sj(const char *utf8)
{
    // AnsiFromUtf8 does the conversion, so every comparison below is between code page bytes,
    // never the UTF-8 source text.
    return AnsiFromUtf8(utf8);
}

// A text as the filter reads it, character by character from its start.
std::vector<std::uint16_t> Folded(const std::string &text)
{
    std::vector<std::uint16_t> codes;
    // p advances by each character's byte count, so a kana and the mark it joins are taken as one
    // two-byte step and the mark is never read alone; a two-byte character's trail byte is
    // likewise never read as a character.
    for (std::size_t p = 0; p < text.size();) {
        const FoldedChar c = FoldChar(text, p);
        // Any other count would throw the walk off the character boundaries, so it is checked for
        // every character read.
        EXPECT_TRUE(c.bytes == 1 || c.bytes == 2);
        codes.push_back(c.code);
        p += c.bytes;
    }
    return codes;
}

struct SameCase
{
    const char *name;
    std::string a;
    std::string b;
    bool same;
};

TEST(WidthFold, ReadsBothWidthsAsOne)
{
    // Each pair is compared as whole folded sequences, so a length difference also makes texts
    // differ: a kana and mark read as one code against the same bytes read as two codes.
    const std::vector<SameCase> cases = {
        {"each half-width kana is its full-width one",
         Sj("ｦｧｨｩｪｫｬｭｮｯｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜﾝ"),
         Sj("ヲァィゥェォャュョッアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミム"
            "メモヤユヨラリルレロワン"),
         true},
        {"a kana and ﾞ are the voiced kana", Sj("ｶﾞｷﾞｸﾞｹﾞｺﾞｻﾞｼﾞｽﾞｾﾞｿﾞﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞｳﾞ"),
         Sj("ガギグゲゴザジズゼゾダヂヅデドバビブベボヴ"), true},
        {"a kana and ﾟ are the semi-voiced kana", Sj("ﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟ"), Sj("パピプペポ"), true},
        {"the half-width punctuation and long vowel", Sj("｡｢｣､･ｰ"), Sj("。「」、・ー"), true},
        {"lone marks are the full-width marks", Sj("ﾞﾟ"), Sj("゛゜"), true},
        {"a mark after a kana with no voiced form stays apart", Sj("ｱﾞﾅﾟﾜﾞｦﾞﾝﾞ"),
         Sj("ア゛ナ゜ワ゛ヲ゛ン゛"), true},
        {"ﾟ after a kana with only a voiced form stays apart", Sj("ｶﾟ"), Sj("カ゜"), true},
        {"a second mark stays apart", Sj("ｶﾞﾞﾊﾟﾟ"), Sj("ガ゛パ゜"), true},
        {"a mark after a small kana stays apart", Sj("ｯﾞ"), Sj("ッ゛"), true},
        {"full-width letters are ASCII letters of either case", Sj("ＡＢＸＹＺａｂｘｙｚ"),
         "abxyzABXYZ", true},
        {"full-width digits are ASCII digits", Sj("０１２８９"), "01289", true},
        {"ASCII letters of either case", "Zubrik", "zUBRIK", true},
        {"the voiced kana is not the plain one", Sj("ｶﾞ"), Sj("カ"), false},
        {"the semi-voiced kana is not the voiced one", Sj("ﾊﾟ"), Sj("バ"), false},
        {"a full-width mark never joins", Sj("カ゛"), Sj("ガ"), false},
        {"a half-width mark after a full-width kana stays apart", Sj("カﾞ"), Sj("ガ"), false},
        {"hiragana are not katakana", Sj("かがぱ"), Sj("カガパ"), false},
        {"nor half-width katakana", Sj("か"), Sj("ｶ"), false},
        {"full-width ASCII symbols keep their width", Sj("！＿／"), "!_/", false},
        {"a full-width space is not a space", Sj("　"), " ", false},
        {"a Greek letter is not an ASCII one", Sj("Α"), "A", false},
        {"a Cyrillic letter is not an ASCII one", Sj("а"), "a", false},
        {"a full-width letter is not a digit", Sj("Ｏ"), "0", false},
        {"a trail byte like ｶ is no kana", "\x83\xb6", Sj("カ"), false},
        {"a trail byte like 'A' is no letter", Sj("ア"), "A", false},
    };
    for (const SameCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The flag picks EXPECT_EQ or EXPECT_NE, so the false rows show the fold does not merge
        // characters that must stay apart.
        if (c.same)
            EXPECT_EQ(Folded(c.a), Folded(c.b));
        else
            EXPECT_NE(Folded(c.a), Folded(c.b));
    }
}

struct ReadCase
{
    const char *name;
    std::string text;
    std::size_t p;
    std::uint16_t code;
    std::uint8_t bytes;
};

// Where a character begins and how far it reaches in code page 932's bytes.
TEST(WidthFold, ReadsOneCharacterAtItsStart)
{
    // p is a byte offset into text: the two trail-byte rows read the same three bytes at 0 and at
    // 2, showing that a mark after a two-byte character stays a character of its own.
    const std::vector<ReadCase> cases = {
        {"a kana and its mark are two bytes read", Sj("ｶﾞ"), 0, 0x834B, 2},
        {"a kana without its mark is one", Sj("ｶｶ"), 0, 0x834A, 1},
        {"a kana at the end of the text", Sj("ｱｶ"), 1, 0x834A, 1},
        {"a lone mark", Sj("ｱﾞ"), 1, 0x814A, 1},
        {"a trail byte like ｶ does not take the mark after it", "\x83\xb6\xde", 0, 0x83B6, 2},
        {"so the mark after it is one of its own", "\x83\xb6\xde", 2, 0x814A, 1},
        {"a kana does not take a mark that is a trail byte", "\xb6\x83\xde", 0, 0x834A, 1},
        {"a lead byte at the end reads as itself", "a\x83", 1, 0x83, 1},
        {"a full-width letter reads as the lower-case ASCII one", Sj("Ｑ"), 0, 'q', 2},
        {"a two-byte character reads as its two bytes", Sj("ぴ"), 0, 0x82D2, 2},
        {"a byte that is no character of code page 932 reads as itself", "\xa0", 0, 0xA0, 1},
        {"a control byte reads as itself", "\t", 0, '\t', 1},
    };
    for (const ReadCase &c : cases) {
        SCOPED_TRACE(c.name);
        const FoldedChar got = FoldChar(c.text, c.p);
        EXPECT_EQ(got.code, c.code);
        EXPECT_EQ(got.bytes, c.bytes);
    }
}

struct FormsCase
{
    const char *name;
    std::string character;
    std::vector<CharForm> forms;
};

TEST(WidthFold, ListsEveryFormThatReadsTheSame)
{
    // Each list is compared whole with EXPECT_EQ, so the order of the forms matters; the extra
    // true field is set only on the letter row's ASCII form.
    const std::vector<FormsCase> cases = {
        {"a voiced kana", Sj("ガ"), {{"\x83\x4b"}, {"\xb6\xde"}}},
        {"ヴ from ｳﾞ", Sj("ヴ"), {{"\x83\x94"}, {"\xb3\xde"}}},
        {"a semi-voiced kana", Sj("ﾎﾟ"), {{"\x83\x7c"}, {"\xce\xdf"}}},
        {"a plain kana", Sj("ｱ"), {{"\x83\x41"}, {"\xb1"}}},
        {"the long vowel", Sj("ー"), {{"\x81\x5b"}, {"\xb0"}}},
        {"the voiced mark", Sj("゛"), {{"\x81\x4a"}, {"\xde"}}},
        {"a letter", "Q", {{"q", true}, {"\x82\x70"}, {"\x82\x91"}}},
        {"a digit", Sj("７"), {{"7"}, {"\x82\x56"}}},
        {"a kana with no half-width form", Sj("ヶ"), {{"\x83\x96"}}},
        {"hiragana", Sj("ぴ"), {{"\x82\xd2"}}},
        {"an ASCII symbol", "!", {{"!"}}},
    };
    for (const FormsCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The written character is folded first, so a half-width input, as in the semi-voiced and
        // plain kana rows, must list the same forms as its full-width one.
        EXPECT_EQ(FormsOf(FoldChar(c.character, 0).code), c.forms);
    }
}

TEST(WidthFold, OnlyHalfWidthKanaTakeMarks)
{
    // JoinsMark takes the kana byte then the mark byte; pairing one kana with each of the two
    // marks shows the join depends on both bytes, not on the kana alone.
    EXPECT_TRUE(JoinsMark(0xb6, 0xde)) << "ｶﾞ";
    EXPECT_FALSE(JoinsMark(0xb6, 0xdf)) << "ｶﾟ";
    EXPECT_TRUE(JoinsMark(0xca, 0xdf)) << "ﾊﾟ";
    EXPECT_FALSE(JoinsMark(0xb1, 0xde)) << "ｱﾞ";
    EXPECT_FALSE(JoinsMark(0x4a, 0xde)) << "an ASCII letter";
    EXPECT_TRUE(TakesMark(0xb3)) << "ｳ";
    EXPECT_FALSE(TakesMark(0xdd)) << "ﾝ";
    EXPECT_FALSE(TakesMark(0xde)) << "ﾞ itself";
}

} // namespace
