/*
 * Checks how byte lines become drawn characters. ReferenceAt looks for a numeric character
 * reference only at the start of a text and gives its character and byte length. DrawnChars walks
 * a line into DrawnChar entries of start offset, byte length and character; with References::Drawn
 * it folds each well-formed reference into one entry, and with References::Kept it leaves the
 * reference as plain text. HoldsReference asks whether such a reference starts anywhere in a text.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/text/drawntext.h"

// gtest finds this by argument type, so a failed comparison shows each DrawnChar as offset, length
// and hex code point, e.g. {1,8,U+2009}; std::dec puts the stream back to decimal for what
// follows.
void PrintTo(const DrawnChar &c, std::ostream *os)
{
    *os << "{" << c.byte << "," << c.length << ",U+" << std::hex << std::uppercase
        << static_cast<unsigned>(c.character) << std::dec << "}";
}

namespace {

struct ReferenceCase
{
    const char *name;
    std::string text;
    std::optional<char32_t> character; // none: no reference begins the text
    // Bytes the reference spans from '&' through ';', e.g. 8 for "&#x2009;"; left 0 and never
    // checked when character is empty.
    std::size_t length = 0;
};

TEST(ReferenceAt, TellsWellFormedReferencesFromText)
{
    // The rows fix the rules: hex takes at most six digits and decimal at most seven, with leading
    // zeros counted. Zero, surrogates, line feed, C1 controls, the line and paragraph separators
    // and anything past U+10FFFF are refused. So are a blank anywhere inside, hex digits without
    // 'x' and named references.
    const std::vector<ReferenceCase> cases = {
        {"hex, lower x", "&#x2009;", 0x2009, 8},
        {"hex, upper X and digits", "&#X200A;", 0x200A, 8},
        {"hex, lower-case digits", "&#x200a;", 0x200A, 8},
        {"decimal", "&#8201;", 0x2009, 7},
        {"decimal, one digit short of a control", "&#32;", 0x20, 5},
        {"text after the semicolon", "&#x2661;abc", 0x2661, 8},
        {"beyond the BMP", "&#x1F600;", 0x1F600, 9},
        {"the last character", "&#x10FFFF;", 0x10FFFF, 10},
        {"seven decimal digits with leading zeros", "&#0000065;", 0x41, 10},
        {"six hex digits with leading zeros", "&#x000041;", 0x41, 10},
        {"no digits", "&#;", std::nullopt},
        {"no hex digits", "&#x;", std::nullopt},
        {"no semicolon", "&#12", std::nullopt},
        {"no semicolon before text", "&#12 a", std::nullopt},
        {"beyond U+10FFFF", "&#x110000;", std::nullopt},
        {"decimal beyond U+10FFFF", "&#1114112;", std::nullopt},
        {"a surrogate", "&#xD800;", std::nullopt},
        {"the last surrogate", "&#57343;", std::nullopt},
        {"zero", "&#0;", std::nullopt},
        {"a line feed", "&#10;", std::nullopt},
        {"a C1 control", "&#x85;", std::nullopt},
        {"the line separator", "&#x2028;", std::nullopt},
        {"the paragraph separator", "&#8233;", std::nullopt},
        {"eight decimal digits", "&#00000065;", std::nullopt},
        {"seven hex digits", "&#x0000041;", std::nullopt},
        {"a space after the ampersand", "& #1;", std::nullopt},
        {"a space after the x", "&#x 41;", std::nullopt},
        {"hex digits without x", "&#2A;", std::nullopt},
        {"an ampersand alone", "&", std::nullopt},
        {"a named reference", "&amp;", std::nullopt},
        {"not at the start", "a&#x41;", std::nullopt},
    };
    for (const ReferenceCase &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<NumericReference> ref = ReferenceAt(c.text);
        // A mismatch here ends the whole test, so later rows go unchecked, but it also keeps the
        // dereference of c.character below from reaching an empty optional.
        ASSERT_EQ(ref.has_value(), c.character.has_value());
        if (ref) {
            EXPECT_EQ(ref->character, *c.character);
            EXPECT_EQ(ref->length, c.length);
        }
    }
}

struct DrawnCase
{
    const char *name;
    std::string bytes;
    std::vector<DrawnChar> drawn; // with References::Drawn
};

TEST(DrawnChars, ReadsCharactersReferencesAndUndefinedBytes)
{
    // Expected wherever a byte is undefined or a lead byte has no fitting trail byte.
    const char32_t R = kReplacementCharacter;
    // Each row's entries tile its bytes, each starting where the one before ended: "a&#x2009;b"
    // gives 0+1, 1+8 and 9+1 for ten bytes. A reference cut off by the line's end or by a two-byte
    // character falls back to one entry per byte.
    const std::vector<DrawnCase> cases = {
        {"ASCII", "a>", {{0, 1, 'a'}, {1, 1, '>'}}},
        {"a reference among text", "a&#x2009;b", {{0, 1, 'a'}, {1, 8, 0x2009}, {9, 1, 'b'}}},
        {"two references in a row", "&#x2005;&#8202;", {{0, 8, 0x2005}, {8, 7, 0x200A}}},
        {"a malformed reference stays text", "&#;", {{0, 1, '&'}, {1, 1, '#'}, {2, 1, ';'}}},
        {"a reference at the line's end", "x&#x200A;", {{0, 1, 'x'}, {1, 8, 0x200A}}},
        {"a cut reference at the line's end",
         "&#x20",
         {{0, 1, '&'}, {1, 1, '#'}, {2, 1, 'x'}, {3, 1, '2'}, {4, 1, '0'}}},
        {"a reference after a two-byte character",
         "\x82\xa0&#x2009;",
         {{0, 2, 0x3042}, {2, 8, 0x2009}}},
        {"a two-byte character ends the hex digits",
         "&#x20\x82\xa0;",
         {{0, 1, '&'},
          {1, 1, '#'},
          {2, 1, 'x'},
          {3, 1, '2'},
          {4, 1, '0'},
          {5, 2, 0x3042},
          {7, 1, ';'}}},
        // 0x26 is below the trail bytes, so it never ends a two-byte character: the lead byte
        // before it is alone and the reference is found all the same.
        {"a lead byte before the ampersand", "\x82&#x41;", {{0, 1, R}, {1, 6, 'A'}}},
        // The trail byte of "ア" (0x83 0x41) is an 'A' that is no hex digit of anything.
        {"a trail byte that reads as a hex digit", "\x83\x41", {{0, 2, 0x30A2}}},
        {"a full-width space", "\x81\x40", {{0, 2, 0x3000}}},
        {"a half-width katakana", "\xb1", {{0, 1, 0xFF71}}},
        {"a lone lead byte at the end", "a\x82", {{0, 1, 'a'}, {1, 1, R}}},
        {"a lead byte before a byte that cannot trail", "\x81\x7f", {{0, 1, R}, {1, 1, 0x7F}}},
        {"a lead byte before a control", "\x81\x09", {{0, 1, R}, {1, 1, 0x09}}},
        {"undefined single bytes",
         "\x80\xa0\xfd\xfe\xff",
         {{0, 1, R}, {1, 1, R}, {2, 1, R}, {3, 1, R}, {4, 1, R}}},
        {"an undefined two-byte code", "\x85\x40", {{0, 2, R}}},
        {"ASCII controls are themselves",
         "\x1a\x1c\x7f",
         {{0, 1, 0x1A}, {1, 1, 0x1C}, {2, 1, 0x7F}}},
    };
    for (const DrawnCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DrawnChars(c.bytes, References::Drawn), c.drawn);
    }
}

TEST(DrawnChars, KeptReferencesAreTheirOwnCharacters)
{
    // Seven bytes: with References::Kept the six of the reference come back one per byte, and the
    // lone 0x80 still becomes the replacement character.
    const std::vector<DrawnChar> kept = DrawnChars("&#x41;\x80", References::Kept);
    // Asserted first so that index 6 below stays inside the vector.
    ASSERT_EQ(kept.size(), 7u);
    EXPECT_EQ(kept[0], (DrawnChar{0, 1, '&'}));
    EXPECT_EQ(kept[5], (DrawnChar{5, 1, ';'}));
    EXPECT_EQ(kept[6], (DrawnChar{6, 1, kReplacementCharacter}));
}

TEST(HoldsReference, FindsAWellFormedReferenceAnywhere)
{
    EXPECT_TRUE(HoldsReference("abc &#x2009;"));
    // A stray ampersand does not hide the reference that starts at the next byte.
    EXPECT_TRUE(HoldsReference("&&#65;"));
    // ReferenceAt refuses every reference in this text, so a text of only malformed, named or
    // out-of-range references holds none.
    EXPECT_FALSE(HoldsReference("&#; &amp; &#x110000;"));
    EXPECT_FALSE(HoldsReference(""));
}

} // namespace
