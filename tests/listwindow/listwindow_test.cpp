/*
 * Tests AAListWindow by driving it with Qt test key and mouse events. Each test writes a library
 * file to a temporary folder and opens a window on it. MainStandIn records every AA the window
 * chooses. Rows and RowAAs read back what the model lists: the drawn text and each row's AA
 * number. Type and ClearFilter edit the filter line and then wait until Filtering() is false,
 * because the filter hands its rows over later from its own thread. The cases cover the range
 * shown, filter matching, the preview, choosing with Enter, Shift+Enter or a double-click, hiding
 * with Escape, empty libraries, and rereading a changed file.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <QApplication>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "listwindow/aalistwindow.h"
#include "platform/text/codepage.h"
#include "platform/text/qtext.h"
#include "platform/controls/windowfont.h"
#include "support/recordingnotifier.h"
#include "support/tempdir.h"

namespace {

// A line of 38 dashes. Followed by CRLF, it separates one AA from the next in every library these
// tests write.
const std::string SEP(38, '-');

// The main window as the list sees it: a fixed range, told to the list before it is shown,
// and every AA the list chose, through its signal; the AA shown is told back to the list.
struct MainStandIn
{
    // Start calls this before show(), so the first rows and the first chosen row come from count
    // and current. The lambda hands the chosen AA straight back through SetCurrentAA, as the main
    // window does when it displays it. returned grows only when the list says the main window
    // takes the keyboard.
    void Join(AAListWindow &list)
    {
        list.SetAARange(count);
        list.SetCurrentAA(current);
        QObject::connect(&list, &AAListWindow::AAChosen, &list,
                         [this, &list](int index, bool mainTakesKeyboard) {
                             shown.push_back(index);
                             current = index;
                             list.SetCurrentAA(index);
                             if (mainTakesKeyboard)
                                 returned.push_back(current);
                         });
    }
    // The top AA number of the range: the list shows AAs 0 to count, so count 5 gives the six rows
    // 0 to 5.
    int count = 0;
    int current = 0;
    std::vector<int> shown;
    std::vector<int> returned; // the AA on display each time the keyboard went back
};

// AA 0 kana, 1 upper-case ASCII, 2 "アイ" only, 3 "AA 3", 4 two lines; then a doubled
// separator, so the file's last AA lies beyond the range of AA count 5.
std::string Library()
{
    // AA 5 is empty and AA 6 lies past count 5. Both check that the rows follow the count and not
    // the file.
    const std::vector<std::string> aas = {AnsiFromUtf8("　　\r\n　ぴけら　です"),
                                          "HELLO world",
                                          AnsiFromUtf8("アイ"),
                                          "AA 3",
                                          "first\r\nsecond",
                                          "",
                                          "beyond"};
    std::string out;
    // Each AA after the first gets SEP and CRLF in front of it, and each non-empty AA gets a
    // trailing CRLF. The empty AA 5 gets no CRLF, so the text reads "second\r\n", SEP, "\r\n",
    // SEP, "\r\nbeyond\r\n".
    for (size_t i = 0; i < aas.size(); ++i)
        out += (i ? SEP + "\r\n" : std::string()) + aas[i] + (aas[i].empty() ? "" : "\r\n");
    return out;
}

class ListWindow : public ::testing::Test
{
protected:
    // An empty library writes no file, which the "no file" case needs. Calling Start again
    // replaces form, which destroys the earlier window first.
    void Start(const std::string &library, int count)
    {
        if (!library.empty())
            dir.Write("zubrik.txt", library);
        pager.count = count;
        form = std::make_unique<AAListWindow>(dir.Dir(), notices);
        pager.Join(*form);
        form->show();
    }
    // What the list shows, row by row.
    std::vector<QString> Rows()
    {
        std::vector<QString> rows;
        // This reads the model the view draws from. RowAAs below asks form->Model() for the AA
        // behind each row instead.
        const QAbstractItemModel *model = form->AAList->model();
        for (int r = 0; r < model->rowCount(); ++r)
            rows.push_back(model->data(model->index(r, 0)).toString());
        return rows;
    }
    std::vector<int> RowAAs()
    {
        std::vector<int> aas;
        for (int r = 0; r < form->Model().rowCount(); ++r)
            aas.push_back(form->Model().AAOfRow(r));
        return aas;
    }
    // Types into the filter line as a keyboard would, one key event a character, and
    // waits for the filter's thread to have handed over all it found.
    void Type(const QString &text)
    {
        TypeWithoutWaiting(text);
        WaitForFilter();
    }
    void TypeWithoutWaiting(const QString &text)
    {
        // Going through toUcs4 sends a character outside the BMP, such as the emoji case, as one
        // event carrying its whole text rather than two surrogate halves.
        for (const char32_t c : text.toUcs4())
            QTest::sendKeyEvent(QTest::Click, form->FilterEdit, Qt::Key_unknown,
                                QString::fromUcs4(&c, 1), Qt::NoModifier);
    }
    void WaitForFilter()
    {
        // Inside a helper, ASSERT_TRUE ends only this helper on failure, and the test goes on with
        // its next check.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !form->Filtering(); }));
    }
    void ClearFilter()
    {
        form->FilterEdit->setFocus();
        // Ctrl+A then Backspace empties the line the way a user would, so the filter sees an edit
        // just like typed keys.
        QTest::keyClick(form->FilterEdit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(form->FilterEdit, Qt::Key_Backspace);
        WaitForFilter();
    }

    TempDir dir;
    MainStandIn pager;
    RecordingNotifier notices;
    std::unique_ptr<AAListWindow> form;
};

// Each row is "n: " plus the AA's first non-blank line. AA 0's first line holds only full-width
// spaces and is skipped, and the leading full-width space of its second line is dropped. The empty
// AA 5 still gets the row "5: ".
TEST_F(ListWindow, ListsTheRangeWithEachAAsFirstNonBlankLine)
{
    Start(Library(), 5);
    EXPECT_EQ(form->windowTitle(), Utf8("AA一覧"));
    const std::vector<QString> expected = {
        Utf8("0: ぴけら　です"), "1: HELLO world", Utf8("2: アイ"), "3: AA 3", "4: first", "5: "};
    EXPECT_EQ(Rows(), expected) << "the range is 0 to the AA count, not the file's last AA";
    // The first count is the rows found and the second the rows in the range; the filter cases
    // below change only the first.
    EXPECT_EQ(form->StatusLabel->text(), Utf8("6 件 / 全 6 件"));
    EXPECT_TRUE(form->KeysLabel->text().contains("Ctrl+L"));
    EXPECT_TRUE(form->KeysLabel->text().contains("PageDown"));
}

struct FilterCase
{
    const char *name;
    QString typed;
    std::vector<int> found;
};

// Each case starts from a cleared filter, so no case depends on the one before. found gives AA
// numbers in row order, and an empty found also means nothing is chosen and the preview is blank.
TEST_F(ListWindow, TheFilterNarrowsTheListAsItIsTyped)
{
    Start(Library(), 5);
    // A digit matches the AA of that number as well as text: "３" is absent from every text but
    // finds AA 4. "beyond" is text of AA 6 only, which lies outside the range.
    const std::vector<FilterCase> cases = {
        {"kana substring", Utf8("けら"), {0}},
        {"ASCII letters either case", "hello WORLD", {1}},
        {"'A' never inside 'ア' (83 41)", "A", {3}},
        {"half-width katakana as an IME types them find full-width ones", Utf8("ｱｲ"), {2}},
        {"full-width letters find ASCII ones", Utf8("ＡＡ"), {3}},
        {"a full-width number matches that AA", Utf8("４"), {4}},
        {"a number matches that AA and its text", "3", {3}},
        {"a later line", "second", {4}},
        {"no match", Utf8("ぬ"), {}},
        {"a character the code page cannot hold", Utf8("😀"), {}},
        {"only the range", "beyond", {}},
        {"empty filter gives all", "", {0, 1, 2, 3, 4, 5}},
    };
    for (const FilterCase &c : cases) {
        SCOPED_TRACE(c.name);
        ClearFilter();
        Type(c.typed);
        EXPECT_EQ(form->FilterEdit->text(), c.typed);
        EXPECT_EQ(RowAAs(), c.found);
        EXPECT_EQ(form->StatusLabel->text(),
                  Utf8("%1 件 / 全 6 件").arg(static_cast<int>(c.found.size())));
        if (c.found.empty()) {
            EXPECT_EQ(form->ChosenAA(), -1);
            EXPECT_TRUE(form->Preview->toPlainText().isEmpty());
        } else {
            EXPECT_EQ(form->ChosenAA(), c.found.front());
        }
    }
}

// The preview shows the AA's CRLFs as "\n". Four Downs from row 0 reach AA 4, and one Up goes back
// to AA 3.
TEST_F(ListWindow, ThePreviewShowsTheChosenAAReadOnlyInTheWindowFont)
{
    Start(Library(), 5);
    EXPECT_EQ(form->Preview->toPlainText(), Utf8("　　\n　ぴけら　です")) << "AA 0 at first";
    form->AAList->setFocus();
    QTest::keyClick(form->AAList, Qt::Key_Down);
    QTest::keyClick(form->AAList, Qt::Key_Down);
    QTest::keyClick(form->AAList, Qt::Key_Down);
    QTest::keyClick(form->AAList, Qt::Key_Down);
    EXPECT_EQ(form->ChosenAA(), 4);
    EXPECT_EQ(form->Preview->toPlainText(), "first\nsecond");
    QTest::keyClick(form->AAList, Qt::Key_Up);
    EXPECT_EQ(form->Preview->toPlainText(), "AA 3");
    EXPECT_TRUE(form->Preview->isReadOnly());
    EXPECT_EQ(form->Preview->font().family(), WindowFont().family());
    EXPECT_EQ(form->Preview->font().pixelSize(), WindowFont().pixelSize());
    EXPECT_EQ(form->Preview->lineWrapMode(), QPlainTextEdit::NoWrap);
    // Moving through the rows only previews; AAChosen is emitted only by the keys and clicks
    // tested elsewhere.
    EXPECT_TRUE(pager.shown.empty()) << "moving only previews";
}

// "o" matches "HELLO world" and the second line of AA 4. Down from the filter line moves the
// chosen row while the focus stays in the filter. Return, and the keypad's Enter, each show the
// chosen AA.
TEST_F(ListWindow, UpDownFromTheFilterAndEnterOrDoubleClickShowTheAA)
{
    Start(Library(), 5);
    form->FilterEdit->setFocus();
    Type("o");
    EXPECT_EQ(RowAAs(), (std::vector<int>{1, 4}));
    QTest::keyClick(form->FilterEdit, Qt::Key_Down);
    EXPECT_EQ(form->ChosenAA(), 4);
    QTest::keyClick(form->FilterEdit, Qt::Key_Return);
    QTest::keyClick(form->FilterEdit, Qt::Key_Up);
    QTest::keyClick(form->FilterEdit, Qt::Key_Enter);
    EXPECT_EQ(pager.shown, (std::vector<int>{4, 1}));
    EXPECT_EQ(form->FilterEdit->text(), "o") << "the keys never reach the filter line";
    EXPECT_TRUE(form->isVisible()) << "the list stays open";

    ClearFilter();
    form->AAList->setFocus();
    QTest::keyClick(form->AAList, Qt::Key_End);
    QTest::keyClick(form->AAList, Qt::Key_Return);
    // Row 2 of the unfiltered model is AA 2. The assertion makes sure its centre lies in the
    // viewport so the mouse events land on it, and on failure it prints the geometry.
    const QRect third = form->AAList->visualRect(form->Model().index(2));
    ASSERT_TRUE(form->AAList->viewport()->rect().contains(third.center()))
        << third.x() << "," << third.y() << " " << form->AAList->viewport()->width() << "x"
        << form->AAList->viewport()->height();
    // A double-click as the window system delivers it: press, release, double-click, release.
    QWidget *viewport = form->AAList->viewport();
    // The click before the double-click must not show anything by itself; only the double-click
    // adds 2 to shown.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, third.center());
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, third.center());
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, third.center());
    EXPECT_EQ(pager.shown, (std::vector<int>{4, 1, 5, 2}));
    // Every way of showing in this test passes true for mainTakesKeyboard.
    EXPECT_EQ(pager.returned, pager.shown) << "each showing hands the keyboard back";
}

// Enter pressed while the filter still reads a library of several chunks shows the row the
// filter leaves chosen: the AA chosen before when it is found too, however far on it lies,
// and the first AA found when the one chosen before is not found.
TEST_F(ListWindow, EnterWhileTheFilterReadsShowsTheRowItLeavesChosen)
{
    // "needle" in AA 0 and in AA last - 1; about three of the filter's chunks of fillers.
    const std::string filler(1000, 'x');
    // After the loop, AAs 0 to aas - 1 exist, so "needle again" becomes AA aas and "last" becomes
    // AA aas + 1. The fillers push it past about three filter chunks.
    std::string library = "needle\r\n";
    int aas = 1;
    while (library.size() < 3 * AAIndex::kFilterChunk) {
        library += SEP + "\r\n" + filler + "\r\n";
        ++aas;
    }
    library += SEP + "\r\nneedle again\r\n" + SEP + "\r\nlast\r\n";
    const int needle = aas;
    const int last = aas + 1;
    struct Case
    {
        const char *name;
        int current;  // the AA on display when the filter is typed
        int expected; // the AA Enter shows
    };
    // The AA on display is set through pager.current before show(). Enter must show it if the
    // finished filter will list it, and otherwise the first match, AA 0.
    const std::vector<Case> cases = {
        {"the AA on display is found at the file's end", needle, needle},
        {"the AA on display lies in the middle and is not found", last / 2, 0},
        {"the AA on display lies past every match", last, 0},
    };
    dir.Write("zubrik.txt", library);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        pager = MainStandIn();
        pager.count = last;
        pager.current = c.current;
        form = std::make_unique<AAListWindow>(dir.Dir(), notices);
        pager.Join(*form);
        form->show();
        // Showing the window chose the AA on display before anything is typed.
        ASSERT_EQ(form->ChosenAA(), c.current);
        form->FilterEdit->setFocus();
        TypeWithoutWaiting("needle");
        // Return comes before WaitForFilter, so Enter is handled while the filter may still be
        // reading chunks.
        QTest::keyClick(form->FilterEdit, Qt::Key_Return);
        EXPECT_EQ(pager.shown, std::vector<int>{c.expected});
        WaitForFilter();
        EXPECT_EQ(RowAAs(), (std::vector<int>{0, needle}));
        EXPECT_EQ(form->ChosenAA(), c.expected) << "the rows found later move no choice";
    }
}

// Shift+Return and Shift+Enter each show AA 3 once, and both are tried from the filter line and
// from the list. They pass false for mainTakesKeyboard, so returned stays empty.
TEST_F(ListWindow, ShiftEnterShowsTheAAAndKeepsTheKeyboard)
{
    Start(Library(), 5);
    for (QWidget *w :
         {static_cast<QWidget *>(form->FilterEdit), static_cast<QWidget *>(form->AAList)}) {
        SCOPED_TRACE(w->metaObject()->className());
        pager.shown.clear();
        form->ChooseRow(3);
        w->setFocus();
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter})
            QTest::keyClick(w, key, Qt::ShiftModifier);
        EXPECT_EQ(pager.shown, (std::vector<int>{3, 3}));
        EXPECT_TRUE(pager.returned.empty());
        EXPECT_TRUE(form->FilterEdit->text().isEmpty()) << "nothing is typed into the filter";
    }
}

// The second BringToFront comes with the focus on the list. It must move the focus to the filter
// line with its whole text selected, so that typing "HEL" replaces "o" and leaves only AA 1.
TEST_F(ListWindow, BroughtToFrontTheFilterKeepsItsTextSelectedAndTheChosenRow)
{
    Start(Library(), 5);
    form->BringToFront();
    Type("o");
    QTest::keyClick(form->FilterEdit, Qt::Key_Down);
    ASSERT_EQ(form->ChosenAA(), 4);
    form->AAList->setFocus();
    form->BringToFront(); // Ctrl+L or F3 again, with the list already shown
    EXPECT_EQ(form->FilterEdit->text(), "o");
    EXPECT_EQ(form->FilterEdit->selectedText(), "o");
    EXPECT_EQ(form->ChosenAA(), 4);
    EXPECT_EQ(form->focusWidget(), form->FilterEdit);
    QTest::keyClicks(form->FilterEdit, "HEL");
    EXPECT_EQ(form->FilterEdit->text(), "HEL") << "typing replaces the filter";
    EXPECT_EQ(form->ChosenAA(), 1);
}

// show() at the top of each pass reopens the window hidden by the previous Escape.
TEST_F(ListWindow, EscapeHidesItFromEveryControl)
{
    Start(Library(), 5);
    for (QWidget *w :
         {static_cast<QWidget *>(form->FilterEdit), static_cast<QWidget *>(form->AAList),
          static_cast<QWidget *>(form->Preview), static_cast<QWidget *>(form->PlacesTree),
          static_cast<QWidget *>(form->AAGrid), static_cast<QWidget *>(form->GridBox)}) {
        SCOPED_TRACE(w->metaObject()->className());
        form->show();
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Escape);
        EXPECT_FALSE(form->isVisible());
    }
}

struct EmptyCase
{
    const char *name;
    std::string library;
    int count;
    QString status;
};

// "no file" writes nothing and uses count -1. "no AA" has text in the file but count 0, which
// lists no row, while count 1 in OneAAGivesTwoRows lists two. In both cases typing a number finds
// nothing and Return shows nothing.
TEST_F(ListWindow, AnEmptyLibraryGivesAnEmptyListThatSaysWhy)
{
    const std::vector<EmptyCase> cases = {
        {"no file", "", -1,
         Utf8("定義ファイル \"zubrik.txt\" が見つからないか読み込めなかったため、一覧は空です")},
        {"no AA", "only one\r\n", 0,
         Utf8("定義ファイル \"zubrik.txt\" にAAが1つもないため、一覧は空です")},
    };
    for (const EmptyCase &c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.library, c.count);
        EXPECT_TRUE(Rows().empty());
        EXPECT_EQ(form->StatusLabel->text(), c.status);
        Type("0");
        EXPECT_TRUE(Rows().empty()) << "not even a number";
        QTest::keyClick(form->FilterEdit, Qt::Key_Return);
        EXPECT_TRUE(pager.shown.empty());
    }
}

// The second Down stays on row 1, the last, so Return shows AA 1.
TEST_F(ListWindow, OneAAGivesTwoRows)
{
    Start("AB\r\n" + SEP + "\r\nBC\r\n", 1);
    EXPECT_EQ(Rows(), (std::vector<QString>{"0: AB", "1: BC"}));
    form->AAList->setFocus();
    QTest::keyClick(form->AAList, Qt::Key_Down);
    QTest::keyClick(form->AAList, Qt::Key_Down);
    QTest::keyClick(form->AAList, Qt::Key_Return);
    EXPECT_EQ(pager.shown, std::vector<int>{1});
}

// While the window is hidden, the rewritten file is not read. show() rereads it and reruns the
// kept filter "new", which finds AA 1 "new one".
TEST_F(ListWindow, AChangedLibraryIsReadAgainWhenShownKeepingTheFilter)
{
    Start(Library(), 5);
    Type("new");
    EXPECT_TRUE(RowAAs().empty());
    form->hide();
    dir.Write("zubrik.txt", "xx\r\n" + SEP + "\r\nnew one\r\n");
    EXPECT_TRUE(RowAAs().empty()) << "nothing is read while hidden";
    form->show();
    WaitForFilter();
    EXPECT_EQ(form->FilterEdit->text(), "new");
    EXPECT_EQ(RowAAs(), std::vector<int>{1});
    EXPECT_EQ(Rows(), std::vector<QString>{"1: new one"});

    // The same size, only a newer modification time: read again when activated.
    dir.Write("zubrik.txt", "xx\r\n" + SEP + "\r\nold one\r\n");
    const auto file = std::filesystem::path(dir.File("zubrik.txt"));
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) +
                                               std::chrono::seconds(5));
    EXPECT_EQ(RowAAs(), std::vector<int>{1}) << "not yet: the window was not activated";
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(form.get(), &activate);
    WaitForFilter();
    EXPECT_TRUE(RowAAs().empty());
    ClearFilter();
    // AAs 2 to 5 are missing from the file but still have rows, because the range comes from count
    // 5.
    EXPECT_EQ(Rows(), (std::vector<QString>{"0: xx", "1: old one", "2: ", "3: ", "4: ", "5: "}))
        << "the range stays that of the AA count";
}

// While hidden, the window takes the AA number; showing it chooses that row and previews it.
TEST_F(ListWindow, ShowingItChoosesTheAAOnDisplay)
{
    Start(Library(), 5);
    form->hide();
    form->SetCurrentAA(3); // as the main window tells it
    form->show();
    EXPECT_EQ(form->ChosenAA(), 3);
    EXPECT_EQ(form->Preview->toPlainText(), "AA 3");
}

// Keys that reach the window before it has been activated (a window manager still busy
// framing it) are typed into the filter, not dropped by the window itself.
TEST_F(ListWindow, KeysBeforeActivationGoToTheFilter)
{
    // These lines do what Start does, but nothing here activates the window. The assertion makes
    // sure the keys really arrive before activation.
    dir.Write("zubrik.txt", Library());
    pager.count = 5;
    form = std::make_unique<AAListWindow>(dir.Dir(), notices);
    pager.Join(*form);
    form->show();
    ASSERT_FALSE(form->isActiveWindow());
    // The keys go to the QWindow and not to a widget; the window must pass them to the filter
    // line.
    for (const char c : {'h', 'e', 'l'})
        QTest::keyClick(form->windowHandle(), c);
    WaitForFilter();
    EXPECT_EQ(form->FilterEdit->text(), "hel");
    EXPECT_EQ(RowAAs(), std::vector<int>{1});
    QTest::keyClick(form->windowHandle(), Qt::Key_Return);
    EXPECT_EQ(pager.shown, std::vector<int>{1});
}

} // namespace

namespace {

// change runs after the window shows the first library and before it is activated.
struct ListChangeCase
{
    const char *name;
    std::function<void()> change;
    std::vector<QString> rows; // after the window is activated
};

} // namespace

TEST_F(ListWindow, ARewriteWithTheOldSizeAndTimesOrANewCountIsFollowed)
{
    const std::vector<ListChangeCase> cases = {
        {"rewritten with the same size and times",
         [this] {
             const std::string path = dir.File("zubrik.txt");
             // The file's times are read before the rewrite, so they can be put back afterwards.
             struct stat st
             {
             };
             ASSERT_EQ(stat(path.c_str(), &st), 0);
             // "yy" and "new one" keep the length of the old text, and the times are then
             // restored. Neither size nor times differ, yet activation must still pick up the new
             // text.
             dir.Write("zubrik.txt", "yy\r\n" + SEP + "\r\nnew one\r\n");
             // Access time first and modification time second, the order utimensat takes them in.
             const struct timespec times[2] = {st.st_atim, st.st_mtim};
             ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
         },
         {"0: yy", "1: new one"}},
        {"a new count taken (F5)",
         [this] {
             // The file gains a third AA, and SetAARange(2) widens the range to it. Activation
             // then lists all three.
             dir.Write("zubrik.txt", "xx\r\n" + SEP + "\r\nnew one\r\n" + SEP + "\r\nthird\r\n");
             form->SetAARange(2);
         },
         {"0: xx", "1: new one", "2: third"}},
    };
    for (const ListChangeCase &c : cases) {
        SCOPED_TRACE(c.name);
        Start("xx\r\n" + SEP + "\r\nnew one\r\n", 1);
        ASSERT_EQ(Rows(), (std::vector<QString>{"0: xx", "1: new one"}));
        c.change();
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(form.get(), &activate);
        EXPECT_EQ(Rows(), c.rows);
    }
}
