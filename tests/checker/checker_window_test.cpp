/*
 * Drives the checker window TForm2 through Qt Test the way a user would, and checks its word list,
 * layout, keys, paste, clear, the judge's bold red marks, closing and painting. Each test builds a
 * Checker, which writes the search and settings files into a fresh temporary folder before the
 * form is built and ties the form's close-box signal to unticking checkBox2. Marks are read back
 * position by position through FormatAt, IsMarked and IsRegularBlack. Pixel tests grab the view
 * and compare it with a twin judged by JudgeMarkByMark or with a QTextEdit formatted by hand. Most
 * judge tests follow one order: tick rows, put text in, click Button3, then inspect formats and
 * selection.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "checker/Unit2.h"
#include "platform/text/codepage.h"
#include "platform/text/qtext.h"
#include "platform/desktop/screen.h"
#include "platform/desktop/stayontop.h"
#include "platform/controls/hideselection.h"
#include "platform/controls/windowfont.h"
#include "support/failureseams.h"
#include "support/markbymark.h"
#include "support/recordingnotifier.h"
#include "support/tempdir.h"
#include "support/unixsocket.h"

namespace {

// A checker window over its own directory, with the main window's box to untick.
struct Checker
{
    // The files are written before the form exists, because the word list and geometry are
    // expected right after construction; nullopt writes no file at all, which differs from an
    // empty string (the "no file" and "empty file" rows).
    explicit Checker(std::optional<std::string> searchFile = std::nullopt,
                     std::optional<std::string> settingsFile = std::nullopt)
    {
        if (searchFile)
            dir.Write("search.txt", *searchFile);
        if (settingsFile)
            dir.Write("Zubrik.ini", *settingsFile);
        // form is the last member, so it is built after dir, notices and checkBox2 and destroyed
        // before them; the connection uses checkBox2 as its context, so it ends when checkBox2
        // goes.
        form = std::make_unique<TForm2>(dir.Dir(), notices);
        // As the program joins the main window's box to it.
        QObject::connect(form.get(), &TForm2::HiddenByCloseBox, &checkBox2,
                         [this] { checkBox2.setChecked(false); });
    }

    // Reads the words through WordCount and Word in list order; in every word-list case index 0 is
    // the default word.
    std::vector<std::string> Words() const
    {
        std::vector<std::string> words;
        for (int i = 0; i < form->WordCount(); ++i)
            words.push_back(form->Word(i));
        return words;
    }

    // Ticks or unticks rows by index straight through SetChecked, with no click, so no key or
    // mouse handling is involved.
    void Tick(const std::vector<int> &items, bool on = true)
    {
        for (int i : items)
            form->CheckListBox1->SetChecked(i, on);
    }

    // What the user types or pastes into the view itself, Unicode as it is.
    void Type(const QString &text) { form->RichEdit1->insertPlainText(text); }

    // Goes through the real paste button: the clipboard is set first, then Button2 is clicked, so
    // the view gets whatever the window reads off the clipboard.
    void Paste(const QString &text)
    {
        QGuiApplication::clipboard()->setText(text);
        QTest::mouseClick(form->Button2, Qt::LeftButton);
    }

    QTextDocument &Document() const { return *form->RichEdit1->document(); }
    // characterCount includes the paragraph separator a QTextDocument keeps at its end, so one is
    // subtracted: "abc" counts 4 and Length gives 3, an empty view gives 0.
    int Length() const { return Document().characterCount() - 1; }

    TempDir dir;
    RecordingNotifier notices;
    QCheckBox checkBox2;
    std::unique_ptr<TForm2> form;
};

// The format the character at `position` is drawn in: the view's formats over the
// document's own.
QTextCharFormat FormatAt(const QTextDocument &document, int position)
{
    // Only a TRichEdit parent answers; for any other parent an empty format comes back, which
    // neither IsMarked nor IsRegularBlack accepts, so ExpectMarks fails such a position.
    const auto *view = dynamic_cast<const TRichEdit *>(document.parent());
    return view ? view->FormatAt(position) : QTextCharFormat();
}

bool IsSeparator(const QTextDocument &document, int position)
{
    // A line break in the view is one ParagraphSeparator character, so "a\r\nb" pasted is three
    // positions: a at 0, the separator at 1, b at 2.
    return document.characterAt(position) == QChar::ParagraphSeparator;
}

bool IsMarked(const QTextCharFormat &format)
{
    // The foreground has to be set on the format itself: without a ForegroundBrush property the
    // colour is never compared and the position is not marked.
    return format.fontWeight() == QFont::Bold && format.hasProperty(QTextFormat::ForegroundBrush) &&
           format.foreground().color() == QColor(255, 0, 0);
}

bool IsRegularBlack(const QTextCharFormat &format)
{
    // Also needs an explicit black brush, so text whose format sets no colour at all, such as text
    // put in by QTextEdit::paste, is not regular black.
    return format.fontWeight() == QFont::Normal && !format.fontItalic() &&
           !format.fontUnderline() && !format.fontStrikeOut() &&
           format.hasProperty(QTextFormat::ForegroundBrush) &&
           format.foreground().color() == QColor(0, 0, 0);
}

// Every position of the view is either one of `marked` in bold red, or regular black.
void ExpectMarks(const Checker &c, const std::set<int> &marked)
{
    // Runs to Length() - 1, so the document's own final separator is never looked at.
    for (int p = 0; p < c.Length(); ++p) {
        SCOPED_TRACE("position " + std::to_string(p));
        if (IsSeparator(c.Document(), p)) {
            // A separator can never carry a mark: listing one in marked fails here instead of
            // being skipped silently.
            EXPECT_EQ(marked.count(p), 0u);
            continue;
        }
        const QTextCharFormat format = FormatAt(c.Document(), p);
        if (marked.count(p))
            EXPECT_TRUE(IsMarked(format));
        else
            EXPECT_TRUE(IsRegularBlack(format));
    }
}

// Anchor first, then position: a pair such as (3, 4) is the one character at 3 selected with the
// cursor after it.
std::pair<int, int> Selection(const Checker &c)
{
    const QTextCursor cursor = c.form->RichEdit1->textCursor();
    return {cursor.anchor(), cursor.position()};
}

// --- the word list ---

struct WordListCase
{
    // Shown by SCOPED_TRACE; file nullopt means no search.txt is written at all.
    const char *name;
    std::optional<std::string> file;
    std::vector<std::string> extra; // after the default word
};

TEST(CheckerWordList, DefaultWordThenEveryLineOfTheSearchFile)
{
    // Word returns bytes, so the default word is converted with AnsiFromUtf8 to compare byte for
    // byte.
    const std::string pikera = AnsiFromUtf8("ぴけら");
    // A break ends a line instead of starting one, so "abc\n\ndef\n" gives three words, not four,
    // while "\r\n\r\n" gives two empty ones; CR, LF and CR LF all break; the explicit length 8
    // keeps the NUL inside the literal, and the words stop there.
    const std::vector<WordListCase> cases = {
        {"no file", std::nullopt, {}},
        {"empty file", "", {}},
        {"only CR LF breaks", "\r\n\r\n", {"", ""}},
        {"only LF breaks", "\n\n\n", {"", "", ""}},
        {"CR LF lines", "abc\r\n\r\ndef", {"abc", "", "def"}},
        {"LF lines", "abc\n\ndef\n", {"abc", "", "def"}},
        {"CR lines", "abc\r\rdef\r", {"abc", "", "def"}},
        {"spaces kept", " a \r\n", {" a "}},
        {"duplicates kept", pikera + "\r\n" + pikera, {pikera, pikera}},
        {"NUL ends the text", std::string("x\r\ny\0z\r\n", 8), {"x", "y"}},
        {"bytes kept as they are", "\x82\xA0\xFC\xFC\r\n", {"\x82\xA0\xFC\xFC"}},
    };
    for (const WordListCase &row : cases) {
        SCOPED_TRACE(row.name);
        Checker c(row.file);
        // Every row expects the default word first, then the row's lines in file order.
        std::vector<std::string> expected = {pikera};
        expected.insert(expected.end(), row.extra.begin(), row.extra.end());
        EXPECT_EQ(c.Words(), expected);
        // ASSERT, not EXPECT, because the loop below indexes expected by the list's rows.
        ASSERT_EQ(c.form->CheckListBox1->count(), static_cast<int>(expected.size()));
        for (int i = 0; i < c.form->CheckListBox1->count(); ++i) {
            const QModelIndex item = c.form->CheckListBox1->model()->index(i, 0);
            EXPECT_EQ(c.form->CheckListBox1->Text(i), ToQString(expected[static_cast<size_t>(i)]));
            // Each row starts unticked in both the model's CheckStateRole and IsChecked, and stays
            // user-checkable.
            EXPECT_EQ(item.data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
            EXPECT_FALSE(c.form->CheckListBox1->IsChecked(i));
            EXPECT_TRUE(item.flags().testFlag(Qt::ItemIsUserCheckable));
        }
        // An absent or readable file gives no notice, and nothing starts ticked.
        EXPECT_TRUE(c.notices.notices.empty());
        EXPECT_TRUE(c.form->TickedWords().empty());
    }
}

TEST(CheckerWordList, UnreadableSearchFileGivesTheNoticeAndTheDefaultWordAlone)
{
    const std::string failed = AnsiFromUtf8("検索ワード設定ファイルの読み出しに失敗しました");
    {
        SCOPED_TRACE("a socket where the file should be");
        TempDir dir;
        // A bound socket occupies the file's path but is no regular file, so reading it fails
        // while the path exists.
        BoundSocket socket(dir.File("search.txt"));
        RecordingNotifier notices;
        TForm2 form(dir.Dir(), notices);
        EXPECT_EQ(notices.notices, std::vector<std::string>{failed});
        ASSERT_EQ(form.WordCount(), 1);
        EXPECT_EQ(form.Word(0), AnsiFromUtf8("ぴけら"));
    }
    {
        SCOPED_TRACE("reading stops half way");
        TempDir dir;
        dir.Write("search.txt", "abc\r\ndef\r\n");
        RecordingNotifier notices;
        // Kept alive across the form's construction, so the read breaks off part way; even the
        // lines read before the break are dropped and only the default word stays.
        ScopedReadFailure failure(4);
        TForm2 form(dir.Dir(), notices);
        EXPECT_EQ(notices.notices, std::vector<std::string>{failed});
        EXPECT_EQ(form.WordCount(), 1);
    }
}

TEST(CheckerWordList, TickedWordsInListOrder)
{
    // Rows are 0 the default word, 1 "b", 2 "c"; ticking 2 before 0 still gives TickedWords in
    // list order.
    Checker c("b\r\nc\r\n");
    c.Tick({2, 0});
    EXPECT_EQ(c.form->TickedWords(), (std::vector<std::string>{AnsiFromUtf8("ぴけら"), "c"}));
    c.Tick({0}, false);
    EXPECT_EQ(c.form->TickedWords(), std::vector<std::string>{"c"});
}

// A long list is only drawn where it is seen: ticks on rows never drawn, made with the
// keys and the mouse as a user makes them, reach the judge, and the labels drawn after a
// scroll are the words' own.
TEST(CheckerWordList, TicksOnRowsNeverDrawnBeforeReachTheJudge)
{
    // Lines w1 to w1999 become rows 1 to 1999, so row n holds "w" followed by n, and Z is row 2000
    // of 2001.
    std::string file;
    for (int i = 1; i < 2000; ++i)
        file += "w" + std::to_string(i) + "\r\n";
    file += "Z\r\n"; // row 2000, the last
    Checker c(file);
    c.form->show();
    // 409 by 233 is the designed client size of the geometry test, so only the first rows fit.
    c.form->resize(409, 233);
    TCheckListBox *list = c.form->CheckListBox1;
    ASSERT_EQ(list->count(), 2001);
    // An empty rect means not laid out yet, one outside the viewport means not in sight; either
    // way the last row has not been drawn.
    EXPECT_TRUE(list->ItemRect(2000).isEmpty() ||
                !list->viewport()->rect().intersects(list->ItemRect(2000)))
        << "the last row starts out of sight";

    list->setFocus();
    QTest::keyClick(list, Qt::Key_Home); // the first key gives the list its current row
    EXPECT_EQ(list->currentIndex().row(), 0);
    QTest::keyClick(list, Qt::Key_End);
    ASSERT_EQ(list->currentIndex().row(), 2000);
    // Space ticks the current row, as a user's key press would.
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_TRUE(list->IsChecked(2000));
    EXPECT_TRUE(list->viewport()->rect().contains(list->ItemRect(2000).center()))
        << "End scrolls the last row into view";
    EXPECT_EQ(list->Text(2000), Utf8("Z"));

    // Page Up from the end, then a click on the tick box of the row that lands on top.
    QTest::keyClick(list, Qt::Key_PageUp);
    // The row under the viewport's top-left corner after Page Up; the asserts pin it between 1901
    // and 1999.
    const int row = list->indexAt(QPoint(5, 1)).row();
    ASSERT_GT(row, 1900);
    ASSERT_LT(row, 2000);
    const QRect r = list->ItemRect(row);
    // x is half the row height plus 2 from the item's left, inside the tick box at the row's left
    // end: 8 pixels in for a 12-pixel row.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(r.left() + r.height() / 2 + 2, r.center().y()));
    EXPECT_TRUE(list->IsChecked(row));
    EXPECT_EQ(list->Text(row), Utf8(("w" + std::to_string(row)).c_str()));

    // Home goes back to the first row, which was never ticked.
    QTest::keyClick(list, Qt::Key_Home);
    EXPECT_EQ(list->currentIndex().row(), 0);
    EXPECT_FALSE(list->IsChecked(0));
    // Only the row ticked by key and the row ticked by mouse; row 0, the default word, was never
    // ticked.
    EXPECT_EQ(c.form->TickedWords(), (std::vector<std::string>{"w" + std::to_string(row), "Z"}));

    // In "aZw9": a at 0 is in no ticked word, Z at 1 matches row 2000, w at 2 matches the clicked
    // row's word, and 9 at 3 is marked only if that row's number has a 9.
    c.Paste(Utf8("aZw9"));
    QTest::mouseClick(c.form->Button3, Qt::LeftButton);
    std::set<int> expected = {1, 2};
    // Any row from 1901 to 1999 has 9 as its second digit, so 3 is inserted; the loop keeps the
    // expectation right for whatever row the asserts allow.
    for (char ch : std::to_string(row))
        if (ch == '9')
            expected.insert(3);
    ExpectMarks(c, expected);

    // The list's scroll bar reaches the end: every row has its place.
    QScrollBar *bar = list->verticalScrollBar();
    // With the bar at its maximum row 2000 must be in view, so the scroll range covers all 2001
    // rows.
    bar->setValue(bar->maximum());
    EXPECT_TRUE(list->viewport()->rect().contains(list->ItemRect(2000).center()));
}

// The list's model answers a row's index itself, without asking its base class: a row of
// the list, and nothing outside it.
TEST(CheckerWordList, ModelIndexesOnlyItsRows)
{
    // Three rows: 0 the default word, 1 "b", 2 "c".
    Checker c("b\r\nc\r\n"); // rows 0 to 2
    const QAbstractItemModel *model = c.form->CheckListBox1->model();
    const QModelIndex row1 = model->index(1, 0);
    struct Row
    {
        const char *name;
        int row;
        int column;
        bool underRow1;
        bool valid;
    };
    // Row 3 is one past the end, -1 before the start, column 1 beyond the only column, and
    // anything under row 1 a child the flat list lacks: each must be invalid from both index and
    // hasIndex.
    const std::vector<Row> rows = {
        {"first row", 0, 0, false, true},          {"last row", 2, 0, false, true},
        {"past the last row", 3, 0, false, false}, {"negative row", -1, 0, false, false},
        {"second column", 0, 1, false, false},     {"under a row", 0, 0, true, false},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        const QModelIndex at = model->index(r.row, r.column, r.underRow1 ? row1 : QModelIndex());
        EXPECT_EQ(at.isValid(), r.valid);
        EXPECT_EQ(model->hasIndex(r.row, r.column, r.underRow1 ? row1 : QModelIndex()), r.valid);
        if (r.valid) {
            EXPECT_EQ(at.row(), r.row);
            EXPECT_EQ(at.model(), model);
            // A valid index must belong to this model and show the same text as the list's Text.
            EXPECT_EQ(model->data(at, Qt::DisplayRole).toString(),
                      c.form->CheckListBox1->Text(r.row));
        }
    }
}

// --- the window as designed ---

TEST(CheckerWindow, DesignedControlsCaptionAndFont)
{
    Checker c;
    TForm2 &f = *c.form;
    // A new form stays hidden until shown.
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.windowTitle(), Utf8("ぴけらチェッカー"));
    EXPECT_EQ(f.font(), WindowFont());
    // The window font is 12 pixels high, and a list item is as high as that (the last check).
    EXPECT_EQ(f.font().pixelSize(), 12);
    EXPECT_EQ(f.Button1->text(), Utf8("クリア"));
    EXPECT_EQ(f.Button2->text(), Utf8("貼り付け"));
    EXPECT_EQ(f.Button3->text(), Utf8("判定"));
    EXPECT_TRUE(f.RichEdit1->toPlainText().isEmpty());
    EXPECT_FALSE(f.RichEdit1->isReadOnly());
    EXPECT_EQ(f.RichEdit1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(f.RichEdit1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_TRUE(f.StatusBar1->currentMessage().isEmpty());
    // The status bar carries neither a message nor any QLabel child.
    EXPECT_TRUE(f.StatusBar1->findChildren<QLabel *>().isEmpty());
    EXPECT_EQ(f.CheckListBox1->ItemRect(0).height(), 12);
}

TEST(CheckerWindow, DesignedPlacesAndEdgesOnResize)
{
    Checker c;
    TForm2 &f = *c.form;
    f.show();
    struct Row
    {
        const char *name;
        QWidget *control;
        QRect designed;
        QRect grown; // client 100 wider and 100 higher
    };
    // Growing the client by 100 each way: the list keeps its width and grows in height, the text
    // view grows both ways, the buttons move 100 right and 100 down, and the status bar moves down
    // and widens.
    const std::vector<Row> rows = {
        {"CheckListBox1", f.CheckListBox1, {2, 0, 121, 185}, {2, 0, 121, 285}},
        {"RichEdit1", f.RichEdit1, {127, 0, 279, 185}, {127, 0, 379, 285}},
        {"Button1", f.Button1, {176, 188, 75, 25}, {276, 288, 75, 25}},
        {"Button2", f.Button2, {254, 188, 75, 25}, {354, 288, 75, 25}},
        {"Button3", f.Button3, {332, 188, 75, 25}, {432, 288, 75, 25}},
        {"StatusBar1", f.StatusBar1, {0, 216, 409, 17}, {0, 316, 509, 17}},
    };
    // resize sets the client size; at 409 by 233 every control sits at its designed rect.
    f.resize(409, 233);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.control->geometry(), row.designed);
    }
    f.resize(509, 333);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.control->geometry(), row.grown);
    }
}

TEST(CheckerWindow, TabOrderListButtonsThenText)
{
    Checker c;
    TForm2 &f = *c.form;
    const std::vector<QWidget *> ours = {f.CheckListBox1, f.Button1, f.Button2, f.Button3,
                                         f.RichEdit1};
    std::vector<QWidget *> order;
    // The walk starts at the list and follows nextInFocusChain, keeping only the five controls,
    // until it comes back to the list; the cap of 10 ends it should the five ever repeat.
    QWidget *w = f.CheckListBox1;
    do {
        if (std::find(ours.begin(), ours.end(), w) != ours.end())
            order.push_back(w);
        w = w->nextInFocusChain();
    } while (w != f.CheckListBox1 && order.size() < 10);
    // Exactly the five, each once: the list, the three buttons, then the text view.
    EXPECT_EQ(order, ours);
}

// Keys as the user presses them in the shown window.
struct KeyCase
{
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

TEST(CheckerWindow, TabAndShiftTabMoveOnFromTheTextView)
{
    for (const KeyCase &k :
         std::vector<KeyCase>{{"Tab", Qt::Key_Tab, Qt::NoModifier},
                              {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier}}) {
        SCOPED_TRACE(k.name);
        Checker c;
        c.form->show();
        // Without an active window setFocus would not reach the view and the ASSERT below would
        // fail.
        QApplication::setActiveWindow(c.form.get());
        c.Paste(Utf8("ぴけら"));
        c.form->RichEdit1->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(c.form->RichEdit1->hasFocus());
        // The key goes to the view itself; focus must then leave it, and the text must stay as
        // pasted, so no tab character was inserted.
        QTest::keyClick(c.form->RichEdit1, k.key, k.modifiers);
        EXPECT_FALSE(c.form->RichEdit1->hasFocus());
        EXPECT_EQ(c.form->RichEdit1->toPlainText(), Utf8("ぴけら")) << "no tab typed into the text";
    }
}

TEST(CheckerWindow, EnterPressesAFocusedButtonAsSpaceDoes)
{
    // Keypad Enter carries KeypadModifier, as a real keypad sends it.
    for (const KeyCase &k : std::vector<KeyCase>{{"Return", Qt::Key_Return, Qt::NoModifier},
                                                 {"Enter", Qt::Key_Enter, Qt::KeypadModifier},
                                                 {"Space", Qt::Key_Space, Qt::NoModifier}}) {
        SCOPED_TRACE(k.name);
        Checker c;
        c.form->show();
        QApplication::setActiveWindow(c.form.get());
        c.Paste(Utf8("ぴけら"));
        // Button1 is the clear button, so any of the three keys pressing it must empty the view.
        c.form->Button1->setFocus(Qt::TabFocusReason); // "クリア"
        ASSERT_TRUE(c.form->Button1->hasFocus());
        QTest::keyClick(c.form->Button1, k.key, k.modifiers);
        EXPECT_TRUE(c.form->RichEdit1->toPlainText().isEmpty());
    }
}

// Share of the pixels from `from` to `to` (inclusive) along a row or a column that are
// drawn, that is not in the background colour `bg`.
double Drawn(const QImage &image, QPoint from, QPoint to, QColor bg)
{
    // Each coordinate of the step is the sign of the difference, (1, 0) along a row rightwards,
    // (0, -1) up a column; from and to must share a row, column or diagonal, or p never meets to.
    const QPoint step((to.x() > from.x()) - (to.x() < from.x()),
                      (to.y() > from.y()) - (to.y() < from.y()));
    int drawn = 0, all = 0;
    // from equal to to counts one pixel; from (2, 5) to (6, 5) counts five, and four of them drawn
    // give 0.8.
    for (QPoint p = from;; p += step) {
        ++all;
        drawn += image.pixelColor(p) != bg ? 1 : 0;
        if (p == to)
            break;
    }
    return double(drawn) / all;
}

TEST(CheckerWindow, TickBoxesAreDrawnWholeInsideTheirItems)
{
    Checker c("abc\r\n");
    c.form->show();
    c.form->resize(409, 233);
    c.Tick({0});
    // The whole window is saved to the path ZUBRIK_TICKBOX_SCREENSHOT names; the save must
    // succeed.
    EXPECT_TRUE(c.form->grab().toImage().save(QString::fromUtf8(ZUBRIK_TICKBOX_SCREENSHOT)));
    // Only the list's viewport is grabbed, so item rects are already in the image's coordinates.
    const QImage image = c.form->CheckListBox1->viewport()->grab().toImage();
    for (int item : {0, 1}) {
        SCOPED_TRACE(item == 0 ? "ticked" : "unticked");
        const QRect r = c.form->CheckListBox1->ItemRect(item);
        ASSERT_EQ(r.height(), 12);
        // The background is sampled one pixel in from the item's right end on its top row, away
        // from the box and the short word.
        const QColor bg = image.pixelColor(r.right() - 1, r.top());
        // The box: what is drawn at the item's left end, before its text begins.
        QRect box;
        // For a 12-pixel item the scan covers x from left to left + 14 over all 12 rows; the union
        // of every non-background pixel is the box's bounding rect.
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.left() + r.height() + 2; ++x)
                if (image.pixelColor(x, y) != bg)
                    box |= QRect(x, y, 1, 1);
        ASSERT_FALSE(box.isEmpty());
        // A box cut at its top or bottom would come out wider than high.
        EXPECT_EQ(box.width(), box.height()) << "a square, not cut off at the top or bottom";
        EXPECT_GE(box.height(), 8);
        // Its four edges, each drawn along its whole length.
        EXPECT_GE(Drawn(image, box.topLeft(), box.topRight(), bg), 0.8) << "top edge";
        EXPECT_GE(Drawn(image, box.bottomLeft(), box.bottomRight(), bg), 0.8) << "bottom edge";
        EXPECT_GE(Drawn(image, box.topLeft(), box.bottomLeft(), bg), 0.8) << "left edge";
        EXPECT_GE(Drawn(image, box.topRight(), box.bottomRight(), bg), 0.8) << "right edge";
    }
    // A click on the smaller box still ticks it.
    const QRect r = c.form->CheckListBox1->ItemRect(1);
    // The same spot as in the long-list test, half the height plus 2 from the left, on the
    // unticked row 1.
    QTest::mouseClick(c.form->CheckListBox1->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(r.left() + r.height() / 2 + 2, r.center().y()));
    EXPECT_EQ(c.form->CheckListBox1->IsChecked(1), true);
}

TEST(CheckerWindow, NeverStaysOnTop)
{
    Checker c;
    c.form->show();
    // Checked both on the window's flags and through IsStayOnTop.
    EXPECT_FALSE(c.form->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(IsStayOnTop(c.form.get()));
}

TEST(CheckerWindow, GeometryFromTheSettingsFile)
{
    {
        SCOPED_TRACE("pikera section");
        // Height, Width, Top and Left of the pikera section are taken as written.
        Checker c(std::nullopt, "[pikera]\r\nHeight=300\r\nWidth=500\r\nTop=10\r\nLeft=20\r\n");
        EXPECT_EQ(c.form->Height(), 300);
        EXPECT_EQ(c.form->Width(), 500);
        EXPECT_EQ(c.form->Top(), 10);
        EXPECT_EQ(c.form->Left(), 20);
    }
    {
        SCOPED_TRACE("no settings file: centred");
        Checker c;
        // With no file a 417 by 260 window is centred: on a 1920 by 1080 screen Top is 540 - 130 =
        // 410 and Left 960 - 208 = 752, integer division throughout.
        const QSize screen = PrimaryScreenSize();
        EXPECT_EQ(c.form->Height(), 260);
        EXPECT_EQ(c.form->Width(), 417);
        EXPECT_EQ(c.form->Top(), screen.height() / 2 - 260 / 2);
        EXPECT_EQ(c.form->Left(), screen.width() / 2 - 417 / 2);
    }
}

// --- paste and clear ---

TEST(CheckerPaste, ClipboardTextShownRegularBlack)
{
    struct Row
    {
        const char *name;
        QString clipboard;
        std::string bytes; // what the view then reads
    };
    // Japanese text comes back as AnsiFromUtf8 bytes, lone LF and CR come back as CR LF, the text
    // ends at the first NUL, and an empty clipboard leaves the view empty.
    const std::vector<Row> rows = {
        {"Japanese and ASCII", Utf8("ぴけら abc"), AnsiFromUtf8("ぴけら abc")},
        {"CR LF breaks", Utf8("a\r\nア\r\n"), AnsiFromUtf8("a\r\nア\r\n")},
        {"LF and CR breaks read as CR LF", Utf8("a\nb\rc"), "a\r\nb\r\nc"},
        {"up to the first NUL", Utf8("ab") + QChar(0) + Utf8("cd"), "ab"},
        {"empty clipboard empties the view", QString(), ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Checker c;
        // The view starts with other text, so every row also checks that a paste replaces it.
        c.form->View().ReplaceViewText(AnsiString("old text"));
        c.Paste(row.clipboard);
        EXPECT_EQ(c.form->View().ReadViewText(), row.bytes);
        // Whatever was there before, every pasted character is regular black.
        ExpectMarks(c, {});
    }
}

TEST(CheckerPaste, SameTextStaysAndLosesItsMarks)
{
    Checker c;
    // Row 0 is the default word; in "ぴxけ" the judge marks ぴ at 0 and け at 2 but not x at 1.
    c.Tick({0});
    c.Paste(Utf8("ぴxけ"));
    QTest::mouseClick(c.form->Button3, Qt::LeftButton);
    ExpectMarks(c, {0, 2});
    // The text is unchanged, yet the paste resets the formats all the same.
    c.Paste(Utf8("ぴxけ"));
    ExpectMarks(c, {});
    EXPECT_EQ(Selection(c), std::make_pair(0, 3)); // still the select-all of the reset
}

TEST(CheckerPaste, PastingIntoTheViewTakesPlainTextOnly)
{
    Checker c;
    // setMimeData takes ownership of mime, so it is not deleted here.
    auto *mime = new QMimeData;
    mime->setHtml(Utf8("<b style=\"color:#0000ff\">x</b>"));
    mime->setText(Utf8("x"));
    QGuiApplication::clipboard()->setMimeData(mime);
    // QTextEdit::paste on the view, not Button2: with HTML and plain text both offered, only the
    // plain x arrives, with neither the bold nor any foreground set.
    c.form->RichEdit1->paste();
    EXPECT_EQ(c.form->View().ReadViewText(), "x");
    EXPECT_NE(FormatAt(c.Document(), 0).fontWeight(), QFont::Bold);
    EXPECT_FALSE(FormatAt(c.Document(), 0).hasProperty(QTextFormat::ForegroundBrush));
}

TEST(CheckerClear, EmptiesTheViewAndKeepsTheTicks)
{
    Checker c;
    c.Tick({0});
    c.Paste(Utf8("ぴけら"));
    QTest::mouseClick(c.form->Button3, Qt::LeftButton);
    // Clearing after the judge has marked; the tick on row 0 must survive it.
    QTest::mouseClick(c.form->Button1, Qt::LeftButton);
    EXPECT_EQ(c.form->View().ReadViewText(), "");
    EXPECT_EQ(c.form->CheckListBox1->IsChecked(0), true);
    // Judging an empty view marks nothing and leaves it empty.
    QTest::mouseClick(c.form->Button3, Qt::LeftButton); // nothing left to mark
    EXPECT_EQ(c.Length(), 0);
}

// --- the judge ---

struct JudgeCase
{
    const char *name;
    // Its lines become rows 1 onwards; row 0 is always the default word.
    std::string searchFile;
    std::vector<int> ticks;
    QString text;
    bool typed;           // into the view itself, not through the paste button
    std::set<int> marked; // view positions in bold red
    std::optional<std::pair<int, int>> selection; // anchor, position; none: the whole text
};

TEST(CheckerJudge, MarksTheCharactersOfTheTickedWords)
{
    // Positions count UTF-16 units with each line break as one, so in "ぴ\r\nけ\nら" the marks are 0,
    // 2 and 4, and an emoji takes two, putting け of "ぴ😀け" at 3; the selection is the last match of
    // the last ticked word's last character, (6, 7) for the final c of "ABC abc xyz" and (0, 1)
    // for the a of "ba" in "ab".
    const std::vector<JudgeCase> cases = {
        {"letters either case",
         "abc\r\n",
         {1},
         Utf8("ABC abc xyz"),
         false,
         {0, 1, 2, 4, 5, 6},
         std::make_pair(6, 7)},
        {"default word, not its neighbours",
         "",
         {0},
         Utf8("ぱぴけらピ"),
         false,
         {1, 2, 3},
         std::make_pair(3, 4)},
        {"after line breaks",
         "",
         {0},
         Utf8("ぴ\r\nけ\nら"),
         false,
         {0, 2, 4},
         std::make_pair(4, 5)},
        {"typed emoji neither marked nor shifting",
         "",
         {0},
         Utf8("ぴ😀け"),
         true,
         {0, 3},
         std::make_pair(3, 4)},
        {"typed unencodable BMP character", "", {0}, Utf8("한ら"), true, {1}, std::make_pair(1, 2)},
        {"question mark word skips typed emoji",
         "?\r\n",
         {1},
         Utf8("a😀?"),
         true,
         {3},
         std::make_pair(3, 4)},
        {"substitute bytes match no typed emoji",
         "\xFC\xFC\r\n",
         {1},
         Utf8("😀한x"),
         true,
         {},
         std::nullopt},
        {"substitute bytes match no pasted emoji",
         "\xFC\xFC\r\n",
         {1},
         Utf8("😀x😀"),
         false,
         {},
         std::nullopt},
        {"pasted emoji stays and shifts no mark",
         "",
         {0},
         Utf8("😀ぴ😀ら"),
         false,
         {2, 5},
         std::make_pair(5, 6)},
        {"full-width a marks both cases",
         "\x82\x81\r\n",
         {1},
         Utf8("aAａＡ"),
         false,
         {2, 3},
         std::make_pair(3, 4)},
        {"trail byte equal to A", "a\r\n", {1}, Utf8("アA"), false, {1}, std::make_pair(1, 2)},
        {"shared characters: last match of the last character",
         "ab\r\nba\r\n",
         {1, 2},
         Utf8("ab"),
         false,
         {0, 1},
         std::make_pair(0, 1)},
        {"no tick", "", {}, Utf8("ぴけら"), false, {}, std::nullopt},
        {"empty word", "\r\n", {1}, Utf8("ぴけら"), false, {}, std::nullopt},
        {"empty text", "", {0}, QString(), false, {}, std::nullopt},
    };
    // Each case ticks its rows, types or pastes its text, clicks Button3, then checks every
    // position and the selection.
    for (const JudgeCase &row : cases) {
        SCOPED_TRACE(row.name);
        Checker c(row.searchFile);
        c.Tick(row.ticks);
        if (row.typed)
            c.Type(row.text);
        else
            c.Paste(row.text);
        QTest::mouseClick(c.form->Button3, Qt::LeftButton);
        ExpectMarks(c, row.marked);
        // value_or is evaluated after the judge, so nullopt stands for the whole judged text, (0,
        // Length()).
        EXPECT_EQ(Selection(c), row.selection.value_or(std::make_pair(0, c.Length())));
    }
}

TEST(CheckerJudge, SecondRunShowsOnlyItsOwnMarks)
{
    // Rows are 0 the default word and 1 "x"; the text "ぴxけx" goes in before any tick.
    Checker c("x\r\n");
    c.Paste(Utf8("ぴxけx"));
    c.Tick({0});
    // The first judge, default word only, marks ぴ at 0 and け at 2.
    QTest::mouseClick(c.form->Button3, Qt::LeftButton);
    ExpectMarks(c, {0, 2});
    c.Tick({0}, false);
    c.Tick({1});
    // The second judge, only "x" ticked, marks 1 and 3 and none of the first run's marks remain;
    // the last x is selected.
    QTest::mouseClick(c.form->Button3, Qt::LeftButton);
    ExpectMarks(c, {1, 3});
    EXPECT_EQ(Selection(c), std::make_pair(3, 4));
}

// The marks stay on their characters while the text around them is typed, deleted and
// undone, and typed text takes the look of the character before it.
TEST(CheckerJudge, MarksMoveWithTheTextAsItIsEdited)
{
    Checker c;
    c.form->show();
    c.Tick({0});
    // Positions are a 0, ぴ 1, b 2, separator 3, け 4, x 5, so the judge marks 1 and 4.
    c.Paste(Utf8("aぴb\r\nけx"));
    QTest::mouseClick(c.form->Button3, Qt::LeftButton);
    ExpectMarks(c, {1, 4});
    c.form->RichEdit1->setFocus();
    QTextCursor cursor = c.form->RichEdit1->textCursor();
    cursor.setPosition(0);
    c.form->RichEdit1->setTextCursor(cursor);
    // Two letters typed at 0 push every mark two places on, to 3 and 6.
    QTest::keyClicks(c.form->RichEdit1, QStringLiteral("zz"));
    ExpectMarks(c, {3, 6});
    cursor.setPosition(4); // after the ぴ: typed text is marked as it is
    c.form->RichEdit1->setTextCursor(cursor);
    // q goes in at 4, just after the marked ぴ at 3, and takes its bold red, while け moves to 7.
    QTest::keyClicks(c.form->RichEdit1, QStringLiteral("q"));
    ExpectMarks(c, {3, 4, 7});
    QTest::keyClick(c.form->RichEdit1, Qt::Key_Return); // a new line before "b"
    // The new separator at 5 moves b to 6 and け to 8; the marks at 3 and 4 stay.
    ExpectMarks(c, {3, 4, 8});
    // The two Backspaces remove the separator and then q, bringing the marks back to 3 and 6.
    QTest::keyClick(c.form->RichEdit1, Qt::Key_Backspace);
    QTest::keyClick(c.form->RichEdit1, Qt::Key_Backspace);
    ExpectMarks(c, {3, 6});
    // Undone back to the pasted text: the judge kept no step of its own.
    for (int i = 0; i < 20 && c.Document().isUndoAvailable(); ++i)
        c.form->RichEdit1->undo();
    // toPlainText shows the paragraph separator as a single "\n", though CR LF was pasted.
    EXPECT_EQ(c.form->RichEdit1->toPlainText(), Utf8("aぴb\nけx"));
    ExpectMarks(c, {1, 4});
    c.form->RichEdit1->moveCursor(QTextCursor::End);
    // Typed after the unmarked x at 5, so the new ぴ at 6 is regular until the next judge marks it.
    c.Type(Utf8("ぴ"));
    QTest::mouseClick(c.form->Button3, Qt::LeftButton);
    ExpectMarks(c, {1, 4, 6});
    // Pasting new text removes every mark.
    c.Paste(Utf8("ぴ"));
    ExpectMarks(c, {});
}

// An input method composing in a marked line, then giving up: the marks show again.
TEST(CheckerJudge, MarksShowAgainAfterAnInputMethodComposed)
{
    Checker c;
    c.form->show();
    QApplication::setActiveWindow(c.form.get());
    c.Tick({0});
    c.Paste(Utf8("ぴけら abc"));
    QTest::mouseClick(c.form->Button3, Qt::LeftButton);
    c.form->RichEdit1->setFocus();
    c.form->RichEdit1->moveCursor(QTextCursor::End);
    // Counts strongly red pixels, red above 200 with green and blue below 60, in the view's
    // viewport: how much marked text is actually drawn.
    const auto redPixels = [&c] {
        const QImage image = c.form->RichEdit1->viewport()->grab().toImage();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor px = image.pixelColor(x, y);
                n += px.red() > 200 && px.green() < 60 && px.blue() < 60 ? 1 : 0;
            }
        return n;
    };
    const int marked = redPixels();
    ASSERT_GT(marked, 0);
    // A preedit "か" with no attributes, then an empty event, which ends composing and commits
    // nothing.
    QInputMethodEvent composing(Utf8("か"), {});
    QApplication::sendEvent(c.form->RichEdit1, &composing);
    QInputMethodEvent cancelled;
    QApplication::sendEvent(c.form->RichEdit1, &cancelled);
    EXPECT_EQ(c.form->RichEdit1->toPlainText(), Utf8("ぴけら abc"));
    // The same red count as before composing shows the marks are drawn again, not just kept in the
    // formats.
    EXPECT_EQ(redPixels(), marked);
    ExpectMarks(c, {0, 1, 2});
    // A committed text comes regular after the unmarked "c", the marks where they were.
    QInputMethodEvent committed;
    // Committed at the end after c, which is unmarked because "abc" is not ticked, so かな comes in
    // regular.
    committed.setCommitString(Utf8("かな"));
    QApplication::sendEvent(c.form->RichEdit1, &committed);
    EXPECT_EQ(c.form->RichEdit1->toPlainText(), Utf8("ぴけら abcかな"));
    ExpectMarks(c, {0, 1, 2});
    EXPECT_EQ(redPixels(), marked);
}

TEST(CheckerJudge, LastMarkScrolledIntoView)
{
    Checker c;
    c.form->show();
    QString text;
    // 300 lines put the final ぴ far below the first screen, and scrolling to 0 before the judge
    // makes the later scroll check meaningful.
    for (int i = 0; i < 300; ++i)
        text += Utf8("abcdef\r\n");
    text += Utf8("ぴ");
    c.Paste(text);
    c.Tick({0});
    c.form->RichEdit1->verticalScrollBar()->setValue(0);
    QTest::mouseClick(c.form->Button3, Qt::LeftButton);
    const QRect caret = c.form->RichEdit1->cursorRect();
    // The caret sits on the selected last mark, so its centre inside the viewport shows the view
    // scrolled there.
    EXPECT_TRUE(c.form->RichEdit1->viewport()->rect().contains(caret.center()));
    EXPECT_GT(c.form->RichEdit1->verticalScrollBar()->value(), 0);
}

// The fast judge against the operations applied one mark at a time, on random texts: the
// same formats, the same selection and the same scroll positions. Long texts scroll both
// ways, so every mark's scroll counts, not only the last one's.
TEST(CheckerJudge, EqualsApplyingEveryMarkAsFourOperations)
{
    // Fifteen pieces: kana, ASCII letters of both cases, an emoji, a Hangul syllable, both line
    // breaks, a space, half-width and full-width forms and a question mark.
    const std::vector<QString> pieces = {Utf8("ぴ"),   Utf8("け"), Utf8("ら"), Utf8("ア"),
                                         Utf8("a"),    Utf8("B"),  Utf8("😀"),  Utf8("한"),
                                         Utf8("\r\n"), Utf8("\n"), Utf8(" "),  Utf8("ｱ"),
                                         Utf8("ａ"),   Utf8("Ａ"), Utf8("?")};
    struct Shape
    {
        const char *name;
        int runs;
        int maxPieces;
        int lines; // 0: the pieces alone; else this many lines of up to maxPieces pieces
    };
    // Short texts are 40 runs of one line of 0 to 29 pieces; long texts are 12 runs of 80 lines of
    // 0 to 59 pieces, each line ended by CR LF.
    const std::vector<Shape> shapes = {{"short texts", 40, 30, 0}, {"long texts", 12, 60, 80}};
    // A fixed seed repeats every run; texts and ticks draw from the one generator in turn, so any
    // change to the order of draws changes every later text.
    std::mt19937 rng(932);
    for (const Shape &shape : shapes) {
        SCOPED_TRACE(shape.name);
        for (int run = 0; run < shape.runs; ++run) {
            SCOPED_TRACE("run " + std::to_string(run));
            QString text;
            // Every third long text ticks "ａあ" alone, with its あ once near the top: the
            // walk goes down through the many ａ and Ａ, then scrolls back up to the あ.
            const bool backUp = shape.lines != 0 && run % 3 == 0;
            if (backUp)
                text += Utf8("x\r\n x\r\n           あ\r\n");
            const int lines = shape.lines == 0 ? 1 : shape.lines;
            for (int line = 0; line < lines; ++line) {
                const int n = static_cast<int>(rng() % static_cast<unsigned>(shape.maxPieces));
                for (int i = 0; i < n; ++i)
                    text += pieces[rng() % pieces.size()];
                if (shape.lines != 0)
                    text += Utf8("\r\n");
            }
            // Both windows get the same four file words as rows 1 to 4, so a row index names the
            // same word in each.
            Checker fast("ab\r\n?a\r\n\x82\x81\x82\xA0\r\n\xB1 \r\n");
            Checker literal("ab\r\n?a\r\n\x82\x81\x82\xA0\r\n\xB1 \r\n");
            for (Checker *c : {&fast, &literal}) {
                c->form->show();
                c->form->resize(409, 233);
            }
            for (int i = 0; i < fast.form->CheckListBox1->count(); ++i) {
                // In back-up runs only row 3 is ticked and the generator is not drawn; otherwise
                // each row is ticked with chance one half, the same rows in both windows.
                if (backUp ? i == 3 : rng() % 2 == 1) {
                    fast.Tick({i});
                    literal.Tick({i});
                }
            }
            // Typed, not pasted, so emoji and the Hangul syllable reach the view as they are.
            fast.Type(text);
            literal.Type(text);
            for (Checker *c : {&fast, &literal}) {
                // Both views start at the top left, so any later difference in scroll comes from
                // the judging.
                c->form->RichEdit1->verticalScrollBar()->setValue(0);
                c->form->RichEdit1->horizontalScrollBar()->setValue(0);
            }
            QTest::mouseClick(fast.form->Button3, Qt::LeftButton);

            // The fast window goes through its real button, this one through JudgeMarkByMark.
            JudgeMarkByMark(*literal.form);

            ASSERT_EQ(fast.Length(), literal.Length());
            for (int p = 0; p < fast.Length(); ++p) {
                SCOPED_TRACE("position " + std::to_string(p));
                // Separators hold no character, so their formats are not compared.
                if (IsSeparator(fast.Document(), p))
                    continue;
                const QTextCharFormat a = FormatAt(fast.Document(), p);
                const QTextCharFormat b = FormatAt(literal.Document(), p);
                EXPECT_EQ(IsMarked(a), IsMarked(b));
                EXPECT_EQ(IsRegularBlack(a), IsRegularBlack(b));
                // Besides agreeing, every position must have one of the two looks.
                EXPECT_TRUE(IsMarked(a) || IsRegularBlack(a));
            }
            EXPECT_EQ(Selection(fast), Selection(literal));
            EXPECT_EQ(fast.form->RichEdit1->verticalScrollBar()->value(),
                      literal.form->RichEdit1->verticalScrollBar()->value());
            EXPECT_EQ(fast.form->RichEdit1->horizontalScrollBar()->value(),
                      literal.form->RichEdit1->horizontalScrollBar()->value());
        }
    }
}

// A long ticked word over a long text full of its characters: the marks cost the text's
// size, not word length times matches (this ran out of memory and aborted before).
TEST(CheckerJudge, ALongWordOverALongTextMarksEveryCharacter)
{
    // 3000 ぴ as the word over 100,000 ぴ of text: every text position matches, so work per match
    // times word length would be 300,000,000 steps.
    QString word;
    for (int i = 0; i < 3000; ++i)
        word += QString::fromUtf8("ぴ");
    // ToAnsi turns the word into the search file's bytes; it becomes row 1.
    Checker c(ToAnsi(word) + "\r\n");
    c.Tick({1});
    QString text;
    for (int i = 0; i < 100000; ++i)
        text += QString::fromUtf8("ぴ");
    c.Paste(text);
    // Called directly rather than through a mouse click.
    c.form->Button3Click();
    EXPECT_TRUE(c.notices.notices.empty());
    ASSERT_EQ(c.Length(), 100000);
    EXPECT_TRUE(IsMarked(FormatAt(c.Document(), 0)));
    EXPECT_TRUE(IsMarked(FormatAt(c.Document(), 99999)));
    // The last mark is the final ぴ at 99,999.
    EXPECT_EQ(Selection(c), std::make_pair(99999, 100000));
}

// Each button's work that fails is reported in the notice panel and goes no further.
TEST(CheckerButtons, AFailureIsReportedWithTheButtonsOwnNotice)
{
    struct Case
    {
        const char *name;
        void (TForm2::*click)();
        const char *notice;
    };
    // Each button paired with the notice its own failure must give.
    const std::vector<Case> cases = {
        {"clear", &TForm2::Button1Click, "テキストのクリアに失敗しました"},
        {"paste", &TForm2::Button2Click, "テキストの貼り付けに失敗しました"},
        {"judge", &TForm2::Button3Click, "判定に失敗しました"},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        Checker c;
        c.Tick({0});
        c.Type(Utf8("ぴけら"));
        // The clipboard holds "other", so a paste that went ahead would change the text, which the
        // checks below forbid.
        QGuiApplication::clipboard()->setText(Utf8("other"));
        {
            // The failure lives only in this block, so only the first click fails.
            ScopedHandlerFailure fail;
            (c.form.get()->*row.click)();
        }
        EXPECT_EQ(c.notices.notices, std::vector<AnsiString>{AnsiFromUtf8(row.notice)});
        EXPECT_EQ(c.form->RichEdit1->toPlainText(), Utf8("ぴけら"));
        // Row 0 is ticked, yet the failed work left the typed ぴ at 0 unmarked.
        EXPECT_FALSE(IsMarked(FormatAt(c.Document(), 0)));
        (c.form.get()->*row.click)(); // the next click works again
        // The second click gives no further notice.
        EXPECT_EQ(c.notices.notices.size(), 1u);
    }
}

TEST(CheckerJudge, ScreenshotShowsTheMarks)
{
    Checker c("abc\r\n");
    c.form->show();
    c.form->resize(409, 233);
    // Rows 0 and 1: the default word and "abc".
    c.Tick({0, 1});
    c.Paste(Utf8("ぴけらチェッカーで\r\nabc ABC xyz\r\nぱぴぷぺぽ けらけら\r\n名無しさん😀ら"));
    QTest::mouseClick(c.form->Button3, Qt::LeftButton);
    const QImage image = c.form->grab().toImage();
    ASSERT_FALSE(image.isNull());
    // Saved to the path ZUBRIK_CHECKER_SCREENSHOT names.
    EXPECT_TRUE(image.save(QString::fromUtf8(ZUBRIK_CHECKER_SCREENSHOT)));
    bool red = false;
    // Stops at the first strongly red pixel.
    for (int y = 0; y < image.height() && !red; ++y)
        for (int x = 0; x < image.width() && !red; ++x) {
            const QColor px = image.pixelColor(x, y);
            red = px.red() > 200 && px.green() < 60 && px.blue() < 60;
        }
    EXPECT_TRUE(red);
}

// Pixels of the view painted in the selection's highlight colour.
int HighlightPixels(TForm2 &form)
{
    // The Active group's highlight, since these tests make the window active; a pixel counts only
    // on an exact match.
    const QColor highlight = form.RichEdit1->palette().color(QPalette::Active, QPalette::Highlight);
    const QImage image = form.RichEdit1->viewport()->grab().toImage();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) == highlight ? 1 : 0;
    return n;
}

TEST(CheckerJudge, SelectionIsHiddenWhileTheViewHasNoFocus)
{
    struct Case
    {
        const char *name;
        std::vector<int> ticks;
    };
    // With row 0 ticked the judge selects its last mark, with no tick the whole text; either way
    // there is a selection to hide.
    for (const Case &row : std::vector<Case>{{"last mark selected", {0}}, {"all selected", {}}}) {
        SCOPED_TRACE(row.name);
        Checker c;
        c.form->show();
        // The offscreen platform activates no window by itself; focus exists only in an
        // active one, so the window is made the active one.
        QApplication::setActiveWindow(c.form.get());
        ASSERT_TRUE(c.form->isActiveWindow());
        c.Tick(row.ticks);
        c.Paste(Utf8("ぴけら ぴけら ぴけら"));
        QTest::mouseClick(c.form->Button3, Qt::LeftButton); // the button takes the focus
        ASSERT_TRUE(c.form->Button3->hasFocus());
        ASSERT_FALSE(c.form->RichEdit1->hasFocus());
        EXPECT_TRUE(c.form->RichEdit1->textCursor().hasSelection());
        // While Button3 holds the focus, no pixel of the view shows the highlight, though the
        // cursor still has a selection.
        EXPECT_EQ(HighlightPixels(*c.form), 0);
        c.form->RichEdit1->setFocus();
        ASSERT_TRUE(c.form->RichEdit1->hasFocus());
        EXPECT_GT(HighlightPixels(*c.form), 0) << "with the focus the selection shows again";
    }
}

// --- closing and showing ---

TEST(CheckerClose, UnticksTheBoxHidesAndKeepsEverything)
{
    Checker c;
    // The main window's box starts ticked, so the close has something to untick.
    c.checkBox2.setChecked(true);
    c.form->setVisible(true);
    c.Tick({0});
    c.Paste(Utf8("aぴb"));
    QTest::mouseClick(c.form->Button3, Qt::LeftButton);
    // close goes through the close box, which emits HiddenByCloseBox and so unticks checkBox2.
    c.form->close();
    EXPECT_FALSE(c.form->isVisible());
    EXPECT_FALSE(c.checkBox2.isChecked());
    c.form->setVisible(true);
    c.form->BringToFront();
    EXPECT_TRUE(c.form->isVisible());
    // Shown again, the window kept its text, its mark on ぴ at 1 and its tick on row 0.
    EXPECT_EQ(c.form->View().ReadViewText(), AnsiFromUtf8("aぴb"));
    ExpectMarks(c, {1});
    EXPECT_EQ(c.form->CheckListBox1->IsChecked(0), true);
    c.form->setVisible(false);
    EXPECT_FALSE(c.form->isVisible());
}

TEST(CheckerClose, WithoutABoxOnlyHides)
{
    TempDir dir;
    RecordingNotifier notices;
    TForm2 form(dir.Dir(), notices);
    // Counts HiddenByCloseBox emissions with no box connected to the signal.
    QSignalSpy hidden(&form, &TForm2::HiddenByCloseBox);
    form.show();
    EXPECT_EQ(hidden.count(), 0) << "showing tells nothing";
    form.close();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(hidden.count(), 1) << "the close box tells it once";
    form.BringToFront(); // hidden: nothing to raise
    EXPECT_FALSE(form.isVisible());
    form.setVisible(false);
    EXPECT_EQ(hidden.count(), 1) << "hiding by other means is not the close box";
}

} // namespace

namespace {

// AA lines and Japanese text of the kinds pasted into the checker, with the letter pairs
// and sequences that shaping would change if the font asked for it.
QString ShapingCorpus()
{
    // PaintCorpus types this into the view; its lines end with LF alone.
    return Utf8("（´・ω・｀）　(ﾟ∀ﾟ)　ヽ(`Д´)ﾉ　(*´∀｀)\n"
                "　　∧＿∧\n　 （　´∀｀）\n　 （　　　　）\n　 ｜ ｜　|\n　 （_＿）＿）\n"
                "ｷﾀ━━━━(ﾟ∀ﾟ)━━━━!!　＿|￣|○　┌─┬─┐│├┼┤└┴┘\n"
                "名無しさん＠お腹いっぱい。 2024/06/05(水) ID:Qw3rTy >>42\n"
                "ぴけらチェッカーで判定します。けらけら、ピケラ、ﾜﾛﾀwww\n"
                "ＡＢＣａｂｃ１２３　ｱｲｳｴｵﾞﾟ　がぎぐげご　ゔ　ヴ　か゚　ㇰ\n"
                "office fifty ffl AV To WA Ta Ty -- ... ''\"\" <=> != ->\n"
                "e\u0301 a\u0308 n\u0303 ☆★○●◎◇◆□■△▲▽▼※〒→←↑↓〓\n"
                "彡　ﾐ　ヾ　〃　♪　∵∴∽≒≡∫∮√⊥∠∟⊿\n");
}

// The view's pixels with the text regular, then with every third character bold red.
std::vector<QImage> PaintCorpus(QFont::StyleStrategy strategy)
{
    Checker c;
    c.form->show();
    c.form->resize(900, 400);
    // Only the style strategy changes; the view's family and size stay.
    QFont font = c.form->RichEdit1->font();
    font.setStyleStrategy(strategy);
    c.form->RichEdit1->setFont(font);
    c.Type(ShapingCorpus());
    std::vector<QImage> shots;
    shots.push_back(c.form->RichEdit1->viewport()->grab().toImage());
    QTextCursor cursor(&c.Document());
    // Marks positions 0, 3, 6 and so on; p + 1 < Length keeps each selection inside the text, so
    // the last character is never marked.
    for (int p = 0; p + 1 < c.Length(); p += 3) {
        cursor.setPosition(p);
        cursor.setPosition(p + 1, QTextCursor::KeepAnchor);
        // Bold merged with red on each one-character selection, the formats the hand-made marks
        // use throughout this file.
        QTextCharFormat marked = StyleFormat(FontStyle::Bold);
        marked.merge(ColourFormat(clRed));
        cursor.mergeCharFormat(marked);
    }
    shots.push_back(c.form->RichEdit1->viewport()->grab().toImage());
    return shots;
}

} // namespace

// The view lays its text out without shaping: that must draw every pixel as shaping would.
TEST(CheckerView, UnshapedTextPaintsAsShapedText)
{
    // A freshly built TRichEdit must already prefer no shaping.
    EXPECT_TRUE(TRichEdit().font().styleStrategy() & QFont::PreferNoShaping);
    const std::vector<QImage> shaped = PaintCorpus(QFont::PreferDefault);
    const std::vector<QImage> unshaped = PaintCorpus(QFont::PreferNoShaping);
    ASSERT_EQ(shaped.size(), unshaped.size());
    for (size_t i = 0; i < shaped.size(); ++i) {
        SCOPED_TRACE(i == 0 ? "regular" : "marked");
        ASSERT_EQ(shaped[i].size(), unshaped[i].size());
        int differing = 0;
        int inked = 0;
        // The bottom-right pixel is taken as the paper colour.
        const QColor paper = shaped[i].pixelColor(shaped[i].width() - 1, shaped[i].height() - 1);
        for (int y = 0; y < shaped[i].height(); ++y)
            for (int x = 0; x < shaped[i].width(); ++x) {
                differing += shaped[i].pixel(x, y) != unshaped[i].pixel(x, y) ? 1 : 0;
                inked += shaped[i].pixelColor(x, y) != paper ? 1 : 0;
            }
        EXPECT_EQ(differing, 0);
        // More than 5000 inked pixels show two drawn texts were compared, not two blank images.
        EXPECT_GT(inked, 5000) << "the corpus was drawn";
    }
}

// What the judge shows, pixel for pixel, is what the marks applied one by one show: the
// same glyphs in the same places, scrolled to the same line and column.
TEST(CheckerJudge, PaintsAsTheMarksAppliedOneByOne)
{
    struct Case
    {
        const char *name;
        QString text;
        std::vector<int> ticks;
        bool focused; // the view has the focus, so the selected last mark shows highlighted
        bool marked;
    };
    // 120 lines with 0 to 49 extra x, so lines differ in length and the view scrolls sideways.
    QString longLines;
    for (int i = 0; i < 120; ++i)
        longLines += Utf8("abc ぴけら ") + QString(i % 50, QChar('x')) + Utf8("ら ABC\r\n");
    QString manyLines;
    // 400 lines and then a final line ending in ぴ, the last mark far below the top.
    for (int i = 0; i < 400; ++i)
        manyLines += Utf8("名無しさん けらけら\r\n");
    manyLines += Utf8("最後にぴ");
    // The last case holds no character of the ticked default word, so nothing is marked and the
    // whole text is selected.
    const std::vector<Case> cases = {
        {"short text",
         Utf8("ぴけらチェッカーで\r\nabc ABC xyz\r\n名無しさん😀ら"),
         {0, 1},
         false,
         true},
        {"long lines scroll across", longLines, {0, 1}, false, true},
        {"many lines scroll down", manyLines, {0}, false, true},
        {"selection shown with the focus", manyLines, {0}, true, true},
        {"no mark: all selected", Utf8("xyz\r\nxyz"), {0}, true, false},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        Checker fast("abc\r\n");
        Checker literal("abc\r\n");
        std::vector<QImage> shots;
        for (Checker *c : {&fast, &literal}) {
            c->form->show();
            c->form->resize(409, 233);
            c->Tick(row.ticks);
            c->Paste(row.text);
        }
        QTest::mouseClick(fast.form->Button3, Qt::LeftButton);
        JudgeMarkByMark(*literal.form);
        for (Checker *c : {&fast, &literal}) {
            // Focus is set after judging: the focused cases draw the selection highlighted, the
            // others hide it.
            if (row.focused) {
                QApplication::setActiveWindow(c->form.get());
                c->form->RichEdit1->setFocus();
            } else {
                c->form->Button3->setFocus();
            }
            // The whole TRichEdit with its bars is grabbed, so scroll positions must match as
            // well.
            shots.push_back(c->form->RichEdit1->grab().toImage());
        }
        ASSERT_EQ(shots[0].size(), shots[1].size());
        int differing = 0;
        int red = 0;
        for (int y = 0; y < shots[0].height(); ++y)
            for (int x = 0; x < shots[0].width(); ++x) {
                differing += shots[0].pixel(x, y) != shots[1].pixel(x, y) ? 1 : 0;
                const QColor px = shots[0].pixelColor(x, y);
                red += px.red() > 200 && px.green() < 60 && px.blue() < 60 ? 1 : 0;
            }
        EXPECT_EQ(differing, 0);
        // Red appears exactly when the case expects marks.
        EXPECT_EQ(red > 0, row.marked) << "marks are drawn where there are some";
    }
}

// Big texts of the shapes that cost a view most: one line of 10 MB, and 1,000,000 short
// lines. Paste, judge and clear each work, the last mark selected and shown.
TEST(CheckerBigTexts, PasteJudgeAndClear)
{
    struct Case
    {
        const char *name;
        QString text;
        QString lastMarked; // the character marked last; empty for none
        // The text layout's coordinates end at 2^25 pixels, short of a 10 MB line's end.
        bool caretReachable;
    };
    // 10 << 20 is 10,485,760 x characters, then one ぴ at the very end.
    const QString oneLine = QString(10 << 20, QChar('x')) + Utf8("ぴ");
    QString shortLines;
    // Three characters a line for a million lines: exactly the final length.
    shortLines.reserve(3'000'000);
    for (int i = 0; i < 1'000'000; ++i)
        shortLines += i % 250'000 == 7 ? Utf8("ら\n") : QStringLiteral("ab\n");
    const std::vector<Case> cases = {
        {"empty text", QString(), QString(), true},
        {"one line of 10 MB", oneLine, Utf8("ぴ"), false},
        {"1,000,000 short lines", shortLines, Utf8("ら"), true},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        Checker c;
        c.form->show();
        c.form->resize(409, 233);
        c.Tick({0});
        c.Paste(row.text);
        // Each \n becomes one separator, so the view's length equals the string's.
        EXPECT_EQ(c.form->RichEdit1->document()->characterCount() - 1, row.text.size());
        QTest::mouseClick(c.form->Button3, Qt::LeftButton);
        EXPECT_TRUE(c.notices.notices.empty());
        // Where the selection must sit; -1 for the empty case, which expects the whole (empty)
        // text selected.
        const int lastMark = row.lastMarked.isEmpty() ? -1 : row.text.lastIndexOf(row.lastMarked);
        if (lastMark < 0) {
            EXPECT_EQ(Selection(c), std::make_pair(0, c.Length()));
        } else {
            EXPECT_EQ(Selection(c), std::make_pair(lastMark, lastMark + 1));
            EXPECT_TRUE(IsMarked(FormatAt(c.Document(), lastMark)));
            // The character before it, an x or a line break, stays regular black.
            EXPECT_TRUE(IsRegularBlack(FormatAt(c.Document(), lastMark - 1)));
            const QRect caret = c.form->RichEdit1->cursorRect();
            // Skipped for the 10 MB line, whose end lies beyond the layout's coordinates.
            if (row.caretReachable) {
                EXPECT_TRUE(c.form->RichEdit1->viewport()->rect().contains(caret.center()))
                    << "the last mark is scrolled into view";
                EXPECT_GT(c.form->RichEdit1->verticalScrollBar()->value(), 0);
            }
        }
        QTest::mouseClick(c.form->Button1, Qt::LeftButton);
        EXPECT_EQ(c.Length(), 0);
        EXPECT_TRUE(c.form->View().ReadViewText().empty());
        c.Paste(row.text);
        EXPECT_EQ(c.Length(), row.text.size());
        // After a clear and a new paste of the same text, no mark is left at lastMark.
        EXPECT_FALSE(lastMark >= 0 && IsMarked(FormatAt(c.Document(), lastMark)))
            << "a paste resets the marks";
    }
}

namespace {

// The checker's view as it was first built: a rich-text QTextEdit, no wrap, both bars, the
// selection hidden while unfocused, in the view's own font and size.
std::unique_ptr<QTextEdit> RichTextView(const TRichEdit &like)
{
    // A separate top-level QTextEdit set up like the checker's view, to draw the same formats for
    // comparison.
    auto view = std::make_unique<QTextEdit>();
    view->setAcceptRichText(false);
    view->setLineWrapMode(QTextEdit::NoWrap);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    view->setFont(like.font());
    HideSelectionWhileUnfocused(view.get());
    // The same size as the checker's view, so the two viewport grabs are equal in size.
    view->resize(like.size());
    return view;
}

} // namespace

// A judged text draws as the rich-text view drew the same formats: the marks bold red in
// the same font, every glyph in the same place, lines as high as before.
TEST(CheckerJudge, PaintsAsTheRichTextViewPaintedTheMarks)
{
    struct Case
    {
        const char *name;
        QString text;
        std::vector<int> ticks;
    };
    const std::vector<Case> cases = {
        {"Japanese and letters",
         Utf8("ぴけらチェッカーで\r\nabc ABC xyz\r\nぱぴぷぺぽ けらけら\r\n名無しさん😀ら"),
         {0, 1}},
        {"an AA", ShapingCorpus(), {0, 1}},
        {"no mark", Utf8("xyz\r\nxyz"), {}},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        Checker c("abc\r\n");
        c.form->show();
        c.form->resize(600, 300);
        c.Tick(row.ticks);
        c.Paste(row.text);
        QTest::mouseClick(c.form->Button3, Qt::LeftButton);
        c.form->Button3->setFocus();
        // Both views from their top left corner: the rich-text one keeps its caret at the
        // start, this one is put back there with the judged selection unchanged.
        c.form->RichEdit1->verticalScrollBar()->setValue(0);
        c.form->RichEdit1->horizontalScrollBar()->setValue(0);

        const std::unique_ptr<QTextEdit> old = RichTextView(*c.form->RichEdit1);
        old->setPlainText(c.form->RichEdit1->toPlainText());
        QTextCursor cursor(old->document());
        // Every character first gets regular black, then each position marked in the judged view
        // gets bold red merged on it, one character at a time.
        QTextCharFormat regular = StyleFormat({});
        regular.merge(ColourFormat(clBlack));
        QTextCharFormat marked = StyleFormat(FontStyle::Bold);
        marked.merge(ColourFormat(clRed));
        cursor.select(QTextCursor::Document);
        cursor.mergeCharFormat(regular);
        int marks = 0;
        for (int p = 0; p < c.Length(); ++p) {
            if (IsSeparator(c.Document(), p) || !IsMarked(FormatAt(c.Document(), p)))
                continue;
            cursor.setPosition(p);
            cursor.setPosition(p + 1, QTextCursor::KeepAnchor);
            cursor.mergeCharFormat(marked);
            ++marks;
        }
        // Marks exist exactly when some row is ticked.
        EXPECT_EQ(marks > 0, !row.ticks.empty());
        // The same selection, drawn as the selected text is, from the top left corner.
        cursor.setPosition(Selection(c).first);
        cursor.setPosition(Selection(c).second, QTextCursor::KeepAnchor);
        old->setTextCursor(cursor);
        old->show();
        // Scrolled to the top left like the judged view above, so both grabs start at the same
        // corner.
        old->verticalScrollBar()->setValue(0);
        old->horizontalScrollBar()->setValue(0);

        const QImage now = c.form->RichEdit1->viewport()->grab().toImage();
        const QImage before = old->viewport()->grab().toImage();
        ASSERT_EQ(now.size(), before.size());
        int differing = 0;
        for (int y = 0; y < now.height(); ++y)
            for (int x = 0; x < now.width(); ++x)
                differing += now.pixel(x, y) != before.pixel(x, y) ? 1 : 0;
        // Every pixel must be equal.
        EXPECT_EQ(differing, 0);
    }
}
