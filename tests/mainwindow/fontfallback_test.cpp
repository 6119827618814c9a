/*
 * Checks the start-up notice that names the family the AA view is really drawn in whenever the
 * chosen window family is not an AA font. The fixture sets the process-wide window family with
 * UseWindowFamily before it builds the form. TearDown destroys the form first, then restores the
 * family saved when the fixture was made. The cases check that the notice clears through
 * Timer1Timer and is not given again on a second show. They also check that it does not replace
 * the not-found text or a notice set while the form was being built.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <memory>
#include <string>
#include <vector>

#include "mainwindow/Unit1.h"
#include "platform/text/qtext.h"
#include "platform/controls/windowfont.h"
#include "support/failureseams.h"
#include "support/tempdir.h"

namespace {

const std::string kLibrary = "A\r\n" + std::string(38, '-') + "\r\nB\r\n";

QString FallbackText(const QString &family)
{
    // %1 is filled with the family that QFontInfo reports, which may differ from the family that
    // was asked for.
    return Utf8("AA用フォントが見つからないため「%1」で表示しています（fonts-mona "
                "を入れてください）")
        .arg(family);
}

// Each test picks the window font's family as start-up would have picked it on a machine
// with other fonts; the family chosen here is restored afterwards.
class FontFallback : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The form is destroyed first, and only then is the shared family put back.
        form.reset();
        UseWindowFamily(saved);
    }
    void Start(const WindowFamily &family, const std::string &library)
    {
        UseWindowFamily(family);
        if (!library.empty())
            dir.Write("zubrik.txt", library);
        form = std::make_unique<TForm1>(dir.Dir());
        form->show();
    }

    // Read when the fixture is constructed, before any test changes the family.
    const WindowFamily saved = ChosenWindowFamily();
    TempDir dir;
    std::unique_ptr<TForm1> form;
};

TEST_F(FontFallback, WithoutAnAAFontTheNoticeNamesTheFontShownAndThePackage)
{
    struct Row
    {
        std::string name;
        WindowFamily family;
    };
    // An empty family with false stands for a machine with no Japanese font at all.
    for (const Row &row : std::vector<Row>{{"a generic Japanese font", {"IPAPGothic", false}},
                                           {"no Japanese font", {"", false}}}) {
        SCOPED_TRACE(row.name);
        Start(row.family, kLibrary);
        // QFontInfo gives the family actually resolved for the view's font, which is what the
        // notice must name.
        const QString shown = QFontInfo(form->Memo1->font()).family();
        EXPECT_EQ(form->NoticePanel->text(), FallbackText(shown));
        EXPECT_TRUE(form->Timer1->isActive()) << "a notice like any other";
        form->Timer1Timer();
        EXPECT_TRUE(form->NoticePanel->text().isEmpty());
        form->hide();
        form->show();
        EXPECT_TRUE(form->NoticePanel->text().isEmpty()) << "told once";
        EXPECT_EQ(form->PositionPanel->text(), "0:1") << "start-up as ever";
        // Dropped so the next row builds a new form in the same directory.
        form.reset();
    }
}

TEST_F(FontFallback, AnAAFontNeedsNoNotice)
{
    Start({"Monapo", true}, kLibrary);
    EXPECT_TRUE(form->NoticePanel->text().isEmpty());
    EXPECT_FALSE(form->Timer1->isActive());
}

TEST_F(FontFallback, TheNotFoundTextIsNotDisplaced)
{
    // An empty library string means no zubrik.txt is written.
    Start({"IPAPGothic", false}, "");
    EXPECT_EQ(form->NoticePanel->text(), Utf8("定義ファイル \"zubrik.txt\" が見つかりません"));
    EXPECT_FALSE(form->Timer1->isActive()) << "the not-found text is set without the timer";
}

TEST_F(FontFallback, ANoticeFromTheStartIsNotDisplaced)
{
    UseWindowFamily({"IPAPGothic", false});
    dir.Write("zubrik.txt", kLibrary);
    dir.Write("Zubrik.ini", "[zubrik]\r\nHeight=320\r\nWidth=700\r\n");
    {
        // The failure covers only the construction, so the settings notice is set before show and
        // the later reads work.
        ScopedReadFailure failure(4); // the settings file breaks off after a few bytes
        form = std::make_unique<TForm1>(dir.Dir());
    }
    form->show();
    EXPECT_EQ(form->NoticePanel->text(), Utf8("環境設定ファイルの読み出しに失敗しました"));
    form->Timer1Timer();
    EXPECT_TRUE(form->NoticePanel->text().isEmpty()) << "and the font notice does not follow";
}

} // namespace
