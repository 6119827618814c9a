/*
 * Checks the main window and the checker as ProgramWindows builds and joins them. Before each test
 * the fixture writes a library of two AAs, builds both windows and shows only the main one. The
 * tests drive CheckBox2 by left and right clicks and by Space, close either window, tick
 * CheckBox1, set the checker's bounds and run the main window's FormDestroy. They then read
 * visibility, stay-on-top state and the [pikera] section of Zubrik.ini. The last test builds a
 * checker alone with a recording notifier to check showing, raising and hiding it.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <memory>
#include <string>

#include "app/windows.h"
#include "platform/desktop/stayontop.h"
#include "support/recordingnotifier.h"
#include "support/tempdir.h"

namespace {

// Both windows as the program makes and joins them: the main window, then the checker.
class BothWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Two AAs, ">>a" and "b", split by a line of 38 dashes.
        dir.Write("zubrik.txt", ">>a\r\n" + std::string(38, '-') + "\r\nb\r\n");
        windows = std::make_unique<ProgramWindows>(dir.Dir(), dir.Dir());
        Form1 = &windows->Main();
        Form2 = &windows->Checker();
        Form1->show();
    }

    TempDir dir;
    std::unique_ptr<ProgramWindows> windows;
    TForm1 *Form1 = nullptr;
    TForm2 *Form2 = nullptr;
};

TEST_F(BothWindows, CheckBox2ShowsAndHidesTheCheckerByMouseAndSpace)
{
    EXPECT_FALSE(Form2->isVisible()) << "created hidden";
    QTest::mouseClick(Form1->CheckBox2, Qt::LeftButton);
    EXPECT_TRUE(Form1->CheckBox2->isChecked());
    EXPECT_TRUE(Form2->isVisible());
    QTest::mouseClick(Form1->CheckBox2, Qt::RightButton);
    EXPECT_TRUE(Form2->isVisible()) << "a release that does not toggle keeps it shown";
    // Space toggles only the control that holds the focus, so the focus is set first.
    Form1->CheckBox2->setFocus();
    QTest::keyClick(Form1->CheckBox2, Qt::Key_Space);
    EXPECT_FALSE(Form1->CheckBox2->isChecked());
    EXPECT_FALSE(Form2->isVisible());
    QTest::keyClick(Form1->CheckBox2, Qt::Key_Space);
    EXPECT_TRUE(Form2->isVisible());
}

TEST_F(BothWindows, ClosingTheCheckerUnticksTheBoxAndKeepsItsText)
{
    QTest::mouseClick(Form1->CheckBox2, Qt::LeftButton);
    // The text is written while the checker is shown, then must outlast its close and the next
    // show.
    Form2->View().ReplaceViewText(AnsiString("abc"));
    Form2->close();
    EXPECT_FALSE(Form2->isVisible());
    EXPECT_FALSE(Form1->CheckBox2->isChecked());
    QTest::mouseClick(Form1->CheckBox2, Qt::LeftButton);
    EXPECT_TRUE(Form2->isVisible());
    EXPECT_EQ(Form2->View().ReadViewText(), "abc");
}

TEST_F(BothWindows, TheCheckerStaysOrdinaryWhileTheMainWindowIsOnTop)
{
    QTest::mouseClick(Form1->CheckBox1, Qt::LeftButton);
    QTest::mouseClick(Form1->CheckBox2, Qt::LeftButton);
    EXPECT_TRUE(IsStayOnTop(Form1));
    EXPECT_FALSE(IsStayOnTop(Form2));
}

TEST_F(BothWindows, SavedCheckerBoundsAreItsLastOnes)
{
    Form2->SetHeight(280);
    Form2->SetWidth(430);
    Form2->SetTop(12);
    // A negative Left is expected back in the file as given, sign and all.
    Form2->SetLeft(-30);
    // FormDestroy writes Zubrik.ini; comparing from "[pikera]" to the end of the file needs that
    // section to come last, with its keys in this order and CRLF line ends.
    Form1->FormDestroy();
    const std::string ini = dir.Read("Zubrik.ini");
    const std::string expected = "[pikera]\r\nHeight=280\r\nWidth=430\r\nTop=12\r\nLeft=-30\r\n";
    ASSERT_NE(ini.find("[pikera]"), std::string::npos);
    EXPECT_EQ(ini.substr(ini.find("[pikera]")), expected);
}

TEST_F(BothWindows, ClosingTheMainWindowHidesTheChecker)
{
    QTest::mouseClick(Form1->CheckBox2, Qt::LeftButton);
    Form1->close();
    EXPECT_FALSE(Form2->isVisible());
}

TEST_F(BothWindows, TheMainWindowSavesTheCheckersOwnBounds)
{
    // A pointer comparison: the bounds the main window saves are those of the checker object
    // itself, seen as a SettingsWindow.
    EXPECT_EQ(Form1->CheckerBounds(), static_cast<const SettingsWindow *>(Form2));
}

TEST(CheckerSlots, ShowRaiseAndHideIt)
{
    TempDir dir;
    RecordingNotifier notices;
    TForm2 form(dir.Dir(), notices);
    // Raised once while hidden and once while shown, so BringToFront is checked in both states.
    form.BringToFront();
    EXPECT_FALSE(form.isVisible()) << "raising a hidden checker does not show it";
    form.setVisible(true);
    form.BringToFront();
    EXPECT_TRUE(form.isVisible());
    form.setVisible(false);
    EXPECT_FALSE(form.isVisible());
}

} // namespace
