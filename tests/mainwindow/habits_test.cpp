// The main window as the user meets it: Enter on a focused button, the view's selection
// while unfocused, a copy that is confirmed by the clipboard itself, and the notice of an
// unreadable library.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mainwindow/Unit1.h"
#include "platform/text/qtext.h"
#include "platform/desktop/screen.h"
#include "support/failureseams.h"
#include "support/modal.h"
#include "support/standinbounds.h"
#include "support/tempdir.h"

namespace {

const std::string SEP(38, '-');

// AA 0 with two anchors, AA 1 without lines, AA 2 with one anchor: AA count 2.
std::string Library()
{
    // "a>>b" and ">>" make AA 0; two separators in a row leave AA 1 empty; "c>>" is AA 2.
    return "a>>b\r\n>>\r\n" + SEP + "\r\n" + SEP + "\r\nc>>\r\n";
}

class Habits : public ::testing::Test
{
protected:
    void Start(const std::string &library = Library())
    {
        if (!library.empty())
            dir.Write("zubrik.txt", library);
        form = std::make_unique<TForm1>(dir.Dir());
        form->show();
        // The window must be active for setFocus and key clicks to reach its widgets.
        QApplication::setActiveWindow(form.get());
        QApplication::clipboard()->setText("before");
    }
    // Gives `widget` the keyboard focus as Tab would; the test stops when it cannot.
    void Focus(QWidget *widget)
    {
        widget->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(widget->hasFocus());
    }
    void Type(int field, const char *keys) { QTest::keyClicks(form->FAnchorEdits[field], keys); }
    // Reads the view's lines as they are after typing, numbers included.
    std::vector<std::string> ViewLines()
    {
        std::vector<std::string> lines;
        for (int i = 0; i < form->View().Count(); ++i)
            lines.push_back(form->View().Get(i));
        return lines;
    }
    // Pixels of the AA view painted in the selection's highlight colour.
    int HighlightPixels()
    {
        // Counts only pixels exactly equal to the active highlight colour, so a selection drawn in
        // the inactive colour counts as none.
        const QColor highlight =
            form->Memo1->palette().color(QPalette::Active, QPalette::Highlight);
        const QImage image = form->Memo1->viewport()->grab().toImage();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixelColor(x, y) == highlight ? 1 : 0;
        return n;
    }

    TempDir dir;
    std::unique_ptr<TForm1> form;
};

TEST_F(Habits, EnterPressesAFocusedButtonAsSpaceDoes)
{
    struct Case
    {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int page; // FCurrentAA after the key on ">"
    };
    const std::vector<Case> cases = {
        {"Return", Qt::Key_Return, Qt::NoModifier, 1},
        {"Enter of the keypad", Qt::Key_Enter, Qt::KeypadModifier, 1},
        {"Space", Qt::Key_Space, Qt::NoModifier, 1},
        {"Ctrl+Return is no press", Qt::Key_Return, Qt::ControlModifier, 0},
        {"another key", Qt::Key_A, Qt::NoModifier, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own directory and window, so every case starts on page 0 whatever the
        // last case did.
        TempDir fresh;
        fresh.Write("zubrik.txt", Library());
        TForm1 window(fresh.Dir());
        window.show();
        QApplication::setActiveWindow(&window);
        window.Button3->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(window.Button3->hasFocus());
        QTest::keyClick(window.Button3, c.key, c.modifiers);
        EXPECT_EQ(window.FCurrentAA, c.page);
    }
}

TEST_F(Habits, EnterOnClipBoardCopiesAndTheViewHidesItsSelection)
{
    Start();
    Type(1, "12");
    Type(2, "34");
    // Typing alone must not leave a visible selection, or the later zero count would prove
    // nothing.
    ASSERT_EQ(HighlightPixels(), 0);
    Focus(form->Button5);
    QTest::keyClick(form->Button5, Qt::Key_Return);
    // Field 1 goes after the first ">>" and field 2 after the second: "a>>12b" and ">>34".
    EXPECT_EQ(QApplication::clipboard()->text(), "a>>12b\r\n>>34\r\n");
    EXPECT_EQ(form->NoticePanel->text(), Utf8("ぴけら"));
    EXPECT_TRUE(form->Memo1->textCursor().hasSelection()) << "the copy selected the view";
    // The focus is on Button5, so the view is unfocused while its selection exists.
    EXPECT_EQ(HighlightPixels(), 0) << "an unfocused view shows no selection";
    Focus(form->Memo1);
    EXPECT_GT(HighlightPixels(), 0) << "with the focus the selection shows again";
}

TEST_F(Habits, RefusedCopyKeepsTheNumbersAndSaysSo)
{
    Start();
    Type(1, "12");
    Type(2, "34");
    {
        ScopedClipboardRefusal refused;
        QTest::mouseClick(form->Button5, Qt::LeftButton);
    }
    EXPECT_EQ(QApplication::clipboard()->text(), "before");
    EXPECT_EQ(form->NoticePanel->text(), Utf8("クリップボードにコピーできませんでした"));
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_EQ(form->FAnchorEdits[1]->text(), "12");
    EXPECT_EQ(form->FAnchorEdits[2]->text(), "34");
    EXPECT_EQ(ViewLines(), (std::vector<std::string>{"a>>12b", ">>34"}));

    // The next try, with the clipboard free again, copies the same numbers.
    QTest::mouseClick(form->Button5, Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), "a>>12b\r\n>>34\r\n");
    EXPECT_EQ(form->NoticePanel->text(), Utf8("ぴけら"));
    EXPECT_TRUE(form->FAnchorEdits[1]->text().isEmpty());
}

TEST_F(Habits, AnAAWithoutLinesLeavesTheClipboardAlone)
{
    Start();
    Type(1, "12");
    // Button3 steps to the next AA, here the empty AA 1, while the number typed for AA 0 stays in
    // field 1.
    QTest::mouseClick(form->Button3, Qt::LeftButton); // AA 1 has no lines
    ASSERT_EQ(form->FCurrentAA, 1);
    ASSERT_EQ(form->View().Count(), 0);
    // Rejects any box that opens; Seen stays false because an AA with no lines asks nothing.
    ModalAnswer answer([](QMessageBox *box) { box->reject(); });
    QTest::mouseClick(form->Button5, Qt::LeftButton);
    EXPECT_FALSE(answer.Seen());
    EXPECT_EQ(QApplication::clipboard()->text(), "before")
        << "nothing is set, not even an empty text";
    EXPECT_EQ(form->NoticePanel->text(), Utf8("ぴけら"));
    EXPECT_TRUE(form->Timer1->isActive());
    EXPECT_TRUE(form->FAnchorEdits[1]->text().isEmpty()) << "the hidden field is emptied too";
}

TEST_F(Habits, ALibraryThatCannotBeReadKeepsItsNotice)
{
    struct Case
    {
        const char *name;
        bool present;
        bool unreadable;
        const char *notice;
        bool timer; // whether the notice's timer clears it
    };
    const std::vector<Case> cases = {
        {"missing", false, false, "定義ファイル \"zubrik.txt\" が見つかりません", false},
        {"unreadable", true, true, "総AA数の取得に失敗しました", true},
        {"AA count 0", true, false, "定義ファイル \"zubrik.txt\" が見つかりません", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempDir fresh;
        if (c.present)
            fresh.Write("zubrik.txt", "A>>\r\nB\r\n");
        TForm1 window(fresh.Dir());
        {
            // The read failure covers only show, where the AA count is taken.
            std::unique_ptr<ScopedReadFailure> failure;
            if (c.unreadable)
                failure = std::make_unique<ScopedReadFailure>(0);
            window.show();
        }
        EXPECT_EQ(window.NoticePanel->text(), Utf8(c.notice));
        EXPECT_EQ(window.Timer1->isActive(), c.timer);
        // No anchor fields are made when no AA was read.
        EXPECT_EQ(window.FieldCount(), 0);
        if (c.timer) {
            window.Timer1Timer();
            EXPECT_TRUE(window.NoticePanel->text().isEmpty());
        }
    }
}

} // namespace

namespace {

// Whether `row` of `image`, from `left` to `right`, is drawn in a colour other than `bg`
// almost all the way (a frame's line).
bool LineAcross(const QImage &image, int row, int left, int right, QColor bg)
{
    // A row outside the image counts as no line, for example the row above a panel at y 0.
    if (row < 0 || row >= image.height())
        return false;
    int drawn = 0;
    for (int x = left; x <= right; ++x)
        drawn += image.pixelColor(x, row) != bg ? 1 : 0;
    // At least nine tenths of the pixels must differ from `bg`: 100 pixels need 90.
    return drawn * 10 >= (right - left + 1) * 9;
}

TEST_F(Habits, StatusBarPanelsAreDrawnWholeAtTheDesignedHeight)
{
    Start();
    // 318 high leaves the 18-pixel bar at y 300, as asserted next.
    form->resize(643, 318);
    ASSERT_EQ(form->StatusBar1->geometry(), QRect(0, 300, 643, 18));
    form->ShowNotice("notice");
    const QImage bar = form->StatusBar1->grab().toImage();
    const QImage whole = form->grab().toImage();
    whole.save(QString::fromUtf8(ZUBRIK_MAIN_SCREENSHOT));
    // The background is sampled at the middle of the bar's top row.
    const QColor bg = bar.pixelColor(bar.width() / 2, 0);
    for (QLabel *panel : {form->PositionPanel, form->NoticePanel}) {
        SCOPED_TRACE(panel == form->PositionPanel ? "position panel" : "notice panel");
        const QRect g = panel->geometry();
        EXPECT_GE(g.top(), 1) << "room for the frame's top line";
        EXPECT_LE(g.bottom(), bar.height() - 2) << "room for the frame's bottom line";
        // The panel's frame: one line around the panel, inside the bar.
        EXPECT_TRUE(LineAcross(bar, g.top() - 1, g.left(), g.right(), bg));
        EXPECT_TRUE(LineAcross(bar, g.bottom() + 1, g.left(), g.right(), bg));
    }
}

} // namespace

namespace {

// Where a box stands when it is answered: its outer frame and the screen's centre.
struct Placement
{
    QRect frame;
    bool framed = false;
};

void ExpectCentredByFrame(const Placement &p)
{
    ASSERT_TRUE(p.framed) << "the box has a frame to be centred by";
    const QSize screen = PrimaryScreenSize();
    // For a 1024-wide screen and a 400-wide frame the left edge must be (1024 − 400) / 2 = 312.
    EXPECT_EQ(p.frame.left(), (screen.width() - p.frame.width()) / 2);
    EXPECT_EQ(p.frame.top(), (screen.height() - p.frame.height()) / 2);
}

ModalAnswer RecordPlacement(Placement &p, std::function<void(QMessageBox *)> then)
{
    // `p` is captured by reference, so the Placement must outlive the ModalAnswer returned.
    return ModalAnswer([&p, then](QMessageBox *box) {
        p.frame = box->frameGeometry();
        // `framed` is true only when the outer frame differs from the inner geometry, that is,
        // when the box has decorations.
        p.framed = p.frame != box->geometry();
        then(box);
    });
}

TEST_F(Habits, WarningIsCentredByItsOuterFrame)
{
    Start();
    Placement placement;
    ModalAnswer answer = RecordPlacement(placement, [](QMessageBox *box) { box->reject(); });
    // Field 1 is empty, so the click raises the empty-anchor warning that is measured.
    QTest::mouseClick(form->Button5, Qt::LeftButton); // field 1 is empty
    ASSERT_TRUE(answer.Seen());
    ExpectCentredByFrame(placement);
}

TEST_F(Habits, FailedSaveBoxIsCentredByItsOuterFrame)
{
    Start();
    Placement placement;
    ModalAnswer answer =
        RecordPlacement(placement, [](QMessageBox *box) { box->buttons().front()->click(); });
    StandInBounds checker;
    form->SetCheckerBounds(&checker);
    {
        // The first write fails, so FormDestroy cannot save and shows its box, which is answered
        // with its first button.
        ScopedWriteFailure failure(1);
        form->FormDestroy();
    }
    ASSERT_TRUE(answer.Seen());
    ExpectCentredByFrame(placement);
}

} // namespace

namespace {

struct BoundsCase
{
    const char *name;
    const char *ini; // the "zubrik" section's four values
    QRect expected;  // left, top, width, height
};

TEST_F(Habits, BoundsAreBroughtIntoReachAtStartAndSavedAsTheyAre)
{
    const QRect screen(QPoint(0, 0), PrimaryScreenSize());
    const int w = screen.width(), h = screen.height();
    // Sizes are raised to at least 120 by 60 and lowered to the screen's size; a window wholly off
    // screen is pushed back to the nearest edge, and one partly on screen stays.
    const std::vector<BoundsCase> cases = {
        {"in range: applied exactly",
         "Height=301\r\nWidth=655\r\nTop=17\r\nLeft=30\r\n",
         {30, 17, 655, 301}},
        {"the smallest size itself",
         "Height=60\r\nWidth=120\r\nTop=0\r\nLeft=0\r\n",
         {0, 0, 120, 60}},
        {"zero and negative sizes",
         "Height=0\r\nWidth=-5\r\nTop=10\r\nLeft=20\r\n",
         {20, 10, 120, 60}},
        {"just too small", "Height=59\r\nWidth=119\r\nTop=10\r\nLeft=20\r\n", {20, 10, 120, 60}},
        {"larger than the desktop",
         "Height=100000\r\nWidth=100000\r\nTop=0\r\nLeft=0\r\n",
         {0, 0, w, h}},
        {"off to the right and above",
         "Height=300\r\nWidth=656\r\nTop=-5000\r\nLeft=9000\r\n",
         {w - 656, 0, 656, 300}},
        {"off to the left and below",
         "Height=300\r\nWidth=656\r\nTop=5000\r\nLeft=-2000\r\n",
         {0, h - 300, 656, 300}},
        {"partly off the screen: not moved",
         "Height=300\r\nWidth=656\r\nTop=10\r\nLeft=-600\r\n",
         {-600, 10, 656, 300}},
    };
    for (const BoundsCase &c : cases) {
        SCOPED_TRACE(c.name);
        TempDir fresh;
        fresh.Write("Zubrik.ini", std::string("[zubrik]\r\n") + c.ini + "StayOnTop=0\r\n");
        TForm1 window(fresh.Dir());
        window.show();
        // Read through the form's own Left, Top, Width and Height, which must agree with the
        // window system's frame geometry.
        const QRect reported(window.Left(), window.Top(), window.Width(), window.Height());
        EXPECT_EQ(reported, window.windowHandle()->frameGeometry()) << "as the window system says";
        // A negative left edge cannot be checked exactly, because the offscreen platform moves
        // such a window.
        if (c.expected.left() >= 0) {
            EXPECT_EQ(reported, c.expected);
        } else {
            // The offscreen platform shifts a window left of the screen by its frame.
            EXPECT_EQ(reported.size(), c.expected.size());
            EXPECT_LT(reported.left(), 0);
            EXPECT_EQ(reported.top(), c.expected.top());
        }
        // Bounds are set on the form before FormDestroy, which writes Zubrik.ini.
        StandInBounds checker;
        window.SetCheckerBounds(&checker);
        window.FormDestroy();
        const std::string ini = fresh.Read("Zubrik.ini");
        // The expected text is built from the reported bounds, not from the values read at start.
        const std::string saved = "[zubrik]\r\nHeight=" + std::to_string(reported.height()) +
                                  "\r\nWidth=" + std::to_string(reported.width()) +
                                  "\r\nTop=" + std::to_string(reported.top()) +
                                  "\r\nLeft=" + std::to_string(reported.left()) + "\r\n";
        // Only the front of the file is compared, so anything written after Left does not matter.
        EXPECT_EQ(ini.substr(0, saved.size()), saved);
    }
}

} // namespace
