/*
 * Checks FindCharacterMarks and WalkMarksBackward against literal::Marks, a step-by-step walk, on
 * random texts and word lists built from pieces. Each case seeds its own generator and builds a
 * text and words. The found marks must equal the walk's final state. WalkMarksBackward must report
 * the walk's marks in reverse, both as offsets and as whole marks, and must stop as soon as its
 * callback returns false.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "checker/marks.h"
#include "support/literalmarks.h"
#include "platform/text/codepage.h"

namespace {

// Pieces that make the interesting cases likely: letters of both cases, lead and trail
// values, one-byte katakana, full-width and Greek letters with their capitals.
const std::vector<AnsiString> &Pieces()
{
    static const std::vector<AnsiString> pieces = {
        "a",        "A",        "b",
        "B",        "z",        "Z",
        "@",        "`",        "[",
        "{",        " ",        "\x40",
        "\x7F",     "\x80",     "\xA0",
        "\xA1",     "\xB1",     "\xDF",
        "\xFD",     "\xFF",     std::string(1, '\0'),
        "\x81",     "\x82",     "\x83",
        "\x9F",     "\xE0",     "\xE1",
        "\xFC",     "\x82\x81", "\x82\x60",
        "\x82\x9A", "\x82\x79", "\x83\xBF",
        "\x83\x9F", "\x83\x41", "\x82\xE1",
        "\x82\xA0", "\x84\x70", "\x84\x40",
    };
    return pieces;
}

// The same with references: as a text holds them, in either case, malformed, their
// characters alone, and as the reference units of words read from UTF-8.
const std::vector<AnsiString> &PiecesWithReferences()
{
    // The lambda builds the vector once, on first use, so every call returns the same vector and
    // PropertyCase can hold a reference to it.
    static const std::vector<AnsiString> pieces = [] {
        std::vector<AnsiString> all = Pieces();
        const auto unit = [](const char *reference) {
            // Each unit piece is the reference unit byte followed by the reference text; "&#x" has
            // no closing semicolon.
            return AnsiString(1, kReferenceUnit) + reference;
        };
        for (const AnsiString &piece :
             {AnsiString("&#x1F600;"), AnsiString("&#x1f600;"), AnsiString("&#x2661;"),
              AnsiString("&#x;"), AnsiString("&"), AnsiString("x"), AnsiString(";"),
              unit("&#x1F600;"), unit("&#x2661;"), unit("&#X2661;"), unit("&#x")})
            all.push_back(piece);
        return all;
    }();
    return pieces;
}

AnsiString RandomBytes(std::mt19937 &rng, const std::vector<AnsiString> &from, size_t pieces)
{
    AnsiString s;
    for (size_t i = 0; i < pieces; ++i) {
        // One piece in eight is a single random byte instead, which can split or break the pieces
        // around it.
        if (rng() % 8 == 0)
            s += static_cast<char>(rng() % 256);
        else
            s += from[rng() % from.size()];
    }
    return s;
}

std::string Hex(const AnsiString &s)
{
    std::string out;
    // Room for two hex digits, the space and snprintf's closing NUL.
    char buf[4];
    for (unsigned char b : s) {
        std::snprintf(buf, sizeof buf, "%02X ", b);
        out += buf;
    }
    return out;
}

struct PropertyCase
{
    const char *name;
    unsigned seed;
    int rounds;
    size_t maxTextPieces;
    size_t maxWords;
    size_t maxWordPieces;
    const std::vector<AnsiString> &pieces;
};

TEST(FindCharacterMarks, EqualsTheLiteralAlgorithmOnRandomBytes)
{
    const std::vector<PropertyCase> cases = {
        {"short texts, few words", 1, 2000, 12, 3, 4, Pieces()},
        {"longer texts, many short words", 2, 300, 120, 8, 3, Pieces()},
        {"long words over short texts", 3, 500, 8, 2, 20, Pieces()},
        {"references in texts and words", 4, 2000, 12, 3, 4, PiecesWithReferences()},
        {"references in longer texts", 5, 300, 120, 6, 4, PiecesWithReferences()},
    };
    for (const PropertyCase &c : cases) {
        SCOPED_TRACE(c.name);
        std::mt19937 rng(c.seed);
        for (int round = 0; round < c.rounds; ++round) {
            // The count is taken modulo max + 1, so it runs from 0 through the maximum and empty
            // texts occur.
            const AnsiString text = RandomBytes(rng, c.pieces, rng() % (c.maxTextPieces + 1));
            std::vector<AnsiString> words(rng() % (c.maxWords + 1));
            for (AnsiString &word : words) {
                // Some words are cut from the text itself, so their characters do occur.
                if (!text.empty() && rng() % 3 == 0) {
                    // The length is counted in bytes, not pieces, and substr cuts it short at the
                    // text's end, so such a word may start or end inside a two-byte character.
                    const size_t from = rng() % text.size();
                    word = text.substr(from, rng() % (c.maxWordPieces + 1));
                } else {
                    word = RandomBytes(rng, c.pieces, rng() % (c.maxWordPieces + 1));
                }
            }
            std::string trace = "round " + std::to_string(round) + " text " + Hex(text);
            for (const AnsiString &word : words)
                trace += "| word " + Hex(word);
            SCOPED_TRACE(trace);
            const std::vector<CharacterMark> walk = literal::Marks(text, words);
            // ASSERT ends the whole test at the first failing round, so the cases after it do not
            // run.
            ASSERT_EQ(FindCharacterMarks(text, words), literal::FinalState(walk));
            // The walk read backwards, whole and stopped half way.
            std::vector<int32_t> expected;
            for (auto m = walk.rbegin(); m != walk.rend(); ++m)
                expected.push_back(m->Offset);
            std::vector<int32_t> backwards;
            // Returning true asks the walk to go on to the next earlier mark.
            WalkMarksBackward(text, words, [&](int32_t offset) {
                backwards.push_back(offset);
                return true;
            });
            ASSERT_EQ(backwards, expected);
            std::vector<CharacterMark> whole;
            WalkMarksBackward(text, words, [&](const CharacterMark &mark) {
                whole.push_back(mark);
                return true;
            });
            ASSERT_EQ(whole, std::vector<CharacterMark>(walk.rbegin(), walk.rend()));
            const size_t half = expected.size() / 2;
            std::vector<int32_t> stopped;
            WalkMarksBackward(text, words, [&](int32_t offset) {
                stopped.push_back(offset);
                // The callback returns false on call half + 1, so the walk must stop there. With 5
                // marks, half is 2 and three calls happen; with no marks there are none, hence the
                // min.
                return stopped.size() <= half;
            });
            ASSERT_EQ(stopped.size(), std::min(expected.size(), half + 1));
        }
    }
}

} // namespace
