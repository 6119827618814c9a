/*
 * Checks BuildViewText, which turns the view's QString into code-page bytes plus, for each byte,
 * the UTF-16 position of the character it came from, and BytePositions, the compact store for
 * those positions. The first test runs fixed cases. In them, paragraph and line separators become
 * CR LF with both bytes at the separator's position. Characters the code page cannot carry, and
 * lone surrogates, add no bytes but still move the positions after them. The second test fills
 * BytePositions at random and compares it with a plain vector of one position per byte.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "checker/viewtext.h"

namespace {

// One row: the input text, the bytes it should give, and one expected position per byte, so
// positions is as long as bytes.
struct ViewTextCase
{
    const char *name;
    QString text;
    std::string bytes;
    std::vector<int> positions;
};

QString U(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

TEST(ViewText, BytesAndPositionsPerCharacter)
{
    // A high surrogate with no low one after it, to build texts holding an unpaired unit.
    const QChar high(0xD83D);
    // Trace of "lone surrogate and a break": ア at 0 gives two bytes at 0, the surrogate at 1 gives
    // none, and the separator at 2 gives CR LF, both at 2, so {0, 0, 2, 2}.
    const std::vector<ViewTextCase> cases = {
        {"empty", QString(), "", {}},
        {"ascii", U("ab"), "ab", {0, 1}},
        {"two-byte character", U("aア"), "a\x83\x41", {0, 1, 1}},
        {"one-byte katakana", U("ｱ"), "\xB1", {0}},
        {"paragraph break as CR LF",
         U("a") + QChar::ParagraphSeparator + U("b"),
         "a\r\nb",
         {0, 1, 1, 2}},
        {"line separator as CR LF", U("a") + QChar::LineSeparator + U("b"), "a\r\nb", {0, 1, 1, 2}},
        {"emoji gives no bytes, later characters keep their place",
         U("😀aア"),
         "a\x83\x41",
         {2, 3, 3}},
        {"unencodable BMP character", U("한a"), "a", {1}},
        {"question mark is held", U("?😀?"), "??", {0, 3}},
        {"control character as the code page maps it", U("\x1a"), "\x7f", {0}},
        {"replacement character gives no bytes", U("a\xef\xbf\xbd"), "a", {0}},
        {"lone surrogate inside", U("a") + high + U("b"), "ab", {0, 2}},
        {"lone surrogate at the end", U("ab") + high, "ab", {0, 1}},
        {"lone surrogate and a break",
         U("ア") + high + QChar::ParagraphSeparator,
         "\x83\x41\r\n",
         {0, 0, 2, 2}},
    };
    for (const ViewTextCase &row : cases) {
        SCOPED_TRACE(row.name);
        const ViewText view = BuildViewText(row.text);
        EXPECT_EQ(view.bytes, row.bytes);
        EXPECT_EQ(view.positions.ToVector(), row.positions);
    }
}

// The compact positions against one position a byte, over many words of 64 bytes: one- and
// two-byte characters, line breaks, and characters without bytes between them.
TEST(ViewText, PositionsOfLongTextsByteForByte)
{
    std::mt19937 rng(932);
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        BytePositions positions;
        std::vector<int> expected;
        // The first position can be 0 to 2, so the first byte need not belong to position 0, as
        // after a leading emoji.
        int position = static_cast<int>(rng() % 3);
        const int characters = static_cast<int>(rng() % 400);
        for (int c = 0; c < characters; ++c) {
            // Each character gives one or two bytes, and every byte carries the character's
            // position.
            const size_t bytes = 1 + rng() % 2;
            positions.Append(bytes, position);
            expected.insert(expected.end(), bytes, position);
            // Now and then characters without bytes, some of them two units long.
            position += 1 + (rng() % 6 == 0 ? static_cast<int>(rng() % 5) : 0);
        }
        // One entry per byte, so size counts bytes, not characters.
        ASSERT_EQ(positions.size(), expected.size());
        EXPECT_EQ(positions.ToVector(), expected);
    }
}

} // namespace
