#include <gtest/gtest.h>

#include <QTest>
#include <memory>
#include <string>

#include "app/checkeradapter.h"
#include "checker/Unit2.h"
#include "mainwindow/Unit1.h"
#include "platform/desktop/stayontop.h"
#include "support/recordingnotifier.h"
#include "support/tempdir.h"

namespace {

// Both windows as the program makes them: the main window, then the checker.
class BothWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir.Write("zubrik.txt", ">>a\r\n" + std::string(38, '-') + "\r\nb\r\n");
        Form1 = std::make_unique<TForm1>(dir.Dir());
        Form2 = std::make_unique<TForm2>(dir.Dir(), *Form1, Form1->CheckBox2);
        checker = std::make_unique<CheckerAdapter>(*Form2);
        Form1->AttachChecker(checker.get());
        Form1->show();
    }

    TempDir dir;
    std::unique_ptr<TForm1> Form1;
    std::unique_ptr<TForm2> Form2;
    std::unique_ptr<CheckerAdapter> checker;
};

TEST_F(BothWindows, CheckBox2ShowsAndHidesTheCheckerByMouseAndSpace)
{
    EXPECT_FALSE(Form2->isVisible()) << "created hidden";
    QTest::mouseClick(Form1->CheckBox2, Qt::LeftButton);
    EXPECT_TRUE(Form1->CheckBox2->isChecked());
    EXPECT_TRUE(Form2->isVisible());
    QTest::mouseClick(Form1->CheckBox2, Qt::RightButton);
    EXPECT_TRUE(Form2->isVisible()) << "a release that does not toggle keeps it shown";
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
    EXPECT_TRUE(IsStayOnTop(Form1.get()));
    EXPECT_FALSE(IsStayOnTop(Form2.get()));
}

TEST_F(BothWindows, SavedCheckerBoundsAreItsLastOnes)
{
    Form2->SetHeight(280);
    Form2->SetWidth(430);
    Form2->SetTop(12);
    Form2->SetLeft(-30);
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

TEST(CheckerAdapter, GivesTheCheckersOwnBoundsAndShowsRaisesAndHidesIt)
{
    TempDir dir;
    RecordingNotifier notices;
    TForm2 form(dir.Dir(), notices, nullptr);
    CheckerAdapter adapter(form);
    EXPECT_EQ(&adapter.CheckerBounds(), static_cast<SettingsWindow *>(&form));
    adapter.RaiseChecker();
    EXPECT_FALSE(form.isVisible()) << "raising a hidden checker does not show it";
    adapter.SetCheckerVisible(true);
    adapter.RaiseChecker();
    EXPECT_TRUE(form.isVisible());
    adapter.SetCheckerVisible(false);
    EXPECT_FALSE(form.isVisible());
}

} // namespace
