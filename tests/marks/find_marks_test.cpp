/*
 * Checks FindCharacterMarks, which walks each word's characters in word order and marks every
 * place in a code page 932 text where that character occurs, giving the marked positions and the
 * walk's final mark. Most tests pass case tables to ExpectMarks, which builds marks from offsets
 * listed in walk order and compares them through literal::FinalState. The reference tests also
 * check that WalkMarksBackward replays the same walk in reverse. They also check that
 * WithReferenceUnits puts the unit byte before the chosen references, so a word can treat a whole
 * written reference as one character.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checker/marks.h"
#include "support/literalmarks.h"
#include "platform/text/codepage.h"

namespace {

// One table row: offsets are byte positions in text, listed as the walk meets them; for example,
// text "ABC abc xyz" with word "abc" walks a (0, 4), then b (1, 5), then c (2, 6).
struct MarksCase
{
    const char *name;
    AnsiString text;
    std::vector<AnsiString> words;
    std::vector<int32_t> offsets; // in the order the marks must come
};

// Every expected mark gets length 1, whatever the byte width of its character; only reference
// units carry longer lengths, which is why ReferenceCase lists whole marks instead.
void ExpectMarks(const std::vector<MarksCase> &cases)
{
    for (const MarksCase &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CharacterMark> expected;
        for (int32_t offset : c.offsets)
            expected.push_back(CharacterMark{offset, 1});
        // The walk's order decides only the last mark; repeats look as one mark.
        EXPECT_EQ(FindCharacterMarks(c.text, c.words), literal::FinalState(expected));
    }
}

AnsiString Cp932(const char *utf8)
{
    return AnsiFromUtf8(utf8);
}

TEST(FindCharacterMarks, FoldsOneByteLettersOnly)
{
    // Only A-Z and a-z fold: in "@`[{" the pairs @/` and [/{ differ by the same bit as upper and
    // lower case, yet each word marks just its own bytes, at 0 and 2, then 1 and 3.
    ExpectMarks({
        {"word abc marks both cases, not spaces or xyz",
         "ABC abc xyz",
         {"abc"},
         {0, 4, 1, 5, 2, 6}},
        {"upper-case word marks lower-case text", "zaZ", {"Z"}, {0, 2}},
        {"neighbours of the letter range are not folded", "@`[{", {"@[", "`{"}, {0, 2, 1, 3}},
        {"one-byte katakana matches only itself",
         "\xB1\xB2\xB1"
         "Aa",
         {"\xB1"},
         {0, 2}},
        {"a letter never marks one-byte katakana", "\xB1\xC1\xA1", {"aA"}, {}},
        {"bytes a Latin-1 fold would pair stay apart", "\xDD\xFD", {"\xFD"}, {1}},
    });
}

TEST(FindCharacterMarks, ComparesTwoByteCharactersThroughUpperCasing)
{
    // Six two-byte characters, so character k starts at byte 2k; word "ぴけら" marks ぴ at 2 and 10,
    // then け at 8, then ら at 0, leaving the similar characters at 4 and 6 alone.
    const AnsiString hiragana = Cp932("らぴぱピけぴ");
    ExpectMarks({
        {"default word marks each of its characters, not similar ones",
         hiragana,
         {Cp932("ぴけら")},
         {2, 10, 8, 0}},
        {"full-width a marks full-width a and A, not ASCII",
         "aA\x82\x81\x82\x60",
         {"\x82\x81"},
         {2, 4}},
        {"full-width A marks full-width a too", "aA\x82\x81\x82\x60", {"\x82\x60"}, {2, 4}},
        {"ASCII a marks no full-width letter", "aA\x82\x81\x82\x60", {"a"}, {0, 1}},
        {"Greek small alpha marks capital alpha", Cp932("αΑβ"), {Cp932("α")}, {0, 2}},
        {"a two-byte word character is one character, not its trail",
         "A\x83\x41",
         {"\x83\x41"},
         {1}},
    });
}

TEST(FindCharacterMarks, NeverMarksTrailBytes)
{
    // Bytes pair from the left of the text: in "\x81\x81\x81\x41" the pairs are 81 81 and 81 41,
    // so the A is a trail byte and nothing is marked, while "\x81\x81\x41" leaves the A single at
    // offset 2.
    ExpectMarks({
        {"trail byte equal to A", "\x83\x41", {"a"}, {}},
        {"A after a two-byte character",
         "\x83\x41"
         "A",
         {"a"},
         {2}},
        {"trail byte in the lead range leaves A single",
         "\x82\xE1"
         "A",
         {"a"},
         {2}},
        {"run of lead values pairs from the left", "\x81\x81\x81\x41", {"A"}, {}},
        {"odd run of lead values before A", "\x81\x81\x41", {"A"}, {2}},
        {"word of a trail byte value alone matches no trail", "\x82\x81\x81", {"\x81"}, {2}},
    });
}

TEST(FindCharacterMarks, MarksFromFirstToLastPosition)
{
    // A lone lead byte at the end of the text counts as a character of its own and matches only an
    // identical lone byte in a word, never a full character that starts with it.
    ExpectMarks({
        {"first and last one-byte characters", "xyzx", {"x"}, {0, 3}},
        {"two-byte character first",
         "\x82\xA0"
         "a\x82\xA0",
         {"\x82\xA0"},
         {0, 3}},
        {"lone lead byte at the end matches the same lone byte", "A\x82", {"\x82"}, {1}},
        {"lone lead byte after a full-width A", "\x82\x60\x82", {"\x82"}, {2}},
        {"lone lead byte does not match a character it begins", "\x82\x60", {"\x82"}, {}},
        {"two-byte character does not match a lone lead byte", "a\x82", {"\x82\x60"}, {}},
    });
}

TEST(FindCharacterMarks, RepeatsMarksInWordOrder)
{
    // Each word character marks all its occurrences again: "bab" with words "ab" and "b" walks a
    // (1), b (0, 2), then b (0, 2).
    ExpectMarks({
        {"repeated letter in one word", "ab", {"aba"}, {0, 1, 0}},
        {"letter shared by two words", "bab", {"ab", "b"}, {1, 0, 2, 0, 2}},
        {"same word ticked twice", "cac", {"c", "c"}, {0, 2, 0, 2}},
        {"words keep their given order", "ab", {"b", "a"}, {1, 0}},
        {"character that occurs nowhere adds nothing", "ab", {"xa"}, {0}},
    });
}

// The result grows with the text, not with word length times matches: 3,000 characters
// times 100,000 matches ran out of memory before.
TEST(FindCharacterMarks, ALongWordOverALongTextGivesOneMarkPerCharacter)
{
    AnsiString word;
    for (int i = 0; i < 3000; ++i)
        word += Cp932("ぴ");
    AnsiString text;
    for (int i = 0; i < 100000; ++i)
        text += Cp932("ぴ");
    const CharacterMarks marks = FindCharacterMarks(text, {word});
    // Offsets hold each marked position once: 100,000 two-byte characters start at 0 through
    // 199,998, and last is the walk's final mark, still of length 1.
    ASSERT_EQ(marks.offsets.size(), 100000u);
    EXPECT_EQ(marks.offsets.front(), 0);
    EXPECT_EQ(marks.offsets.back(), 199998);
    EXPECT_EQ(marks.last, (CharacterMark{199998, 1}));
}

// A word character the UTF-8 reading wrote as a reference: the unit byte, then the
// reference.
AnsiString Unit(const char *reference)
{
    return AnsiString(1, kReferenceUnit) + reference;
}

// Unlike MarksCase, each mark carries its own length, since a reference unit marks the whole
// written reference in one mark, for example nine bytes for "&#x1F600;".
struct ReferenceCase
{
    const char *name;
    AnsiString text;
    std::vector<AnsiString> words;
    std::vector<CharacterMark> walk; // the marks in the order the walk applies them
};

TEST(FindCharacterMarks, AReferenceUnitMarksItsReferenceAsOneMark)
{
    // In this sentence "&" sits at 19, "#" at 28, "fox" starts at 15 and the reference runs from
    // 31 to 39; the second case marks "F" at 15 through case folding and walks "0" twice, each
    // time over 7, 8, 37 and 38.
    const AnsiString sentence = "price 100 yen; fox & 6 cats #1 &#x1F600; end";
    const AnsiString pi = Cp932("ぴ");
    // Without the unit byte a reference is plain characters; in the last case the unit byte marks
    // nothing itself, so each of the two words marks only its characters "&", "#", "x" and ";" at
    // 0 to 3.
    const std::vector<ReferenceCase> cases = {
        {"the emoji marks only its reference, not the characters it is written with",
         sentence,
         {Unit("&#x1F600;")},
         {{31, 9}}},
        {"the same reference from a code page 932 word is nine characters",
         sentence,
         {"&#x1F600;"},
         {{19, 1}, {31, 1}, {28, 1}, {32, 1}, {17, 1}, {33, 1}, {6, 1}, {29, 1},
          {34, 1}, {15, 1}, {35, 1}, {21, 1}, {36, 1}, {7, 1},  {8, 1}, {37, 1},
          {38, 1}, {7, 1},  {8, 1},  {37, 1}, {38, 1}, {13, 1}, {39, 1}}},
        {"between two-byte characters",
         pi + "&#x1F600;" + Cp932("け") + "&#x1F600;",
         {Unit("&#x1F600;")},
         {{2, 9}, {13, 9}}},
        {"after a two-byte character whose trail byte is a letter",
         "\x83\x41&#x2009;",
         {Unit("&#x2009;")},
         {{2, 8}}},
        {"an ampersand that is a trail byte begins no reference",
         "\x83&#x2009;",
         {Unit("&#x2009;")},
         {}},
        {"a word mixing characters and a reference, in word order",
         "a" + pi + "&#x1F600;A x",
         {pi + Unit("&#x1F600;") + "a"},
         {{1, 1}, {3, 9}, {0, 1}, {12, 1}}},
        {"the reference last in the word ends the walk",
         "&#x1F600;a",
         {"a" + Unit("&#x1F600;")},
         {{9, 1}, {0, 9}}},
        {"letters of the reference in either case",
         "&#x1f600; &#X1F600; &#128512;",
         {Unit("&#x1F600;")},
         {{0, 9}, {10, 9}}},
        {"neither a longer nor a shorter reference",
         "&#x1F6000; &#x1F60; &#x1F600",
         {Unit("&#x1F600;")},
         {}},
        {"characters of other words mark inside the reference too",
         "x&#x2661;",
         {Unit("&#x2661;"), "x6"},
         {{1, 8}, {0, 1}, {3, 1}, {5, 1}, {6, 1}}},
        {"a reference shared by two words is marked twice",
         "&#x2661;&#x2009;",
         {Unit("&#x2661;"), Unit("&#x2009;") + Unit("&#x2661;")},
         {{0, 8}, {8, 8}, {0, 8}}},
        {"the unit byte before no reference is a byte of its own",
         "&#x;a",
         {Unit("&#x;"), Unit("&#x1234567;")},
         {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {0, 1}, {1, 1}, {2, 1}, {3, 1}}},
    };
    for (const ReferenceCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FindCharacterMarks(c.text, c.words), literal::FinalState(c.walk));
        // WalkMarksBackward must replay the walk with the last step first, once through a callback
        // taking bare offsets and once through one taking whole marks with their lengths.
        std::vector<int32_t> expected;
        for (auto m = c.walk.rbegin(); m != c.walk.rend(); ++m)
            expected.push_back(m->Offset);
        std::vector<int32_t> backwards;
        WalkMarksBackward(c.text, c.words, [&](int32_t offset) {
            backwards.push_back(offset);
            return true;
        });
        EXPECT_EQ(backwards, expected);
        std::vector<CharacterMark> whole;
        WalkMarksBackward(c.text, c.words, [&](const CharacterMark &mark) {
            whole.push_back(mark);
            return true;
        });
        EXPECT_EQ(whole, std::vector<CharacterMark>(c.walk.rbegin(), c.walk.rend()));
    }
}

TEST(FindCharacterMarks, WithReferenceUnitsPutsTheUnitBeforeEachWrittenReference)
{
    // The second argument lists the byte offsets where references start; only those gain the unit
    // byte, so the reference at 11 in the first call stays plain text, and an empty list changes
    // nothing.
    EXPECT_EQ(WithReferenceUnits("a&#x1F600;b&#x1F600;", {1}),
              "a" + Unit("&#x1F600;") + "b&#x1F600;");
    EXPECT_EQ(WithReferenceUnits("&#xFFFD;&#x2009;", {0, 8}), Unit("&#xFFFD;") + Unit("&#x2009;"));
    EXPECT_EQ(WithReferenceUnits("abc", {}), "abc");
}

TEST(FindCharacterMarks, EmptyInputsGiveNoMarks)
{
    // An empty word contributes no characters, so among the other words only "c" marks anything,
    // at offset 2.
    ExpectMarks({
        {"empty word alone", "abc", {""}, {}},
        {"no words", "abc", {}, {}},
        {"empty text", "", {"abc"}, {}},
        {"empty word among others", "abc", {"", "c", ""}, {2}},
    });
}

} // namespace
