#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/codepage.h"
#include "platform/qtext.h"

namespace {

TEST(CodePage, LeadByteRanges)
{
    // The lead bytes are 0x81-0x9F and 0xE0-0xFC: every edge of both ranges, from each side.
    struct Case
    {
        const char *name;
        unsigned char byte;
        bool lead;
    };
    const std::vector<Case> cases = {
        {"NUL", 0x00, false},
        {"ASCII '>'", 0x3E, false},
        {"DEL", 0x7F, false},
        {"0x80, just below the first range", 0x80, false},
        {"0x81, first of the first range", 0x81, true},
        {"0x82, hiragana's lead", 0x82, true},
        {"0x9F, last of the first range", 0x9F, true},
        {"0xA0, just above the first range", 0xA0, false},
        {"0xB1, a one-byte katakana", 0xB1, false},
        {"0xDF, just below the second range", 0xDF, false},
        {"0xE0, first of the second range", 0xE0, true},
        {"0xFC, last of the second range", 0xFC, true},
        {"0xFD, just above the second range", 0xFD, false},
        {"0xFF", 0xFF, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsLeadByte(c.byte), c.lead);
    }
}

TEST(CodePage, DecodesTheWindowsExtensions)
{
    struct Case
    {
        const char *name;
        std::string bytes;
        std::u16string text;
    };
    const std::vector<Case> cases = {
        {"0x8160 is the full-width tilde", "\x81\x60", u"\uFF5E"},
        {"hiragana", "\x82\xd2\x82\xaf\x82\xe7", u"ぴけら"},
        {"NEC special: circled one", "\x87\x40", u"\u2460"},
        {"one-byte katakana", "\xb1", u"\uFF71"},
        {"ASCII", "a>>1", u"a>>1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString decoded = ToQString(c.bytes);
        EXPECT_EQ(decoded.toStdU16String(), c.text);
        EXPECT_EQ(ToAnsi(decoded), c.bytes) << "round trip";
    }
}

TEST(CodePage, FixedTextsBecomeShiftJisBytes)
{
    EXPECT_EQ(AnsiFromUtf8("ぴけら"), "\x82\xd2\x82\xaf\x82\xe7");
}

TEST(CodePage, UpperCasesOneCharacter)
{
    struct Case
    {
        const char *name;
        std::string ch;
        std::string upper;
    };
    const std::vector<Case> cases = {
        {"full-width a", "\x82\x81", "\x82\x60"},
        {"full-width A stays", "\x82\x60", "\x82\x60"},
        {"Greek alpha", "\x83\xbf", "\x83\x9f"},
        {"Cyrillic a", "\x84\x70", "\x84\x40"},
        {"hiragana has no case", "\x82\xd2", "\x82\xd2"},
        {"lone lead byte stays", "\x82", "\x82"},
        {"undefined pair stays", "\x85\x40", "\x85\x40"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UpperCaseCharCp932(c.ch), c.upper);
    }
}

} // namespace
