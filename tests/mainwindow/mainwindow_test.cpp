/*
 * Drives the main window, TForm1, through gtest: the MainWindow fixture writes a library into a
 * temporary directory, then builds and shows the form on it. The tests act through mouse clicks,
 * key presses, direct handler calls and GoToAA. They then check the view lines, the anchor fields,
 * the status panels, the buttons, the clipboard and the settings file. The Copy fixture also fills
 * the clipboard with "before", so a copy that did nothing can be told apart from one that did. The
 * support seams make reads or handlers fail, count reads of the library and answer message boxes,
 * so no test needs a user.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "mainwindow/Unit1.h"
#include "mainwindow/texts.h"
#include "platform/text/codepage.h"
#include "platform/text/qtext.h"
#include "platform/controls/windowfont.h"
#include "platform/desktop/screen.h"
#include "platform/desktop/stayontop.h"
#include "support/deflines.h"
#include "support/failureseams.h"
#include "support/modal.h"
#include "support/standinbounds.h"
#include "support/tempdir.h"

namespace {

std::string Anchors(int n)
{
    // Each anchor is followed by a space, so Anchors(20) is one line with twenty anchors.
    std::string line;
    for (int i = 0; i < n; ++i)
        line += ">> ";
    return line;
}

// A library of AA count 12. AA 0 has three anchors over two lines, AA 1 none, AA 2 one,
// AA 3 twenty, AA 4 twenty-five, AA 5 two; the rest none.
std::string TwelveAAs()
{
    // Six AAs are written by hand and seven more, "AA 6" to "AA 12", are added, giving 13 AAs with
    // indices 0 to 12 and FAACount 12.
    std::vector<std::string> aas = {"a>>b>>c\r\n>>", "no anchor", "x>>y",
                                    Anchors(20),     Anchors(25), ">>p\r\n>>q"};
    for (int k = 6; k <= 12; ++k)
        aas.push_back("AA " + std::to_string(k));
    std::string out;
    for (size_t i = 0; i < aas.size(); ++i)
        out += (i ? SEP + "\r\n" : std::string()) + aas[i] + "\r\n";
    return out;
}

// Holds one temporary directory and the form built on it. Each TEST_F gets a fresh fixture, so no
// library or form carries over between tests.
class MainWindow : public ::testing::Test
{
protected:
    // Builds the window on `library` (none when empty) and shows it.
    void Start(const std::string &library)
    {
        if (!library.empty())
            dir.Write("zubrik.txt", library);
        // The form gets only the directory and looks for the library in it by name.
        form = std::make_unique<TForm1>(dir.Dir());
        form->show();
    }
    std::vector<std::string> ViewLines()
    {
        std::vector<std::string> lines;
        for (int i = 0; i < form->View().Count(); ++i)
            lines.push_back(form->View().Get(i));
        return lines;
    }
    int VisibleFields()
    {
        int n = 0;
        for (int k = 1; k <= kMaxAnchorFields; ++k)
            n += form->FAnchorEdits[k]->isVisibleTo(form->GroupBox1) ? 1 : 0;
        return n;
    }
    void Type(int field, const char *keys) { QTest::keyClicks(form->FAnchorEdits[field], keys); }
    static void Click(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton); }
    // Pages to AA `index` with the one-step buttons, as the user would.
    void PageTo(int index)
    {
        // The cap of 100 clicks stops a form that refuses to move from looping forever; the ASSERT
        // below then fails.
        for (int clicks = 0; clicks < 100 && form->FCurrentAA != index; ++clicks)
            Click(form->FCurrentAA < index ? form->Button3 : form->Button2);
        ASSERT_EQ(form->FCurrentAA, index);
    }

    // Members are destroyed in reverse order, so the form goes before the directory it reads from.
    TempDir dir;
    std::unique_ptr<TForm1> form;
};

TEST_F(MainWindow, DesignedControlsAndCaptions)
{
    Start(TwelveAAs());
    EXPECT_EQ(form->windowTitle(), "Zubrik");
    struct Control
    {
        QWidget *widget;
        QString caption;
        QRect designed;
    };
    // Controls follow the window's edges, so the window is set to the designed size before the
    // geometry is compared.
    form->resize(643, 318); // the designed client area
    const std::vector<Control> controls = {
        {form->Button1, "<<", {176, 269, 57, 25}},
        {form->Button2, "<", {240, 269, 57, 25}},
        {form->Button3, ">", {518, 269, 57, 25}},
        {form->Button4, ">>", {582, 269, 57, 25}},
        {form->Button5, "ClipBoard", {304, 269, 207, 25}},
        {form->Memo1, "", {176, 0, 463, 262}},
        {form->GroupBox1, Utf8("レス番入力"), {0, 0, 173, 201}},
        {form->GroupBox2, Utf8("ウィンドウ設定"), {0, 208, 173, 87}},
        {form->CheckBox1, Utf8("常に前面表示"), {9, 20, 152, 17}},
        {form->CheckBox2, Utf8("ぴけらチェッカー起動"), {10, 48, 135, 17}},
        {form->StatusBar1, "", {0, 300, 643, 18}},
    };
    for (const Control &c : controls) {
        SCOPED_TRACE(c.caption.toStdString());
        EXPECT_EQ(c.widget->geometry(), c.designed);
        // Only buttons, check boxes and group boxes have a caption; the view and the status bar
        // are skipped by the casts.
        if (auto *b = qobject_cast<QAbstractButton *>(c.widget)) {
            EXPECT_EQ(b->text(), c.caption);
        }
        if (auto *g = qobject_cast<QGroupBox *>(c.widget)) {
            EXPECT_EQ(g->title(), c.caption);
        }
    }
    EXPECT_FALSE(form->CheckBox1->isChecked());
    EXPECT_FALSE(form->CheckBox2->isChecked());
    // The window font is the family that ChosenWindowFamily picks, while the view uses its own
    // 12-pixel font.
    EXPECT_EQ(form->font().family(), ChosenWindowFamily().family);
    EXPECT_EQ(form->Memo1->font().pixelSize(), 12);
    EXPECT_TRUE(form->Memo1->isReadOnly());
    EXPECT_EQ(form->Memo1->lineWrapMode(), QPlainTextEdit::NoWrap);
}

// The fixed notices are shown straight from their UTF-8 texts; each reads as it did when it
// went through code page 932 on its way, and lands in the notice panel with its timer.
TEST(FixedNotices, ReadAsThroughTheCodePageAndStartTheTimer)
{
    struct Case
    {
        const char *name;
        const char *text;
    };
    const std::vector<Case> cases = {
        {"copied", texts::kCopied},
        {"copy failed", texts::kCopyFailed},
        {"nothing to copy", texts::kNothingToCopy},
        {"the desktop places the windows", texts::kDesktopPlacesWindows},
    };
    TempDir dir;
    TForm1 form(dir.Dir());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The UTF-8 text must come back unchanged through the conversion to the code page, so
        // showing it directly looks the same.
        EXPECT_EQ(Utf8(c.text), ToQString(AnsiFromUtf8(c.text)));
        // Stopping the timer first means an active timer afterwards can only come from
        // ShowFixedNotice.
        form.Timer1->stop();
        form.ShowFixedNotice(c.text);
        EXPECT_EQ(form.NoticePanel->text(), Utf8(c.text));
        EXPECT_TRUE(form.Timer1->isActive());
    }
}

TEST(WindowFont, EveryControlButTheStatusBarUsesIt)
{
    TempDir dir;
    TForm1 form(dir.Dir());
    for (QWidget *w : std::vector<QWidget *>{form.Memo1, form.Button1, form.Button5, form.GroupBox1,
                                             form.CheckBox1}) {
        SCOPED_TRACE(w->metaObject()->className());
        EXPECT_EQ(w->font(), WindowFont());
    }
    // The status bar keeps a font of its own.
    EXPECT_NE(form.StatusBar1->font(), WindowFont());
}

TEST_F(MainWindow, ControlsKeepTheirEdgesOnAResize)
{
    Start(TwelveAAs());
    // Each edge follows its anchors, so the sizes grow by 100 in width and 50 in height: the view
    // goes from 463×262 to 563×312, the bottom buttons move from y 269 to 319, and Button4 moves
    // from x 582 to 682.
    form->resize(643 + 100, 318 + 50);
    EXPECT_EQ(form->Memo1->geometry(), QRect(176, 0, 563, 312)) << "stretches both ways";
    EXPECT_EQ(form->Button1->geometry(), QRect(176, 319, 57, 25)) << "left and bottom";
    EXPECT_EQ(form->Button4->geometry(), QRect(682, 319, 57, 25)) << "right and bottom";
    EXPECT_EQ(form->Button5->geometry(), QRect(304, 319, 307, 25)) << "stretches sideways";
    EXPECT_EQ(form->GroupBox1->geometry(), QRect(0, 0, 173, 251)) << "grows downwards";
    EXPECT_EQ(form->GroupBox2->geometry(), QRect(0, 258, 173, 87));
    EXPECT_EQ(form->StatusBar1->geometry(), QRect(0, 350, 743, 18));
}

TEST_F(MainWindow, BrowsingStateAtStart)
{
    Start(TwelveAAs());
    EXPECT_EQ(form->FAACount, 12);
    EXPECT_EQ(form->FCurrentAA, 0);
    EXPECT_EQ(ViewLines(), (std::vector<std::string>{"a>>b>>c", ">>"}));
    // The position panel shows "current:count", with the count being the highest index.
    EXPECT_EQ(form->PositionPanel->text(), "0:12");
    EXPECT_EQ(form->PositionPanel->width(), 172);
    EXPECT_EQ(form->PositionPanel->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(form->NoticePanel->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(form->Button1->toolTip(), Utf8("10AA戻る"));
    EXPECT_EQ(form->Button2->toolTip(), Utf8("1AA戻る"));
    EXPECT_EQ(form->Button3->toolTip(), Utf8("1AA進む"));
    EXPECT_EQ(form->Button4->toolTip(), Utf8("10AA進む"));
    EXPECT_EQ(form->Button5->toolTip(), Utf8("クリップボードにコピーする"));
    EXPECT_EQ(form->GroupBox1->toolTip(), Utf8("ここにレス番入力数だけEditBoxが表示されます"));
    EXPECT_TRUE(form->FAnchorEdits[1]->toolTip().isEmpty()) << "fields show the group box's hint";
    EXPECT_EQ(VisibleFields(), 3);
}

TEST_F(MainWindow, FieldsTakeAnyLength)
{
    Start(TwelveAAs());
    // A 40000-digit number goes into the view whole; nothing cuts it short.
    const QString longNumber(40000, QChar('7'));
    form->FAnchorEdits[1]->setText(longNumber);
    EXPECT_EQ(form->View().Get(0), "a>>" + std::string(40000, '7') + "b>>c");
}

TEST_F(MainWindow, DesignedPlaceWhenTheSettingsBreakOffAtOnce)
{
    dir.Write("Zubrik.ini", "[zubrik]\r\nHeight=320\r\n");
    {
        // The read failure lasts only while the form is built, so the settings break off after
        // Height and the form falls back to its designed place.
        ScopedReadFailure failure(4);
        form = std::make_unique<TForm1>(dir.Dir());
    }
    form->show();
    EXPECT_EQ(form->Left(), 386);
    EXPECT_EQ(form->Top(), 623);
}

TEST_F(MainWindow, FormShowRunsOncePerRun)
{
    Start(TwelveAAs());
    // The library shrinks to two AAs after start-up; the turn below reads it, but hiding and
    // showing must not count it again.
    dir.Write("zubrik.txt", "A\r\n" + SEP + "\r\nB\r\n");
    Click(form->Button3);
    form->hide();
    form->show();
    EXPECT_EQ(form->FAACount, 12) << "the count is taken once";
    EXPECT_EQ(form->FCurrentAA, 1) << "showing again does not go back to AA 0";
}

TEST_F(MainWindow, NoticeFromTheStartIsThereWhenTheWindowShows)
{
    dir.Write("zubrik.txt", TwelveAAs());
    dir.Write("Zubrik.ini", "[zubrik]\r\nHeight=320\r\nWidth=700\r\n");
    {
        ScopedReadFailure failure(4); // the settings file breaks off after a few bytes
        form = std::make_unique<TForm1>(dir.Dir());
    }
    form->show();
    EXPECT_EQ(form->NoticePanel->text(), Utf8("環境設定ファイルの読み出しに失敗しました"));
    EXPECT_TRUE(form->Timer1->isActive());
    // A notice raised while the form was built waits until the window shows, and leaves the
    // position panel alone.
    EXPECT_EQ(form->PositionPanel->text(), "0:12");
}

TEST_F(MainWindow, ReplacingALineKeepsTheScrollPosition)
{
    std::string tall;
    for (int i = 0; i < 200; ++i)
        tall +=
            "line " + std::to_string(i) + std::string(300, '_') + (i == 150 ? ">>" : "") + "\r\n";
    Start(tall + SEP + "\r\nB\r\n");
    form->Memo1->verticalScrollBar()->setValue(120);
    form->Memo1->horizontalScrollBar()->setValue(40);
    Type(1, "42");
    // The last four characters show the number right after the anchor at the end of the line.
    EXPECT_EQ(form->View().Get(150).substr(form->View().Get(150).size() - 4), ">>42");
    EXPECT_EQ(form->Memo1->verticalScrollBar()->value(), 120);
    EXPECT_EQ(form->Memo1->horizontalScrollBar()->value(), 40);
    // The count stays at 200, so the line was replaced in place and not added.
    EXPECT_EQ(form->Memo1->document()->blockCount(), 200);
}

TEST_F(MainWindow, EmptyStateWithoutAnAA)
{
    struct Case
    {
        const char *name;
        std::string library;
    };
    // Each case leaves no AA to show; a separator with nothing after it adds none.
    const std::vector<Case> cases = {
        {"no definition file", ""},
        {"no separator", "A>>\r\nB\r\n"},
        {"separator on the last line", "A\r\n" + SEP + "\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempDir fresh;
        if (!c.library.empty())
            fresh.Write("zubrik.txt", c.library);
        TForm1 window(fresh.Dir());
        window.show();
        EXPECT_LE(window.FAACount, 0);
        EXPECT_EQ(window.View().Count(), 0);
        EXPECT_EQ(window.NoticePanel->text(), Utf8("定義ファイル \"zubrik.txt\" が見つかりません"));
        EXPECT_FALSE(window.Timer1->isActive()) << "the not-found text does not start the timer";
        EXPECT_EQ(window.NoticePanel->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        EXPECT_TRUE(window.PositionPanel->text().isEmpty());
        EXPECT_EQ(window.PositionPanel->width(), 50);
        for (QPushButton *b : {window.Button1, window.Button2, window.Button3, window.Button4})
            EXPECT_FALSE(b->isEnabled());
        EXPECT_TRUE(window.Button5->isEnabled());
        EXPECT_TRUE(window.CheckBox1->isEnabled());
        EXPECT_TRUE(window.Button1->toolTip().isEmpty());
        EXPECT_EQ(window.FieldCount(), 0);

        // The copy leaves the clipboard alone and says there is nothing to copy.
        QApplication::clipboard()->setText("before");
        // The answer is armed, so any box that came would be answered and counted as seen; Seen()
        // being false proves no warning came.
        ModalAnswer answer([](QMessageBox *box) { box->reject(); });
        Click(window.Button5);
        EXPECT_FALSE(answer.Seen());
        EXPECT_EQ(QApplication::clipboard()->text(), "before");
        EXPECT_EQ(window.NoticePanel->text(), Utf8("コピーするAAがありません"));
        EXPECT_TRUE(window.Timer1->isActive());
    }
}

TEST_F(MainWindow, PagingClampsAtBothEnds)
{
    Start(TwelveAAs());
    struct Step
    {
        const char *click;
        int index;
        bool backEnabled;
        bool forwardEnabled;
    };
    // From AA 0: >> goes to 10, then to 12 rather than 20, and > at 12 stays. Then < goes to 11,
    // << to 1, and the next << stops at 0 rather than -9. < at 0 stays, and > goes to 1.
    const std::vector<Step> steps = {
        {">>", 10, true, true}, {">>", 12, true, false}, {">", 12, true, false},
        {"<", 11, true, true},  {"<<", 1, true, true},   {"<<", 0, false, true},
        {"<", 0, false, true},  {">", 1, true, true},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(std::string(s.click) + " to " + std::to_string(s.index));
        QPushButton *button = std::string(s.click) == "<<"  ? form->Button1
                              : std::string(s.click) == "<" ? form->Button2
                              : std::string(s.click) == ">" ? form->Button3
                                                            : form->Button4;
        if (button->isEnabled())
            QTest::mouseClick(button, Qt::LeftButton);
        else if (button == form->Button2)
            form->Button2Click(); // a disabled button cannot be clicked; the clamp still holds
        else
            form->Button3Click();
        EXPECT_EQ(form->FCurrentAA, s.index);
        EXPECT_EQ(form->PositionPanel->text().toStdString(), std::to_string(s.index) + ":12");
        EXPECT_EQ(form->Button1->isEnabled(), s.backEnabled);
        EXPECT_EQ(form->Button2->isEnabled(), s.backEnabled);
        EXPECT_EQ(form->Button3->isEnabled(), s.forwardEnabled);
        EXPECT_EQ(form->Button4->isEnabled(), s.forwardEnabled);
    }
    // The steps end on AA 1, whose only line has no anchor.
    EXPECT_EQ(ViewLines(), std::vector<std::string>{"no anchor"});
}

TEST_F(MainWindow, PageTurnRereadsAnEditedFile)
{
    Start(TwelveAAs());
    // The library now has two AAs, but FAACount keeps the 12 from start-up.
    dir.Write("zubrik.txt", "zero\r\n" + SEP + "\r\nnew one\r\n");
    Click(form->Button3);
    EXPECT_EQ(ViewLines(), std::vector<std::string>{"new one"});
    // >> goes from AA 1 to 11 by the old count. The file has no AA 11, so the view is left empty.
    Click(form->Button4);
    EXPECT_EQ(form->FCurrentAA, 11) << "the count of the start still holds";
    EXPECT_EQ(form->View().Count(), 0);
    EXPECT_EQ(form->PositionPanel->text(), "11:12");
}

// Each page turn reads the file as it is then: the AA, its anchor count (the fields shown)
// and the numbers put back all come from the second edit, not from the first.
TEST_F(MainWindow, ALibraryChangedBetweenTwoPageTurnsIsSeenAtTheSecond)
{
    Start(TwelveAAs());
    Type(1, "5");
    Type(2, "6");
    // After this edit, AA 1 has one anchor, so field 1's 5 goes in and only one field shows.
    dir.Write("zubrik.txt", CrLf({"zero", SEP, "one>>", SEP, "two"}));
    Click(form->Button3);
    EXPECT_EQ(ViewLines(), std::vector<std::string>{"one>>5"});
    EXPECT_EQ(VisibleFields(), 1);
    // After the second edit, AA 2 has three anchors over two lines: fields 1 and 2 give 5 and 6,
    // and the empty field 3 leaves a bare anchor.
    dir.Write("zubrik.txt", CrLf({"zero", SEP, "one", SEP, ">>two>>", ">>"}));
    Click(form->Button3);
    EXPECT_EQ(ViewLines(), (std::vector<std::string>{">>5two>>6", ">>"}));
    EXPECT_EQ(VisibleFields(), 3);
    // Going back rereads the file, so AA 1 is "one" without an anchor, as the second edit wrote
    // it.
    Click(form->Button2);
    EXPECT_EQ(ViewLines(), std::vector<std::string>{"one"}) << "the edit before this turn";
    EXPECT_EQ(VisibleFields(), 0);
}

// Start-up takes the AA count, AA 0 and its anchors from one read of the library; a page
// turn its AA, the anchor count and the refill; a copy the anchor count it checks.
TEST_F(MainWindow, EachActionReadsTheLibraryOnce)
{
    // The counter counts reads of the library file from here on, start-up included.
    ScopedReadCounter reads("zubrik.txt");
    Start(TwelveAAs());
    EXPECT_EQ(reads.Reads(), 1) << "start-up";
    EXPECT_EQ(VisibleFields(), 3);
    Type(1, "1");
    Type(2, "2");
    struct Turn
    {
        const char *name;
        QPushButton *button;
        std::vector<std::string> view;
    };
    // Starting on AA 0, the turns go to 1, 2, 12 (>> stops at the count), 11, 1 and back to 0.
    // Fields 1 and 2 fill every anchor they reach.
    const std::vector<Turn> turns = {
        {">", form->Button3, {"no anchor"}},  {">", form->Button3, {"x>>1y"}},
        {">>", form->Button4, {"AA 12"}},     {"<", form->Button2, {"AA 11"}},
        {"<<", form->Button1, {"no anchor"}}, {"<", form->Button2, {"a>>1b>>2c", ">>"}},
    };
    for (const Turn &t : turns) {
        SCOPED_TRACE(std::string(t.name) + " to " + t.view.front());
        reads.Restart();
        Click(t.button);
        EXPECT_EQ(reads.Reads(), 1);
        EXPECT_EQ(ViewLines(), t.view);
    }
    reads.Restart();
    {
        ModalAnswer answer([](QMessageBox *box) { box->close(); });
        Click(form->Button5); // field 3 is empty: the warning comes, and is closed
        EXPECT_TRUE(answer.Seen());
    }
    EXPECT_EQ(reads.Reads(), 1) << "a copy that warns";
    Type(3, "3");
    reads.Restart();
    Click(form->Button5);
    EXPECT_EQ(reads.Reads(), 1) << "a copy";
    // ToAnsi turns the clipboard text back into bytes, so the copy can be compared with the
    // library's own bytes.
    EXPECT_EQ(ToAnsi(QApplication::clipboard()->text()), "a>>1b>>2c\r\n>>3\r\n");
}

TEST_F(MainWindow, AStartWithoutALibraryLooksForItOnce)
{
    ScopedReadCounter reads("zubrik.txt");
    Start("");
    EXPECT_EQ(reads.Reads(), 1);
    // A missing library file leaves FAACount at -1, which sets it apart from a file without AAs.
    EXPECT_EQ(form->FAACount, -1);
}

// Every shown line must be what that line is drawn as alone, also when a line ends in a lead
// byte, holds a lead byte before a byte that cannot follow it, bytes the code page does not
// define, or references.
TEST(AAViewLines, EachShownLineIsWhatItsBytesDecodeToAlone)
{
    QPlainTextEdit memo;
    AAView view(&memo);
    // The fixed seed makes every run build the same random lines.
    std::mt19937 rng(932);
    // The pieces mix plain ASCII, anchors, multi-byte and single high bytes, and character
    // references, one of them cut short.
    const std::vector<std::string> pieces = {
        "a",
        " ",
        ">>",
        "\x82\xd2",
        "\x81\x40",
        "\xb1",
        "\x82",
        "\x81\x09",
        "\x81\x20",
        "\x80",
        "\xa0",
        "\xfd",
        "\xff",
        "\xeb\x40",
        "\x85\x40",
        "\xfc\xfc",
        "\x9f",
        "&#x2009;",
        "&#",
        // References to characters a text widget takes for breaks or objects.
        "&#x2028;",
        "&#x2029;",
        "&#xFFFC;",
        "&#xFEFF;",
        "&#x1F600;",
        "&#133;",
    };
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Each round builds 1 to 40 lines, each of 0 to 5 pieces.
        std::vector<AnsiString> lines(1 + rng() % 40);
        for (AnsiString &line : lines) {
            for (int n = static_cast<int>(rng() % 6); n > 0; --n)
                line += pieces[rng() % pieces.size()];
        }
        view.Clear();
        view.AppendAll(lines);
        // Odd rounds append onto what is already shown, so the view's bookkeeping is tested across
        // a second batch.
        if (round % 2 == 1)
            view.AppendAll(lines); // onto lines already shown
        ASSERT_TRUE(view.AgreesWithWidget());
        QTextBlock block = memo.document()->begin();
        for (int i = 0; i < view.Count(); ++i, block = block.next())
            ASSERT_EQ(block.text(), ToDisplayQString(view.Get(i))) << "line " << i;
    }
}

TEST_F(MainWindow, NoticesClearTenSecondsAfterTheLastOne)
{
    Start(TwelveAAs());
    form->ShowNotice(AnsiFromUtf8("一"));
    EXPECT_EQ(form->NoticePanel->text(), Utf8("一"));
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_EQ(form->Timer1->interval(), 10000);

    // QTimer::start(4000) also sets the interval to 4000, so reading 10000 below proves that
    // ShowNotice put it back and restarted it.
    form->Timer1->start(4000); // as if six of the ten seconds had passed
    form->ShowNotice(AnsiFromUtf8("二"));
    EXPECT_EQ(form->NoticePanel->text(), Utf8("二"));
    EXPECT_EQ(form->Timer1->interval(), 10000);
    EXPECT_GT(form->Timer1->remainingTime(), 9000) << "the second notice restarts the period";

    // Calling the tick handler directly stands in for the timer firing; it empties only the
    // notice.
    form->Timer1Timer();
    EXPECT_TRUE(form->NoticePanel->text().isEmpty());
    EXPECT_FALSE(form->Timer1->isActive());
    EXPECT_EQ(form->PositionPanel->text(), "0:12") << "the tick leaves the position alone";
}

TEST_F(MainWindow, FieldsShownByAnchorCount)
{
    Start(TwelveAAs());
    struct Case
    {
        int aa;
        int visible;
    };
    // AA 4 has 25 anchors but shows only the 20 fields there are. The list ends on AA 0, which has
    // three.
    const std::vector<Case> cases = {{1, 0}, {2, 1}, {3, 20}, {4, 20}, {5, 2}, {0, 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE("AA " + std::to_string(c.aa));
        PageTo(c.aa);
        EXPECT_EQ(VisibleFields(), c.visible);
        for (int k = 1; k <= kMaxAnchorFields; ++k)
            EXPECT_EQ(form->FAnchorEdits[k]->EditLabel()->isVisibleTo(form->GroupBox1),
                      k <= c.visible);
        if (c.visible > 0) {
            // Whenever any field shows, the keyboard goes to field 1.
            EXPECT_EQ(form->focusWidget(), form->FAnchorEdits[1]);
        }
    }
}

TEST_F(MainWindow, FieldsLaidOutInTwoColumnsWithTheirLabels)
{
    Start(TwelveAAs());
    // Where fields 1 to 20 stand in the group box as designed: odd ones left, even ones right.
    const std::vector<QPoint> designed = {
        {30, 30},  {100, 30},  {30, 50},   {100, 50},  {30, 70},   {100, 70},  {30, 90},
        {100, 90}, {30, 110},  {100, 110}, {30, 130},  {100, 130}, {30, 150},  {100, 150},
        {30, 170}, {100, 170}, {30, 190},  {100, 190}, {30, 210},  {100, 210},
    };
    ASSERT_EQ(designed.size(), static_cast<size_t>(kMaxAnchorFields));
    for (int k = 1; k <= kMaxAnchorFields; ++k) {
        SCOPED_TRACE(k);
        TLabeledEdit *edit = form->FAnchorEdits[k];
        EXPECT_EQ(edit->parentWidget(), form->GroupBox1);
        // Field k is listed at position k-1 in the table above.
        EXPECT_EQ(edit->pos(), designed[static_cast<size_t>(k - 1)]);
        EXPECT_EQ(edit->width(), 50);
        QLabel *label = edit->EditLabel();
        EXPECT_EQ(label->text().toInt(), k);
        // right() is the label's last pixel column, so right() + 1 is the first column after it;
        // the field starts 3 pixels further on.
        EXPECT_EQ(label->geometry().right() + 1 + 3, edit->x()) << "3 pixels left of the field";
        // The label is centred vertically against its field.
        EXPECT_EQ(label->y(), edit->y() + (edit->height() - label->height()) / 2);
    }
}

// The control that Tab moves to from `w`: the next visible, enabled tab stop.
QWidget *NextTabStop(QWidget *window, QWidget *w)
{
    // The walk stops when it comes back to `w`, which is then returned, so a chain with no other
    // stop cannot loop forever.
    for (QWidget *next = w->nextInFocusChain(); next != w; next = next->nextInFocusChain()) {
        if ((next->focusPolicy() & Qt::TabFocus) && next->isVisibleTo(window) && next->isEnabled())
            return next;
    }
    return w;
}

TEST_F(MainWindow, TabOrderRunsThroughTheFields)
{
    Start(TwelveAAs());
    PageTo(3); // twenty fields, every button enabled
    // The expected order: the view, the four paging buttons, fields 1 to 20, the ClipBoard button,
    // then both check boxes.
    std::vector<QWidget *> expected = {form->Memo1, form->Button1, form->Button2, form->Button3,
                                       form->Button4};
    for (int k = 1; k <= kMaxAnchorFields; ++k)
        expected.push_back(form->FAnchorEdits[k]);
    expected.insert(expected.end(), {form->Button5, form->CheckBox1, form->CheckBox2});
    for (size_t i = 0; i + 1 < expected.size(); ++i)
        EXPECT_EQ(NextTabStop(form.get(), expected[i]), expected[i + 1]) << "after " << i;
}

TEST_F(MainWindow, TypingPutsTheNumberAfterItsAnchor)
{
    Start(TwelveAAs());
    Type(2, "12");
    EXPECT_EQ(ViewLines(), (std::vector<std::string>{"a>>b>>12c", ">>"}));
    // Backspace takes the last digit off "12", and the view follows at once.
    QTest::keyClick(form->FAnchorEdits[2], Qt::Key_Backspace);
    EXPECT_EQ(ViewLines(), (std::vector<std::string>{"a>>b>>1c", ">>"}));
    Type(3, "7");
    EXPECT_EQ(ViewLines(), (std::vector<std::string>{"a>>b>>1c", ">>7"}));
    form->FAnchorEdits[3]->setText("7"); // the same text: no change, no second insertion
    EXPECT_EQ(ViewLines(), (std::vector<std::string>{"a>>b>>1c", ">>7"}));
}

TEST_F(MainWindow, NumbersFollowAcrossPageTurns)
{
    Start(TwelveAAs());
    Type(1, "5");
    Type(2, "6");
    Type(3, "123");
    // The numbers typed on AA 0 stay in the fields while AA 1 shows no field.
    Click(form->Button3); // AA 1: no anchors
    Click(form->Button3); // AA 2: one anchor
    EXPECT_EQ(ViewLines(), std::vector<std::string>{"x>>5y"});
    EXPECT_EQ(form->FAnchorEdits[3]->text(), "123") << "a hidden field keeps its text";
    Click(form->Button3);
    Click(form->Button3);
    Click(form->Button3); // AA 5: two anchors
    EXPECT_EQ(ViewLines(), (std::vector<std::string>{">>5p", ">>6q"}));
    Click(form->Button1); // back to AA 0
    // << from AA 5 stops at AA 0, where all three numbers go back in.
    EXPECT_EQ(ViewLines(), (std::vector<std::string>{"a>>5b>>6c", ">>123"}));
}

class Copy : public MainWindow
{
protected:
    void SetUp() override
    {
        Start(TwelveAAs());
        // Every Copy test starts on AA 0 with a known clipboard, so a copy that did nothing leaves
        // "before".
        QApplication::clipboard()->setText("before");
    }
    std::string Clipboard() { return ToAnsi(QApplication::clipboard()->text()); }
};

TEST_F(Copy, EveryFieldFilledCopiesWithoutAsking)
{
    Type(1, "1");
    // A space counts as filled: no warning comes, and the space goes into the copy after its
    // anchor.
    Type(2, " ");
    Type(3, "3");
    ModalAnswer answer([](QMessageBox *box) { box->reject(); });
    Click(form->Button5);
    EXPECT_FALSE(answer.Seen());
    EXPECT_EQ(Clipboard(), "a>>1b>> c\r\n>>3\r\n");
    EXPECT_EQ(form->NoticePanel->text(), Utf8("ぴけら"));
    EXPECT_TRUE(form->Timer1->isActive());
    // A completed copy empties all twenty fields and shows the bare AA again.
    for (int k = 1; k <= kMaxAnchorFields; ++k)
        EXPECT_TRUE(form->FAnchorEdits[k]->text().isEmpty());
    EXPECT_EQ(ViewLines(), (std::vector<std::string>{"a>>b>>c", ">>"}));
}

TEST_F(Copy, WarningShowsItsTextsAndButtons)
{
    Type(1, "1");
    QString title, text;
    QStringList buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString defaultButton, escapeButton;
    bool yesLeftOfNo = false;
    // The handler reads everything while the box is open, then presses its escape button so the
    // copy is dropped. Yes-left-of-No compares the buttons' x positions within the box.
    ModalAnswer answer([&](QMessageBox *box) {
        QAbstractButton *yes = box->defaultButton();
        QAbstractButton *no = box->escapeButton();
        yesLeftOfNo = yes->mapTo(box, QPoint()).x() < no->mapTo(box, QPoint()).x();
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        for (QAbstractButton *b : box->buttons())
            buttons << b->text();
        defaultButton = box->defaultButton()->text();
        escapeButton = box->escapeButton()->text();
        box->escapeButton()->click();
    });
    Click(form->Button5);
    ASSERT_TRUE(answer.Seen());
    EXPECT_EQ(title, Utf8("警告"));
    EXPECT_EQ(text, Utf8("入力されていないアンカーがありますよろしいですか？"));
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_TRUE(buttons.contains(Utf8("はい(&Y)")) && buttons.contains(Utf8("いいえ(&N)")));
    EXPECT_EQ(buttons.size(), 2);
    EXPECT_EQ(defaultButton, Utf8("はい(&Y)"));
    EXPECT_EQ(escapeButton, Utf8("いいえ(&N)"));
    EXPECT_TRUE(yesLeftOfNo);
}

TEST_F(Copy, WarningStaysInFrontOfAWindowOnTop)
{
    // Stay-on-top is turned on first, so the box must carry the same hint to stay above the
    // window.
    QTest::mouseClick(form->CheckBox1, Qt::LeftButton);
    bool onTop = false;
    ModalAnswer answer([&](QMessageBox *box) {
        onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        box->reject();
    });
    Click(form->Button5);
    ASSERT_TRUE(answer.Seen());
    EXPECT_TRUE(onTop);
}

TEST_F(Copy, AnswersOtherThanYesChangeNothing)
{
    struct Case
    {
        const char *name;
        std::function<void(QMessageBox *)> answer;
    };
    const std::vector<Case> cases = {
        {"No",
         [](QMessageBox *box) {
             // The handler picks "No" by its text, whichever of the two positions it holds.
             box->buttons()[1]->text() == Utf8("いいえ(&N)") ? box->buttons()[1]->click()
                                                             : box->buttons()[0]->click();
         }},
        {"Esc", [](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Escape); }},
        {"close box", [](QMessageBox *box) { box->close(); }},
    };
    Type(1, "1");
    Type(3, "3");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ModalAnswer answer(c.answer);
        Click(form->Button5);
        ASSERT_TRUE(answer.Seen());
        EXPECT_EQ(Clipboard(), "before");
        // A dropped copy sets no notice and keeps every number and the view.
        EXPECT_TRUE(form->NoticePanel->text().isEmpty());
        EXPECT_EQ(form->FAnchorEdits[1]->text(), "1");
        EXPECT_EQ(ViewLines(), (std::vector<std::string>{"a>>1b>>c", ">>3"}));
    }
}

// The keyboard goes where the next number is typed: field 1 after a copy, the first
// empty field after "いいえ"; Ctrl+Enter in a field copies, anywhere else it does not.
TEST_F(Copy, TheKeyboardGoesWhereTheNextNumberGoes)
{
    // The window is made active so that the key clicks and focus changes in the cases reach it.
    QApplication::setActiveWindow(form.get());
    struct Case
    {
        const char *name;
        std::vector<const char *> numbers; // fields 1 to 3
        std::function<void()> act;
        bool copied;
        int focusedField; // 0: the field has no focus
    };
    const auto noAnswer = [](QMessageBox *box) { box->reject(); };
    const std::vector<Case> cases = {
        {"ClipBoard clicked", {"1", "2", "3"}, [this] { Click(form->Button5); }, true, 1},
        {"Ctrl+Enter in field 2",
         {"1", "2", "3"},
         [this] {
             form->FAnchorEdits[2]->setFocus();
             QTest::keyClick(form->FAnchorEdits[2], Qt::Key_Return, Qt::ControlModifier);
         },
         true,
         1},
        {"Ctrl+Enter on the keypad in field 3",
         {"1", "2", "3"},
         [this] {
             form->FAnchorEdits[3]->setFocus();
             QTest::keyClick(form->FAnchorEdits[3], Qt::Key_Enter,
                             Qt::ControlModifier | Qt::KeypadModifier);
         },
         true,
         1},
        {"Ctrl+Enter in the AA view",
         {"1", "2", "3"},
         [this] {
             form->Memo1->setFocus();
             QTest::keyClick(form->Memo1, Qt::Key_Return, Qt::ControlModifier);
         },
         false,
         0},
        {"No in the warning",
         {"1", "", "3"},
         [&] {
             ModalAnswer answer(noAnswer);
             Click(form->Button5);
             ASSERT_TRUE(answer.Seen());
         },
         false,
         2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QApplication::clipboard()->setText("before");
        for (int k = 1; k <= 3; ++k)
            form->FAnchorEdits[k]->setText(c.numbers[static_cast<size_t>(k - 1)]);
        // The focus starts on the ClipBoard button, so any move to a field is the copy's own
        // doing.
        form->Button5->setFocus();
        c.act();
        EXPECT_EQ(Clipboard() != "before", c.copied);
        // The window's focus child: what has the keyboard once the window is active again
        // (after a box, the window system activates it a moment later).
        QWidget *const focused = form->focusWidget();
        if (c.focusedField > 0)
            EXPECT_EQ(focused, form->FAnchorEdits[c.focusedField])
                << (focused ? focused->metaObject()->className() : "nothing");
        else
            EXPECT_NE(focused, form->FAnchorEdits[1]);
    }
}

TEST_F(Copy, YesCopiesWithTheBareAnchor)
{
    Type(1, "1");
    Type(3, "3");
    // Return presses the default button, "Yes". The empty field 2 then leaves its anchor bare in
    // the copy.
    ModalAnswer answer([](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Return); });
    Click(form->Button5);
    ASSERT_TRUE(answer.Seen());
    EXPECT_EQ(Clipboard(), "a>>1b>>c\r\n>>3\r\n");
    EXPECT_EQ(ViewLines(), (std::vector<std::string>{"a>>b>>c", ">>"}));
}

TEST_F(Copy, TwentyOfTwentyFiveAnchorsFilledIsEnough)
{
    // AA 4 has 25 anchors but only 20 fields, and the copy proceeds with no warning.
    PageTo(4);
    for (int k = 1; k <= kMaxAnchorFields; ++k)
        form->FAnchorEdits[k]->setText(QString::number(k));
    ModalAnswer answer([](QMessageBox *box) { box->reject(); });
    Click(form->Button5);
    EXPECT_FALSE(answer.Seen());
    std::string expected;
    // Anchors 21 to 25 stay bare; each one is followed by the space that Anchors(25) wrote.
    for (int i = 1; i <= 25; ++i)
        expected += ">>" + (i <= 20 ? std::to_string(i) : std::string()) + " ";
    EXPECT_EQ(Clipboard(), expected + "\r\n");
}

TEST_F(Copy, HiddenFieldsAreEmptiedToo)
{
    Type(3, "3");
    // The turn to AA 1 hides field 3, but it still holds "3" until the copy below.
    Click(form->Button3); // AA 1 hides every field
    Click(form->Button5);
    EXPECT_EQ(Clipboard(), "no anchor\r\n");
    EXPECT_TRUE(form->FAnchorEdits[3]->text().isEmpty());
}

// A reply-number field holds one line, as the board's own field does: a paste keeps what
// comes before its first line break, so the view shows the lines it holds and the copy
// gives exactly what is shown (a break once made the view show three lines of two).
TEST_F(Copy, APastedLineBreakNeverReachesTheView)
{
    struct Case
    {
        const char *name;
        const char *clipboard;
        const char *field; // after pasting between the "1" and the "2" of "12"
    };
    // The paste goes between the "1" and the "2" of "12", and only the text before the first break
    // goes in. "break first" therefore inserts nothing, and the cursor ends after the pasted text,
    // just before the "2".
    const std::vector<Case> cases = {
        {"LF", "7\n8", "172"},
        {"CR LF", "7\r\n8", "172"},
        {"CR", "7\r8", "172"},
        {"break first", "\n8", "12"},
        {"Unicode line separator", "7\u20288", "172"},
        {"no break", "78", "1782"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        form->FAnchorEdits[1]->setText("1");
        form->FAnchorEdits[3]->setText("3");
        form->FAnchorEdits[2]->setText("12");
        form->FAnchorEdits[2]->setCursorPosition(1);
        QApplication::clipboard()->setText(Utf8(c.clipboard));
        QTest::keyClick(form->FAnchorEdits[2], Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(form->FAnchorEdits[2]->text(), Utf8(c.field));
        EXPECT_EQ(form->FAnchorEdits[2]->cursorPosition(), Utf8(c.field).size() - 1);
        const std::vector<std::string> shown = {"a>>1b>>" + std::string(c.field) + "c", ">>3"};
        EXPECT_EQ(ViewLines(), shown);
        EXPECT_TRUE(form->View().AgreesWithWidget());
        // toPlainText joins the widget's blocks with "\n", so two view lines must make exactly two
        // blocks.
        EXPECT_EQ(form->Memo1->toPlainText(), Utf8((shown[0] + "\n" + shown[1]).c_str()));
        form->Button5Click();
        EXPECT_EQ(Clipboard(), shown[0] + "\r\n" + shown[1] + "\r\n");
    }
    form->FAnchorEdits[1]->setText("4\n5"); // set by the program: the same rule
    EXPECT_EQ(form->FAnchorEdits[1]->text(), "4");
    EXPECT_EQ(ViewLines(), (std::vector<std::string>{"a>>4b>>c", ">>"}));
}

// A page turn or a copy whose work fails says so in the notice panel and leaves the
// window as it was; the next click works again.
TEST_F(Copy, AFailingPageTurnOrCopyIsReported)
{
    struct Case
    {
        const char *name;
        // A pointer to a member handler lets each case call a different click on the same form.
        void (TForm1::*click)();
        const char *notice;
    };
    const std::vector<Case> cases = {
        {"next AA", &TForm1::Button3Click, "AAの表示に失敗しました"},
        {"ten back", &TForm1::Button1Click, "AAの表示に失敗しました"},
        {"copy", &TForm1::Button5Click, "クリップボードにコピーできませんでした"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (int k = 1; k <= 3; ++k)
            form->FAnchorEdits[k]->setText(QString::number(k));
        const std::vector<std::string> before = ViewLines();
        {
            // The failure seam lasts only for this one call; the handlers work again once it ends.
            ScopedHandlerFailure fail;
            (form.get()->*c.click)();
        }
        EXPECT_EQ(form->NoticePanel->text(), Utf8(c.notice));
        EXPECT_EQ(ViewLines(), before);
        EXPECT_EQ(form->PositionPanel->text(), "0:12");
        EXPECT_EQ(Clipboard(), "before");
        EXPECT_EQ(form->FAnchorEdits[1]->text(), "1");
    }
    // With the seam gone, the same fields copy normally, which proves the failed calls left them
    // untouched.
    form->Button5Click();
    EXPECT_EQ(Clipboard(), "a>>1b>>2c\r\n>>3\r\n");
}

TEST_F(Copy, ShiftJisTextComesBackByteForByte)
{
    // The library's bytes go in exactly as written, so the copy can be checked byte for byte.
    dir.Write("zubrik.txt", "\x82\xd2\x82\xaf\x82\xe7>>\x81\x60\r\n" + SEP + "\r\nB\r\n");
    form = std::make_unique<TForm1>(dir.Dir());
    form->show();
    Type(1, "9");
    Click(form->Button5);
    EXPECT_EQ(Clipboard(), "\x82\xd2\x82\xaf\x82\xe7>>9\x81\x60\r\n");
}

TEST_F(MainWindow, StayOnTopFollowsTheBoxByMouseAndKey)
{
    Start(TwelveAAs());
    const QRect before = form->frameGeometry();
    EXPECT_FALSE(IsStayOnTop(form.get()));
    QTest::mouseClick(form->CheckBox1, Qt::LeftButton);
    EXPECT_TRUE(form->CheckBox1->isChecked());
    EXPECT_TRUE(IsStayOnTop(form.get()));
    // A right click does not toggle the box.
    QTest::mouseClick(form->CheckBox1, Qt::RightButton);
    EXPECT_TRUE(IsStayOnTop(form.get())) << "a right click changes nothing";
    form->CheckBox1->setFocus();
    QTest::keyClick(form->CheckBox1, Qt::Key_Space);
    EXPECT_FALSE(form->CheckBox1->isChecked());
    EXPECT_FALSE(IsStayOnTop(form.get()));
    EXPECT_TRUE(form->isVisible());
    // Changing stay-on-top keeps the window shown and leaves its frame where it was.
    EXPECT_EQ(form->frameGeometry(), before);
}

TEST_F(MainWindow, SettingsAreWrittenAtTheEnd)
{
    Start(TwelveAAs());
    form->CheckBox1->setChecked(true);
    StandInBounds checker;
    form->SetCheckerBounds(&checker);
    // FormDestroy writes the settings file and frees the anchor fields.
    form->FormDestroy();
    const std::string ini = dir.Read("Zubrik.ini");
    const QSize screen = PrimaryScreenSize();
    // The window is 656 by 300 and centred: Top is half the screen height minus 150, and Left half
    // the screen width minus 328. On a 1920×1080 screen that gives Top=390 and Left=632.
    const std::string expected =
        "[zubrik]\r\nHeight=300\r\nWidth=656\r\nTop=" + std::to_string(screen.height() / 2 - 150) +
        "\r\nLeft=" + std::to_string(screen.width() / 2 - 328) + "\r\nStayOnTop=1\r\n";
    // Only the window's section is compared exactly; other sections may follow it.
    EXPECT_EQ(ini.substr(0, expected.size()), expected);
    EXPECT_NE(ini.find("[pikera]"), std::string::npos);
    EXPECT_EQ(form->FieldCount(), 0) << "the fields are freed";
}

TEST_F(MainWindow, FailedSaveShowsItsBox)
{
    dir.Write("Zubrik.ini", "[zubrik]\r\nHeight=310\r\n");
    // The file is made read-only, so the save at the end fails.
    ASSERT_EQ(chmod(dir.File("Zubrik.ini").c_str(), 0444), 0);
    Start(TwelveAAs());
    QString caption, text;
    QStringList buttons;
    QMessageBox::Icon icon = QMessageBox::Warning;
    ModalAnswer answer([&](QMessageBox *box) {
        caption = box->windowTitle();
        text = box->text();
        icon = box->icon();
        for (QAbstractButton *b : box->buttons())
            buttons << b->text();
        box->buttons().front()->click();
    });
    StandInBounds checker;
    form->SetCheckerBounds(&checker);
    form->FormDestroy();
    ASSERT_TRUE(answer.Seen());
    EXPECT_EQ(caption, "Zubrik");
    EXPECT_EQ(text, Utf8("環境設定ファイルを保存できません"));
    EXPECT_EQ(icon, QMessageBox::NoIcon);
    EXPECT_EQ(buttons, QStringList{"OK"});
    // The failed save leaves the old file exactly as it was.
    EXPECT_EQ(dir.Read("Zubrik.ini"), "[zubrik]\r\nHeight=310\r\n");
}

// PageUp and PageDown act as "<" and ">", with Ctrl as "<<" and ">>", whichever control has
// the focus; a key whose button is disabled does nothing, and the hints stay as they are.
TEST_F(MainWindow, PageKeysTurnPagesAsTheButtonsDoWhateverHasTheFocus)
{
    Start(TwelveAAs());
    form->activateWindow();
    QApplication::setActiveWindow(form.get());
    Type(1, "7");
    struct Step
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int from;
        int to;
    };
    // From AA 2, PageDown goes to 3. Ctrl+PageDown from 2 stops at 12, Ctrl+PageUp from 5 stops at
    // 0, and from 12 it goes to 2. PageUp at 0 and PageDown at 12 change nothing.
    const std::vector<Step> steps = {
        {Qt::Key_PageDown, Qt::NoModifier, 2, 3},
        {Qt::Key_PageUp, Qt::NoModifier, 3, 2},
        {Qt::Key_PageDown, Qt::ControlModifier, 2, 12},
        {Qt::Key_PageUp, Qt::ControlModifier, 5, 0},
        {Qt::Key_PageDown, Qt::ControlModifier, 0, 10},
        {Qt::Key_PageUp, Qt::ControlModifier, 12, 2},
        {Qt::Key_PageUp, Qt::NoModifier, 0, 0},
        {Qt::Key_PageDown, Qt::NoModifier, 12, 12},
    };
    for (const Step &step : steps) {
        for (QWidget *w : std::vector<QWidget *>{form->Memo1, form->FAnchorEdits[1], form->Button5,
                                                 form->CheckBox1, form->CheckBox2}) {
            SCOPED_TRACE(std::string(w->metaObject()->className()) + " from " +
                         std::to_string(step.from) + " key " + std::to_string(step.key));
            // Each control starts from the step's own AA, so the steps do not depend on one
            // another.
            form->GoToAA(step.from);
            if (!w->isVisibleTo(form.get()))
                continue; // AA 12 has no anchor, so no field to focus
            w->setFocus();
            QTest::keyClick(w, step.key, step.modifiers);
            EXPECT_EQ(form->FCurrentAA, step.to);
            EXPECT_EQ(form->PositionPanel->text().toStdString(), std::to_string(step.to) + ":12");
            // The field still holds "7": the page keys never reach a field as text.
            EXPECT_EQ(form->FAnchorEdits[1]->text(), "7") << "the field takes no text";
        }
    }
    form->GoToAA(2);
    // GoToAA rebuilds the view as a page turn would, with the kept 7 after AA 2's anchor.
    EXPECT_EQ(ViewLines(), std::vector<std::string>{"x>>7y"}) << "as after a page turn";
    EXPECT_EQ(form->Button1->toolTip(), Utf8("10AA戻る"));
    EXPECT_EQ(form->Button2->toolTip(), Utf8("1AA戻る"));
    EXPECT_EQ(form->Button3->toolTip(), Utf8("1AA進む"));
    EXPECT_EQ(form->Button4->toolTip(), Utf8("10AA進む"));
}

TEST_F(MainWindow, PageKeysDoNothingWithoutALibrary)
{
    Start("");
    form->activateWindow();
    QApplication::setActiveWindow(form.get());
    // Without a library, none of the four key combinations moves the window.
    for (const auto modifiers : {Qt::NoModifier, Qt::ControlModifier}) {
        QTest::keyClick(form->Memo1, Qt::Key_PageDown, modifiers);
        QTest::keyClick(form->Memo1, Qt::Key_PageUp, modifiers);
    }
    EXPECT_EQ(form->FCurrentAA, 0);
    EXPECT_EQ(form->PositionPanel->text(), "");
    form->GoToAA(1);
    EXPECT_EQ(form->FCurrentAA, 0) << "the list has nothing to show either";
}

} // namespace
