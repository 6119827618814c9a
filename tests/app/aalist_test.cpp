/*
 * Drives the real program windows through Qt events to check the AA list window and how it works
 * with the main window. The tests cover opening the list by key or context menu, choosing an AA by
 * Enter or double-click, staying on top, saved bounds, and the recent-copies list. The fixture
 * writes a four-AA library into a temporary directory and builds ProgramWindows on it, so each
 * test begins with the main window shown and active and no list made yet. Start can be called
 * again mid-test to rebuild the windows from the same directory, which is how settings written by
 * FormDestroy are read back.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <filesystem>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "app/windows.h"
#include "platform/text/qtext.h"
#include "platform/desktop/screen.h"
#include "platform/desktop/stayontop.h"
#include "support/tempdir.h"

namespace {

// Thirty-eight hyphens alone on a line part two AAs; the library below uses it three times, giving
// AAs 0 to 3.
const std::string SEP(38, '-');

// AA count 3: AA 0 and AA 2 have anchors, AA 3 is the one to find.
std::string Library()
{
    // Built so each filter used below matches one AA: "find" (and "FIND") only AA 3, "plain" only
    // AA 1, "x>>" only AA 2, whose anchors take a typed number after the first >>.
    return "a>>b\r\n" + SEP + "\r\nplain\r\n" + SEP + "\r\nx>>y>>z\r\n" + SEP + "\r\nfind me>>\r\n";
}

// The program's windows as main() makes and joins them.
class MainAndList : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir.Write("zubrik.txt", Library());
        Start();
    }
    void Start()
    {
        // The old windows are destroyed before the new ones are made, so only one ProgramWindows
        // works on the directory at a time.
        windows.reset();
        windows = std::make_unique<ProgramWindows>(dir.Dir(), dir.Dir());
        // Form1 and Form2 point into windows without owning it, and go stale whenever Start
        // rebuilds.
        Form1 = &windows->Main();
        Form2 = &windows->Checker();
        Form1->show();
        Activate();
    }
    void Activate()
    {
        Form1->activateWindow();
        // activateWindow only asks the window system, which may answer later; setActiveWindow
        // makes Qt treat Form1 as active at once, so key clicks sent right after reach it.
        QApplication::setActiveWindow(Form1);
    }
    // Activates `w` as a desktop would, through the window system, and waits for its answer.
    static bool ActivateByWindowSystem(QWidget *w)
    {
        w->activateWindow();
        // False when the window is not active within a second; callers assert on it, since the
        // focus checks after it depend on that activation.
        return QTest::qWaitForWindowActive(w, 1000);
    }
    // List() is null until the list is first asked for, so the helpers below check before touching
    // it.
    AAListWindow *List() { return windows->List(); }
    bool ListShown() { return List() != nullptr && List()->isVisible(); }
    void HideList()
    {
        if (List() != nullptr)
            List()->hide();
    }
    // The controls the main window's focus can be on, with a reply-number field.
    std::vector<QWidget *> FocusStates()
    {
        // Each shortcut is sent from every one of these; the reply-number field is among them
        // because a key press there must open the list without typing into it.
        return {Form1->Memo1, Form1->FAnchorEdits[1], Form1->Button5, Form1->CheckBox1,
                Form1->CheckBox2};
    }

    TempDir dir;
    std::unique_ptr<ProgramWindows> windows;
    TForm1 *Form1 = nullptr;
    TForm2 *Form2 = nullptr;
};

TEST_F(MainAndList, CtrlLAndF3OpenTheListWhateverHasTheFocus)
{
    EXPECT_EQ(List(), nullptr) << "made only when first asked for";
    const std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys = {
        {Qt::Key_L, Qt::ControlModifier}, {Qt::Key_F3, Qt::NoModifier}};
    // Two shortcuts times five focus states make ten runs; hiding first makes each run show the
    // list anew rather than find it already open.
    for (const auto &[key, modifiers] : keys) {
        for (QWidget *w : FocusStates()) {
            SCOPED_TRACE(std::string(w->metaObject()->className()) + " key " + std::to_string(key));
            HideList();
            Activate();
            w->setFocus();
            // Taken before the key press, so a character leaking from the shortcut into the field
            // would show as a change.
            const QString before = Form1->FAnchorEdits[1]->text();
            QTest::keyClick(w, key, modifiers);
            EXPECT_TRUE(ListShown());
            EXPECT_EQ(Form1->FAnchorEdits[1]->text(), before) << "the field takes no text";
            EXPECT_EQ(List()->windowTitle(), Utf8("AA一覧"));
        }
    }
}

TEST_F(MainAndList, TheAAViewsMenuHasAnEntryThatOpensTheList)
{
    // The context menu runs its own event loop, so the click below returns only when the menu
    // closes; this zero-interval timer fires inside that loop, records the entries and picks the
    // list entry with Return, stopping once so it acts only once.
    bool seen = false;
    QStringList entries;
    QTimer answer;
    answer.setInterval(0);
    QObject::connect(&answer, &QTimer::timeout, &answer, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (menu == nullptr)
            return;
        answer.stop();
        seen = true;
        for (QAction *a : menu->actions())
            entries << a->text();
        for (QAction *a : menu->actions()) {
            if (a->text() == Utf8("AA一覧…")) {
                menu->setActiveAction(a);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        }
        // Without the entry the menu is still closed, so the click returns and the expectations
        // report the failure instead of the test waiting forever.
        menu->close();
    });
    answer.start();
    // Through the window, so the right button makes its context-menu event as on a desktop.
    const QPoint at = Form1->Memo1->viewport()->mapTo(Form1, QPoint(20, 10));
    QTest::mouseClick(Form1->windowHandle(), Qt::RightButton, Qt::NoModifier, at);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(entries.contains(Utf8("AA一覧…"))) << entries.join('|').toStdString();
    EXPECT_GT(entries.size(), 1) << "the standard entries stay";
    EXPECT_TRUE(ListShown());
}

TEST_F(MainAndList, EnterInTheListShowsTheAAAsAPageTurnDoes)
{
    // Typed into field 1 before the list opens; the checks below show it survives choosing an AA
    // and goes into the shown reply.
    QTest::keyClicks(Form1->FAnchorEdits[1], "12");
    QTest::keyClick(Form1->Memo1, Qt::Key_L, Qt::ControlModifier);
    ASSERT_TRUE(ListShown());
    AAListWindow *form = List();
    // AA 0 is on display when the list opens, so it starts chosen.
    EXPECT_EQ(form->ChosenAA(), 0) << "the AA on display is chosen";
    QTest::keyClicks(form->FilterEdit, "FIND");
    QTest::keyClick(form->FilterEdit, Qt::Key_Return);
    EXPECT_EQ(Form1->FCurrentAA, 3);
    ASSERT_EQ(Form1->View().Count(), 1);
    EXPECT_EQ(Form1->View().Get(0), "find me>>12") << "the number typed before follows";
    // AA 3 is the last of four, so the panel reads 3:3 and the two buttons take their
    // end-of-library states; with one anchor in AA 3, field 2 is hidden.
    EXPECT_EQ(Form1->PositionPanel->text(), "3:3");
    EXPECT_TRUE(Form1->Button1->isEnabled());
    EXPECT_FALSE(Form1->Button3->isEnabled());
    EXPECT_FALSE(Form1->FAnchorEdits[2]->isVisibleTo(Form1->GroupBox1));
    EXPECT_TRUE(ListShown()) << "the list stays open";

    // Ctrl+A selects the old filter so "x" replaces it; Key_Enter is checked here as well as
    // Return.
    QTest::keyClick(form->FilterEdit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(form->FilterEdit, "x");
    QTest::keyClick(form->FilterEdit, Qt::Key_Enter);
    EXPECT_EQ(Form1->FCurrentAA, 2);
    // The kept "12" goes after AA 2's first >> only, leaving its second anchor as it was.
    EXPECT_EQ(Form1->View().Get(0), "x>>12y>>z");
}

// Enter and a double-click hand the keyboard to the reply: the main window is active, with
// field 1 focused when the AA has one and ClipBoard otherwise. Shift+Enter keeps the list.
TEST_F(MainAndList, EnterInTheListActivatesTheMainWindowForTheReply)
{
    struct Case
    {
        const char *name;
        const char *filter;
        Qt::KeyboardModifiers modifiers;
        int aa;
        bool listStaysActive;
        bool fieldFocused;
    };
    const std::vector<Case> cases = {
        {"an AA with an anchor", "find", Qt::NoModifier, 3, false, true},
        {"an AA without anchors", "plain", Qt::NoModifier, 1, false, false},
        {"Shift+Enter keeps the list active", "find", Qt::ShiftModifier, 3, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case activates the main window through the window system again, so the window the
        // previous case left active does not carry over.
        ASSERT_TRUE(ActivateByWindowSystem(Form1));
        // Focus starts on Button3, away from the field, so any focus on the field afterwards comes
        // from the Enter in the list.
        Form1->Button3->setFocus();
        QTest::keyClick(Form1->Button3, Qt::Key_L, Qt::ControlModifier);
        ASSERT_TRUE(ListShown());
        AAListWindow *form = List();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form, 1000));
        QTest::keyClicks(form->FilterEdit, c.filter);
        QTest::keyClick(form->FilterEdit, Qt::Key_Return, c.modifiers);
        EXPECT_EQ(Form1->FCurrentAA, c.aa);
        EXPECT_TRUE(ListShown()) << "the list stays open behind";
        // The window system's answer to an activation arrives as an event.
        QCoreApplication::processEvents();
        if (c.listStaysActive) {
            EXPECT_EQ(QApplication::activeWindow(), form);
            EXPECT_EQ(QApplication::focusWidget(), form->FilterEdit);
            continue;
        }
        EXPECT_EQ(QApplication::activeWindow(), Form1);
        QWidget *expected = c.fieldFocused ? static_cast<QWidget *>(Form1->FAnchorEdits[1])
                                           : static_cast<QWidget *>(Form1->Button5);
        EXPECT_EQ(QApplication::focusWidget(), expected);
        if (c.fieldFocused) {
            // The number typed next replaces the one shown and goes into the reply, without a
            // click on the main window.
            QTest::keyClicks(QApplication::focusWidget(), "77");
            EXPECT_EQ(Form1->View().Get(0), "find me>>77");
            // Emptied so the next case starts with no number in the field.
            Form1->FAnchorEdits[1]->clear();
        }
    }
}

TEST_F(MainAndList, ADoubleClickInTheListActivatesTheMainWindow)
{
    Form1->OpenList();
    AAListWindow *form = List();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form, 1000));
    QTest::keyClicks(form->FilterEdit, "x>>");
    ASSERT_EQ(form->ChosenAA(), 2);
    QWidget *viewport = form->AAList->viewport();
    const QPoint at = form->AAList->visualRect(form->Model().index(0)).center();
    // The click selects the row first; the double-click then acts on it, as a user's would.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(Form1->FCurrentAA, 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), Form1);
    EXPECT_EQ(QApplication::focusWidget(), Form1->FAnchorEdits[1]);
}

TEST_F(MainAndList, TheListStaysOnTopWhileCheckBox1IsTicked)
{
    QTest::mouseClick(Form1->CheckBox1, Qt::LeftButton);
    Form1->OpenList();
    // CheckBox1 is clicked three times with the list open, so the flag is seen set, cleared and
    // set again on a window that stays shown.
    EXPECT_TRUE(IsStayOnTop(List()));
    QTest::mouseClick(Form1->CheckBox1, Qt::LeftButton);
    EXPECT_FALSE(IsStayOnTop(List()));
    EXPECT_TRUE(ListShown()) << "without hiding it";
    QTest::mouseClick(Form1->CheckBox1, Qt::LeftButton);
    EXPECT_TRUE(IsStayOnTop(List()));
    EXPECT_FALSE(IsStayOnTop(Form2)) << "the checker keeps the ordinary order";
}

TEST_F(MainAndList, WithoutSavedBoundsTheListIsCentred)
{
    Form1->OpenList();
    const QSize screen = PrimaryScreenSize();
    AAListWindow *form = List();
    // Integer halves: a 1920 by 1080 screen and a 400 by 300 window give top 540 - 150 = 390 and
    // left 960 - 200 = 760.
    EXPECT_EQ(form->Top(), screen.height() / 2 - form->Height() / 2);
    EXPECT_EQ(form->Left(), screen.width() / 2 - form->Width() / 2);
}

TEST_F(MainAndList, ItsBoundsGoToTheListSectionAndEveryOtherLineStays)
{
    // FormDestroy writes the settings file, here before the list was ever opened.
    Form1->FormDestroy();
    EXPECT_EQ(dir.Read("Zubrik.ini").find("[list]"), std::string::npos)
        << "a list never opened leaves no section";
    const std::string mine = "; mine\r\n[other]\r\nk=v\r\n";
    // A line and a section of the user's own go first, so the check below shows they come back
    // byte for byte.
    dir.Write("Zubrik.ini", mine + dir.Read("Zubrik.ini"));
    const std::string before = dir.Read("Zubrik.ini");

    Start();
    Form1->OpenList();
    AAListWindow *form = List();
    form->SetHeight(333);
    form->SetWidth(444);
    form->SetTop(15); // on the screen, so the window system reports it back as set
    form->SetLeft(55);
    Form1->FormDestroy();
    const std::string after = dir.Read("Zubrik.ini");
    // The list section comes after everything that was there, with a blank line before it and keys
    // in the order Height, Width, Top, Left.
    EXPECT_EQ(after, before + "\r\n[list]\r\nHeight=333\r\nWidth=444\r\nTop=15\r\nLeft=55\r\n");

    // Rebuilding from the same directory reads the section back into the new list window.
    Start();
    Form1->OpenList();
    EXPECT_EQ(List()->Height(), 333);
    EXPECT_EQ(List()->Width(), 444);
    EXPECT_EQ(List()->Top(), 15);
    EXPECT_EQ(List()->Left(), 55);
}

TEST_F(MainAndList, ClosingTheMainWindowHidesTheList)
{
    Form1->OpenList();
    Form1->close();
    // The list is its own top-level window, yet closing the main window hides it too.
    EXPECT_FALSE(ListShown());
}

TEST_F(MainAndList, EveryCopyGoesToTheRecentAAsAndAFailedWriteKeepsTheCopysNotice)
{
    // AA 1 is the one-line "plain", so the clipboard gets that line with its CR LF.
    Form1->GoToAA(1);
    Form1->Button5Click();
    EXPECT_EQ(QApplication::clipboard()->text(), "plain\r\n");
    EXPECT_EQ(Form1->NoticePanel->text(), Utf8("ぴけら"));
    const std::string file = dir.Read("Zubrik.favorites");
    // The checks find only R and the AA number at the start of the entry and the number and first
    // line at its end, whatever lies between.
    EXPECT_NE(file.find("R\t1\t"), std::string::npos) << file;
    EXPECT_NE(file.find("\t1\tplain\r\n"), std::string::npos)
        << "its number and first line" << file;

    Form1->OpenList();
    // kRecentPlace shows the recent copies, one row per copy made so far.
    List()->ChoosePlace(AAListWindow::kRecentPlace);
    ASSERT_EQ(List()->Model().rowCount(), 1);
    EXPECT_EQ(List()->Model().AAOfRow(0), 1);

    // Copied again while the list is open: the list follows at once, the newest first.
    Form1->GoToAA(0);
    Form1->FAnchorEdits[1]->setText("12");
    // The number in field 1 goes after AA 0's first >> in the copy, and the field is emptied once
    // it is used.
    Form1->Button5Click();
    EXPECT_EQ(QApplication::clipboard()->text(), "a>>12b\r\n");
    EXPECT_TRUE(Form1->FAnchorEdits[1]->text().isEmpty()) << "emptied after the copy";
    ASSERT_EQ(List()->Model().rowCount(), 2);
    EXPECT_EQ(List()->Model().AAOfRow(0), 0);
    EXPECT_EQ(List()->Model().AAOfRow(1), 1);

    // The file cannot be written: the copy stands and says so beside its own notice.
    std::filesystem::remove(dir.File("Zubrik.favorites"));
    std::filesystem::create_directory(dir.File("Zubrik.favorites"));
    Form1->GoToAA(1);
    Form1->Button5Click();
    EXPECT_EQ(QApplication::clipboard()->text(), "plain\r\n");
    // The failure text follows the copy's own notice after a full-width space, so both are shown
    // together.
    EXPECT_EQ(Form1->NoticePanel->text(), Utf8("ぴけら　お気に入りファイルを保存できません"));
}

} // namespace
