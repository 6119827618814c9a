/*
 * Checks how ByteKindAt classifies each byte of a string as a single byte, a lead byte or a trail
 * byte. KindsOf turns the kinds into a row of letters to compare. One test checks fixed cases; the
 * other checks random strings against a walk that pairs each lead byte with whatever byte follows
 * it.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "checker/marks.h"
#include "platform/text/codepage.h"

namespace {

// 'S', 'L', 'T' for each position, so a row reads like the bytes it describes.
std::string KindsOf(const std::string &s)
{
    std::string kinds;
    // ByteKindAt takes positions from 1, so p runs from 1 through the size; an empty string gives
    // an empty row.
    for (size_t p = 1; p <= s.size(); ++p) {
        switch (ByteKindAt(s, static_cast<int>(p))) {
        case ByteKind::Single:
            kinds += 'S';
            break;
        case ByteKind::Lead:
            kinds += 'L';
            break;
        case ByteKind::Trail:
            kinds += 'T';
            break;
        }
    }
    return kinds;
}

struct KindCase
{
    const char *name;
    std::string bytes;
    std::string kinds;
};

TEST(ByteKindAt, ClassifiesEveryPosition)
{
    const std::vector<KindCase> cases = {
        {"ascii only", "abc", "SSS"},
        {"two-byte character", "\x83\x41", "LT"},
        {"trail byte equal to A, then A", "\x83\x41\x41", "LTS"},
        {"trail byte in the lead range", "\x82\xE1\x41", "LTS"},
        {"even run of lead values", "\x81\x81\x81\x81\x41", "LTLTS"},
        {"odd run of lead values ends on a lone lead", "\x81\x81\x81", "LTL"},
        {"lone lead byte at the end", "A\x82", "SL"},
        {"one-byte katakana", "\xA1\xB1\xDF", "SSS"},
        {"edges of the lower lead range", std::string("\x80\x81\x40\x9F\x40\xA0", 6), "SLTLTS"},
        {"edges of the upper lead range", "\xDF\xE0\x40\xFC\x40\xFD", "SLTLTS"},
        {"trail byte that is itself a lead value, then a lead", "\x9F\xFC\xFC\x40", "LTLT"},
        {"NUL as a trail byte", std::string("\x82\x00\x00", 3), "LTS"},
    };
    for (const KindCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KindsOf(c.bytes), c.kinds);
    }
}

// The same kinds as walking the string from its first byte, for any bytes.
TEST(ByteKindAt, AgreesWithAWalkFromTheStart)
{
    // A fixed seed makes the 500 rounds the same on every run, so a failing round can be replayed
    // by its number.
    std::mt19937 rng(20240605);
    const std::vector<unsigned char> pool = {'a',  'A',  0x40, 0x41, 0x7F, 0x80, 0x81, 0x82,
                                             0x9F, 0xA0, 0xB1, 0xDF, 0xE0, 0xE1, 0xFC, 0xFD};
    for (int round = 0; round < 500; ++round) {
        std::string s(rng() % 20, '\0');
        // Three bytes in four come from the pool of edge values; the rest are any byte, NUL
        // included.
        for (char &b : s)
            b = static_cast<char>(rng() % 4 == 0 ? rng() % 256 : pool[rng() % pool.size()]);
        std::string walked;
        for (size_t i = 0; i < s.size();) {
            // A lead byte and the byte after it are taken as one character whatever that byte's
            // value, so "\x81\x81" reads LT. A lead in the last place gets L alone, and i then
            // passes the end.
            if (IsLeadByte(static_cast<unsigned char>(s[i]))) {
                walked += i + 1 < s.size() ? "LT" : "L";
                i += 2;
            } else {
                walked += 'S';
                ++i;
            }
        }
        SCOPED_TRACE("round " + std::to_string(round));
        EXPECT_EQ(KindsOf(s), walked);
    }
}

} // namespace
