// The windows as ProgramWindows joins them: each signal of one window, sent by a real click
// or key, reaches the other window's slot.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/windows.h"
#include "platform/desktop/stayontop.h"
#include "support/tempdir.h"

namespace {

// The 38-dash line that splits AAs in the library.
const std::string SEP(38, '-');

// AA 0 and AA 2 have anchors, AA 3 is the one to find.
std::string Library()
{
    // Four AAs, "a>>b", "plain", "x>>y>>z" and "find me>>"; only AA 2 holds "x>>" and only AA 3
    // holds "find".
    return "a>>b\r\n" + SEP + "\r\nplain\r\n" + SEP + "\r\nx>>y>>z\r\n" + SEP + "\r\nfind me>>\r\n";
}

struct Joined
{
    // Writes the library, builds the windows and shows the main one, as the program does at start.
    Joined()
    {
        dir.Write("zubrik.txt", Library());
        windows = std::make_unique<ProgramWindows>(dir.Dir(), dir.Dir());
        main = &windows->Main();
        main->show();
        // The main window is made active so that the key clicks sent to it, Ctrl+L among them,
        // reach an active window.
        main->activateWindow();
        QApplication::setActiveWindow(main);
    }
    AAListWindow &OpenList()
    {
        // Ctrl+L on Memo1 asks for the list; List() is read only after the key, once it has made
        // the list.
        QTest::keyClick(main->Memo1, Qt::Key_L, Qt::ControlModifier);
        return *windows->List();
    }

    TempDir dir;
    std::unique_ptr<ProgramWindows> windows;
    TForm1 *main = nullptr;
};

struct ConnectionCase
{
    const char *name;
    // Brings the windows where the case starts.
    std::function<void(Joined &)> before;
    // Watches the signal that is to carry the case, on a window that exists by then.
    std::function<std::unique_ptr<QSignalSpy>(Joined &)> watch;
    // What the user does.
    std::function<void(Joined &)> act;
    QList<QVariant> arguments; // what the signal carries
    // Whether the other window did what the signal tells it.
    std::function<bool(Joined &)> arrived;
};

// Each case runs on a Joined of its own, so the windows, list and settings of one case never reach
// the next.
TEST(Connections, EachSignalReachesTheOtherWindow)
{
    const std::vector<ConnectionCase> cases = {
        {"CheckBox2 ticked by a click shows the checker",
         [](Joined &) {},
         [](Joined &j) { return std::make_unique<QSignalSpy>(j.main, &TForm1::CheckerBoxToggled); },
         [](Joined &j) { QTest::mouseClick(j.main->CheckBox2, Qt::LeftButton); },
         {true},
         [](Joined &j) { return j.windows->Checker().isVisible(); }},
        {"CheckBox2 unticked by Space hides the checker",
         [](Joined &j) { QTest::mouseClick(j.main->CheckBox2, Qt::LeftButton); },
         [](Joined &j) { return std::make_unique<QSignalSpy>(j.main, &TForm1::CheckerBoxToggled); },
         [](Joined &j) {
             // Space toggles only the focused box, hence the focus first.
             j.main->CheckBox2->setFocus();
             QTest::keyClick(j.main->CheckBox2, Qt::Key_Space);
         },
         {false},
         [](Joined &j) { return !j.windows->Checker().isVisible(); }},
        {"the checker's close box unticks CheckBox2",
         [](Joined &j) { QTest::mouseClick(j.main->CheckBox2, Qt::LeftButton); },
         [](Joined &j) {
             // The checker exists from the start, so it can be watched before it is closed.
             return std::make_unique<QSignalSpy>(&j.windows->Checker(), &TForm2::HiddenByCloseBox);
         },
         [](Joined &j) { j.windows->Checker().close(); },
         {},
         [](Joined &j) {
             // Both sides are checked: the box unticked in the main window and the checker hidden.
             return !j.main->CheckBox2->isChecked() && !j.windows->Checker().isVisible();
         }},
        {"Ctrl+L makes and shows the list",
         [](Joined &) {},
         [](Joined &j) { return std::make_unique<QSignalSpy>(j.main, &TForm1::ListRequested); },
         [](Joined &j) { j.OpenList(); },
         {false},
         [](Joined &j) { return j.windows->List() != nullptr && j.windows->List()->isVisible(); }},
        {"ticking CheckBox1 keeps an open list on top",
         [](Joined &j) { j.OpenList(); },
         [](Joined &j) { return std::make_unique<QSignalSpy>(j.main, &TForm1::StayOnTopChanged); },
         [](Joined &j) { QTest::mouseClick(j.main->CheckBox1, Qt::LeftButton); },
         {true},
         [](Joined &j) { return IsStayOnTop(j.windows->List()); }},
        {"Enter in the list shows its AA in the main window",
         [](Joined &j) { j.OpenList(); },
         [](Joined &j) {
             // Watched only after before() has opened the list, since List() is null until the
             // first request.
             return std::make_unique<QSignalSpy>(j.windows->List(), &AAListWindow::AAChosen);
         },
         [](Joined &j) {
             // The filter "find" leaves only AA 3; a plain Return sends AAChosen with 3 and true.
             QTest::keyClicks(j.windows->List()->FilterEdit, "find");
             QTest::keyClick(j.windows->List()->FilterEdit, Qt::Key_Return);
         },
         {3, true},
         [](Joined &j) { return j.main->FCurrentAA == 3; }},
        {"Shift+Enter in the list shows its AA and keeps the list's keyboard",
         [](Joined &j) { j.OpenList(); },
         [](Joined &j) {
             return std::make_unique<QSignalSpy>(j.windows->List(), &AAListWindow::AAChosen);
         },
         [](Joined &j) {
             QTest::keyClicks(j.windows->List()->FilterEdit, "x>>");
             // The filter "x>>" leaves only AA 2; Shift+Return sends AAChosen with 2 and false,
             // and the list keeps the keyboard.
             QTest::keyClick(j.windows->List()->FilterEdit, Qt::Key_Return, Qt::ShiftModifier);
         },
         {2, false},
         [](Joined &j) { return j.main->FCurrentAA == 2; }},
        {"a page turn tells a hidden list the AA on display",
         [](Joined &j) { j.OpenList().hide(); },
         [](Joined &j) { return std::make_unique<QSignalSpy>(j.main, &TForm1::AAShown); },
         [](Joined &j) { QTest::mouseClick(j.main->Button3, Qt::LeftButton); },
         {1},
         [](Joined &j) { return j.OpenList().ChosenAA() == 1; }},
        {"closing the main window hides the others",
         [](Joined &j) {
             // The checker is shown and the list made, so closing the main window has both to
             // hide.
             QTest::mouseClick(j.main->CheckBox2, Qt::LeftButton);
             j.OpenList();
         },
         [](Joined &j) { return std::make_unique<QSignalSpy>(j.main, &TForm1::Closed); },
         [](Joined &j) { j.main->close(); },
         {},
         [](Joined &j) {
             return !j.windows->Checker().isVisible() && !j.windows->List()->isVisible();
         }},
    };
    // For each case: set the windows up, watch the signal, act, then expect exactly one emission
    // with the case's arguments and its effect in the other window.
    for (const ConnectionCase &c : cases) {
        SCOPED_TRACE(c.name);
        Joined j;
        c.before(j);
        // The spy is made after before(), so signals sent while setting up are not counted.
        const std::unique_ptr<QSignalSpy> spy = c.watch(j);
        // isValid is false when the spy could not connect to that signal of that object.
        ASSERT_TRUE(spy->isValid());
        c.act(j);
        ASSERT_EQ(spy->count(), 1);
        // Compared as QVariant lists; a signal with no arguments matches the empty list.
        EXPECT_EQ(spy->at(0), c.arguments);
        EXPECT_TRUE(c.arrived(j));
    }
}

// The list is made the first time it is asked for, once.
TEST(Connections, TheListIsMadeWhenFirstAskedFor)
{
    Joined j;
    // Before any Ctrl+L there is no list window.
    EXPECT_EQ(j.windows->List(), nullptr);
    AAListWindow *first = &j.OpenList();
    first->hide();
    // Asking again after hiding returns the same window, not a new one.
    EXPECT_EQ(&j.OpenList(), first);
}

// FormDestroy runs when the windows go at the program's end, the main window first, so the
// checker's last bounds are saved; it runs once, whoever called it first.
TEST(Connections, TheSettingsAreWrittenOnceWhenTheWindowsGo)
{
    {
        Joined j;
        TForm2 &checker = j.windows->Checker();
        checker.SetHeight(280);
        checker.SetWidth(430);
        checker.SetTop(12);
        checker.SetLeft(-30);
        // Resetting destroys the windows, which runs FormDestroy after the checker's bounds were
        // set above.
        j.windows.reset();
        const std::string ini = j.dir.Read("Zubrik.ini");
        ASSERT_NE(ini.find("[pikera]"), std::string::npos) << ini;
        EXPECT_EQ(ini.substr(ini.find("[pikera]")),
                  "[pikera]\r\nHeight=280\r\nWidth=430\r\nTop=12\r\nLeft=-30\r\n");
        EXPECT_EQ(ini.find("[list]"), std::string::npos) << "a list never opened leaves none";
    }
    {
        Joined j;
        // FormDestroy is called by hand first and writes the settings; the file is then
        // overwritten, so any later write by the destruction would show.
        j.main->FormDestroy();
        j.dir.Write("Zubrik.ini", "mine\r\n");
        j.windows.reset();
        EXPECT_EQ(j.dir.Read("Zubrik.ini"), "mine\r\n") << "written once only";
    }
}

} // namespace
