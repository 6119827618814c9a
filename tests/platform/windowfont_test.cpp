/*
 * Checks the window font: which family is chosen from a ranked list given which families are
 * installed, and that the program's own font is registered and asked for at 12 pixels with kerning
 * off and full hinting. It also checks that the font's advances match fixed widths.
 * FirstInstalledFamily takes a predicate that says whether a family is installed, so the ranking
 * test needs no fonts on the machine. The other tests go through WindowFont and the fonts the
 * process has.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QRawFont>
#include <QStringList>
#include <QTextStream>
#include <string>
#include <vector>

#include "platform/controls/windowfont.h"

namespace {

struct Ranking
{
    std::string name;
    QStringList installed;
    QString family;
    // Whether the chosen family counts as an AA font; a generic Japanese font is chosen but is not
    // one.
    bool aaFont;
};

TEST(WindowFont, TheFirstInstalledFamilyOfTheRankedListIsAskedFor)
{
    // Rows show the order: the own font first, and a Japanese family name before its English one.
    // A generic Japanese font is chosen only below the AA fonts and without the flag; with no
    // Japanese font the family is empty.
    const std::vector<Ranking> rows = {
        {"everything", {"IPAPGothic", "Monapo", "MS PGothic", "Zubrik Mona"}, "Zubrik Mona", true},
        {"the Japanese name before the English one",
         {"MS PGothic", QString::fromUtf8("ＭＳ Ｐゴシック")},
         QString::fromUtf8("ＭＳ Ｐゴシック"),
         true},
        {"MS PGothic before Monapo", {"Monapo", "MS PGothic"}, "MS PGothic", true},
        {"Monapo before Mona", {"Mona", "Monapo", "IPAPGothic"}, "Monapo", true},
        {"a hand-installed font", {"DejaVu Sans", "Saitamaar"}, "Saitamaar", true},
        {"Textar before Saitamaar", {"Saitamaar", "Textar"}, "Textar", true},
        {"a generic Japanese font is no AA font",
         {"DejaVu Sans", "IPAPGothic"},
         "IPAPGothic",
         false},
        {"no Japanese font at all", {"DejaVu Sans"}, "", false},
        {"nothing", {}, "", false},
    };
    for (const Ranking &row : rows) {
        SCOPED_TRACE(row.name);
        const WindowFamily chosen =
            FirstInstalledFamily([&](const QString &f) { return row.installed.contains(f); });
        EXPECT_EQ(chosen.family, row.family) << chosen.family.toStdString();
        EXPECT_EQ(chosen.aaFont, row.aaFont);
    }
}

TEST(WindowFont, TheOwnAAFontIsRegisteredAndChosen)
{
    ASSERT_EQ(ChosenWindowFamily().family, "Zubrik Mona");
    EXPECT_TRUE(ChosenWindowFamily().aaFont);
    const QFont font = WindowFont();
    const QFontInfo info(font);
    // QFontInfo reports the family the font system actually matched, so a substituted family fails
    // here.
    EXPECT_EQ(info.family(), "Zubrik Mona") << "resolved to " << info.family().toStdString();
    EXPECT_EQ(info.pixelSize(), 12);
    EXPECT_FALSE(font.kerning());
    EXPECT_EQ(font.hintingPreference(), QFont::PreferFullHinting);
}

// The font is made so that full hinting rounds every advance to its reference width.
TEST(WindowFont, EveryCharacterOfTheFontAdvancesByItsReferenceWidth)
{
    // ZUBRIK_REFERENCE_WIDTHS is a path given as a string literal when the test is built; each
    // line not starting with '#' gives a code point and its width in pixels.
    QFile file(QStringLiteral(ZUBRIK_REFERENCE_WIDTHS));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QFont font = WindowFont();
    const QFontMetricsF metrics(font);
    const QRawFont raw = QRawFont::fromFont(font);
    int checked = 0, wrong = 0;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith('#'))
            continue;
        const QStringList fields = line.split(' ');
        // Skips the first two characters of the first field and reads the rest as hexadecimal; a
        // field written U+3042 gives 0x3042.
        const char32_t code = fields[0].mid(2).toUInt(nullptr, 16);
        // Characters the font lacks are left out, since their advance would come from another
        // font.
        if (!raw.supportsCharacter(code))
            continue;
        ++checked;
        const qreal advance = metrics.horizontalAdvance(QString::fromUcs4(&code, 1));
        // Only the first ten mismatches are reported, but wrong counts every one.
        if (advance != fields[1].toInt() && ++wrong <= 10)
            ADD_FAILURE() << fields[0].toStdString() << " advances " << advance << ", not "
                          << fields[1].toStdString();
    }
    // Guards against a font that loads nothing and so checks no character.
    EXPECT_GT(checked, 7000) << "the font covers the code page's characters";
    EXPECT_EQ(wrong, 0);
}

// AAs hold the Unicode spaces the code page lacks as references, drawn at the board's
// widths: the own font must hold each of them, and draw nothing for it.
TEST(WindowFont, TheUnicodeSpacesAdvanceByTheBoardsEmFractions)
{
    struct Row
    {
        char32_t code;
        qreal advance;
    };
    const QFont font = WindowFont();
    const QFontMetricsF metrics(font);
    const QRawFont raw = QRawFont::fromFont(font);
    // Widths on a 12-pixel em: U+2003 is the whole em, 12; U+2002 half, 6; U+2004 a third, 4;
    // U+2005 a quarter, 3; U+2006 a sixth, 2; U+200A the narrowest, 1.
    for (const Row &row : std::vector<Row>{{0x2002, 6},
                                           {0x2003, 12},
                                           {0x2004, 4},
                                           {0x2005, 3},
                                           {0x2006, 2},
                                           {0x2007, 6},
                                           {0x2008, 2},
                                           {0x2009, 2},
                                           {0x200A, 1}}) {
        const QString text = QString::fromUcs4(&row.code, 1);
        SCOPED_TRACE(QString::number(row.code, 16).toStdString());
        // The raw form of this very font must hold the glyph, so a match through another family
        // cannot pass.
        ASSERT_TRUE(raw.supportsCharacter(row.code)) << "not from a fallback font";
        EXPECT_EQ(metrics.horizontalAdvance(text), row.advance);
        EXPECT_TRUE(metrics.boundingRect(text).isEmpty()) << "a space draws no ink";
    }
}

TEST(WindowFont, TheCharactersOutlineFontsGetWrongAdvanceAtWholePixels)
{
    struct Row
    {
        const char *text;
        qreal advance;
    };
    const QFontMetricsF metrics(WindowFont());
    // The last row's advance is the sum of its characters' own advances, 42 pixels, so placing
    // them side by side changes none of them.
    for (const Row &row : std::vector<Row>{{"ー", 12},
                                           {"ﾆ", 7},
                                           {"ｰ", 8},
                                           {"　", 8},
                                           {" ", 4},
                                           {"･", 5},
                                           {".", 2},
                                           {"(´･ω･｀)", 4 + 6 + 5 + 12 + 5 + 6 + 4}}) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(metrics.horizontalAdvance(QString::fromUtf8(row.text)), row.advance);
    }
}

} // namespace
