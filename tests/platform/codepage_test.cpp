#include <gtest/gtest.h>

#include <QList>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>

#include <string>
#include <vector>

#include "platform/text/codepage.h"
#include "platform/text/qtext.h"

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

// The table from Unicode back to code page 932: every character it gives bytes for decodes
// from them to itself, and a character with two codes (NEC's and IBM's extensions repeat
// some) gets the one the code page's own encoder writes.
TEST(CodePage, EachCharacterHasTheEncodersOwnCode)
{
    struct Case
    {
        const char *name;
        char32_t cp;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"approximately equal: JIS row 2, not NEC row 13", 0x2252, "\x81\xe0"},
        {"identical to: JIS row 2", 0x2261, "\x81\xdf"},
        {"because: JIS row 2", 0x2235, "\x81\xe6"},
        {"fullwidth not sign: JIS row 2", 0xFFE2, "\x81\xca"},
        {"Roman numeral one: NEC row 13, not IBM", 0x2160, "\x87\x54"},
        {"small Roman numeral one: IBM, not NEC-selected IBM", 0x2170, "\xfa\x40"},
        {"half-width katakana a", 0xFF71, "\xb1"},
        {"hiragana a", 0x3042, "\x82\xa0"},
        {"not in the code page", 0x00E9, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Cp932OfUnicode(c.cp), c.bytes);
    }
    int mapped = 0;
    for (char32_t cp = 0x80; cp < 0x10000; ++cp) {
        const std::string_view bytes = Cp932OfUnicode(cp);
        if (bytes.empty())
            continue;
        ++mapped;
        const QString back = ToQString(bytes);
        ASSERT_EQ(back.size(), 1) << std::hex << static_cast<unsigned>(cp);
        ASSERT_EQ(back.front().unicode(), cp) << std::hex << static_cast<unsigned>(cp);
    }
    EXPECT_GT(mapped, 7000) << "the kanji, kana and symbols of the code page";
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

// The code page's converters asked afresh about one code: its upper case when that is one
// character the code page holds and that comes back from its bytes, else the code itself.
std::string UpperCaseByTheConverters(const std::string &ch)
{
    QStringDecoder decoder("windows-31j");
    const QString decoded = decoder.decode(QByteArrayView(ch.data(), qsizetype(ch.size())));
    const QList<uint> ucs = decoded.toUcs4();
    if (decoder.hasError() || ucs.size() != 1 || (ucs.front() == 0x1A && ch != "\x1a"))
        return ch;
    const char32_t upper = QChar::toUpper(ucs.front());
    if (upper == ucs.front())
        return ch;
    QStringEncoder encoder("windows-31j");
    const QByteArray out = encoder.encode(QString::fromUcs4(&upper, 1));
    if (encoder.hasError() || out.isEmpty())
        return ch;
    const std::string encoded(out.constData(), size_t(out.size()));
    if (ToQString(encoded).toUcs4() != QList<uint>{uint(upper)})
        return ch;
    return encoded;
}

TEST(CodePage, UpperCaseOfEveryCodeIsTheConvertersOwn)
{
    // Every byte alone and every pair of bytes, defined or not.
    int differing = 0;
    const auto check = [&differing](const std::string &ch) {
        if (UpperCaseCharCp932(ch) != UpperCaseByTheConverters(ch) && ++differing <= 5)
            ADD_FAILURE() << "code " << testing::PrintToString(ch);
    };
    for (int b = 0; b < 256; ++b)
        check(std::string(1, static_cast<char>(b)));
    for (int lead = 0; lead < 256; ++lead)
        for (int trail = 0; trail < 256; ++trail)
            check(std::string{static_cast<char>(lead), static_cast<char>(trail)});
    EXPECT_EQ(differing, 0);
}

} // namespace

namespace {

// The drawn form of every character the code page defines is what the code page's own
// decoder makes of it: the display decoding differs only where the decoder substitutes.
TEST(DisplayDecoding, EveryDefinedCharacterIsWhatTheDecoderGives)
{
    // ASCII is itself (the converter's own table swaps the controls 0x1A, 0x1C and 0x7F).
    for (int b = 0; b < 0x80; ++b)
        ASSERT_EQ(ToDisplayQString(std::string(1, static_cast<char>(b))), QString(QChar(b))) << b;
    int defined = 0;
    for (int first = 0x80; first <= 0xFF; ++first) {
        const auto lead = static_cast<unsigned char>(first);
        const int lastTrail = IsLeadByte(lead) ? 0xFC : 0;
        for (int second = IsLeadByte(lead) ? 0x40 : 0; second <= lastTrail; ++second) {
            if (IsLeadByte(lead) && second == 0x7F)
                continue;
            std::string bytes(1, static_cast<char>(first));
            if (IsLeadByte(lead))
                bytes += static_cast<char>(second);
            const char16_t u = DecodeCharCp932(lead, static_cast<unsigned char>(second));
            if (u == kNotCp932) {
                EXPECT_EQ(ToDisplayQString(bytes), QString(QChar(0xFFFD)))
                    << first << " " << second;
                continue;
            }
            ++defined;
            ASSERT_EQ(ToDisplayQString(bytes), ToQString(bytes)) << first << " " << second;
        }
    }
    // Above ASCII code page 932 defines the 63 half-width katakana and some 7,800 two-byte
    // characters (NEC and IBM extensions included).
    EXPECT_GT(defined, 7700);
}

TEST(DisplayDecoding, ReferencesAreDrawnAndCopiedAsWritten)
{
    const std::string line = "\x82\xa0&#x2009;&#x1F600;&#;\x80";
    EXPECT_EQ(ToDisplayQString(line), QString::fromUtf8("あ\u2009\U0001F600&#;\uFFFD"));
    EXPECT_EQ(ToCopiedQString(line), QString::fromUtf8("あ&#x2009;&#x1F600;&#;\uFFFD"));
    // Where the code page's decoder has U+001A for the undefined byte, the view has U+FFFD.
    EXPECT_EQ(ToQString("\x80"), QString(QChar(0x1A)));
}

TEST(DisplayMap, DrawnPositionsAndBytesStandForEachOther)
{
    // あ(0-1) &#x2009;(2-9) a(10) &#x1F600;(11-19, a surrogate pair) \x80(20)
    const std::string line = "\x82\xa0&#x2009;a&#x1F600;\x80";
    const DisplayMap map(line);
    ASSERT_EQ(map.Length(), ToDisplayQString(line).size());
    struct Row
    {
        std::size_t byte;
        int position;
    };
    for (const Row &r : std::vector<Row>{{0, 0},
                                         {1, 0},
                                         {2, 1},
                                         {9, 1},
                                         {10, 2},
                                         {11, 3},
                                         {19, 3},
                                         {20, 5},
                                         {21, 6},
                                         {99, 6}}) {
        SCOPED_TRACE(r.byte);
        EXPECT_EQ(map.PositionOfByte(r.byte), r.position);
    }
    for (const Row &r : std::vector<Row>{
             {0, 0}, {2, 1}, {10, 2}, {11, 3}, {11, 4}, {20, 5}, {21, 6}, {21, 60}, {0, -1}}) {
        SCOPED_TRACE(r.position);
        EXPECT_EQ(map.ByteOfPosition(r.position), r.byte);
    }
}

} // namespace
