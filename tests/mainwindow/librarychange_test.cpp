// The main window when its library changes while it runs: a library gone or unreadable
// keeps the view and the reply numbers until it comes back, a change is told once, and F5
// takes the count again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QTest>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mainwindow/Unit1.h"
#include "mainwindow/texts.h"
#include "platform/text/qtext.h"
#include "support/deflines.h"
#include "support/tempdir.h"

namespace {

// Three AAs with anchors, then one without: AA count 3.
std::string ThreeAnchored()
{
    // Four AAs come out of this, indices 0 to 3, and FAACount holds the highest index. CrLf puts
    // the SEP lines between them, and AA 0 spans two lines with one anchor each.
    return CrLf({"a>>", ">>b", SEP, "c>>d>>", SEP, "e>>f>>g", SEP, "none"});
}

// Copies every line the form's view holds, in order, so a test can compare the whole view with one
// Lines literal.
Lines ViewLines(TForm1 &form)
{
    Lines lines;
    for (int i = 0; i < form.View().Count(); ++i)
        lines.push_back(form.View().Get(i));
    return lines;
}

// Sends real key clicks to anchor field `field` (the tests use 1 to 20), so the typing goes
// through the widget's own input handling.
void Type(TForm1 &form, int field, const char *keys)
{
    QTest::keyClicks(form.FAnchorEdits[field], keys);
}

// The notice panel is where the window reports a library that is unreadable, changed or not found,
// so the tests read their outcomes here.
QString Notice(TForm1 &form)
{
    return form.NoticePanel->text();
}

// Pairs a step that takes the library away with one that restores it; the on-disk test passes
// nullptr as `back` and never calls it.
struct GoneCase
{
    const char *name;
    std::function<void(const TempDir &)> away; // the library goes
    std::function<void(const TempDir &)> back; // and comes back
};

TEST(LibraryChange, AVanishedLibraryKeepsTheViewAndTheNumbers)
{
    // In each case the path stops being a readable file in a different way, and `back` restores
    // the same content: it renames the saved copy back or writes ThreeAnchored again.
    const std::vector<GoneCase> cases = {
        {"moved away",
         [](const TempDir &d) {
             std::filesystem::rename(d.File("zubrik.txt"), d.File("moved.txt"));
         },
         [](const TempDir &d) {
             std::filesystem::rename(d.File("moved.txt"), d.File("zubrik.txt"));
         }},
        {"turned into a folder",
         [](const TempDir &d) {
             std::filesystem::rename(d.File("zubrik.txt"), d.File("moved.txt"));
             // The empty directory now sits at the library's path, so the path exists but cannot
             // be read as a file.
             std::filesystem::create_directory(d.File("zubrik.txt"));
         },
         [](const TempDir &d) {
             // A file cannot be renamed onto an existing directory, so the directory goes first.
             std::filesystem::remove(d.File("zubrik.txt"));
             std::filesystem::rename(d.File("moved.txt"), d.File("zubrik.txt"));
         }},
        {"removed, then written again",
         [](const TempDir &d) { std::filesystem::remove(d.File("zubrik.txt")); },
         [](const TempDir &d) { d.Write("zubrik.txt", ThreeAnchored()); }},
    };
    for (const GoneCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh directory and form, so no state from one case reaches the next.
        TempDir dir;
        dir.Write("zubrik.txt", ThreeAnchored());
        auto form = std::make_unique<TForm1>(dir.Dir());
        form->show();
        ASSERT_EQ(form->FAACount, 3);
        Type(*form, 1, "123");
        Type(*form, 2, "456");
        const Lines shown = ViewLines(*form);
        // Field 1's number goes after the first anchor and field 2's after the second, which are
        // on different lines here.
        ASSERT_EQ(shown, (Lines{"a>>123", ">>456b"}));
        c.away(dir);

        // The page turn cannot read the library: it reports this and leaves the window on AA 0
        // instead of moving.
        form->Button3Click(); // PageDown
        EXPECT_EQ(Notice(*form), Utf8(texts::kLibraryUnreadable));
        EXPECT_EQ(form->FCurrentAA, 0);
        EXPECT_EQ(ViewLines(*form), shown) << "the view keeps what it showed";
        EXPECT_TRUE(form->FAnchorEdits[1]->isVisibleTo(form->GroupBox1));
        EXPECT_TRUE(form->FAnchorEdits[2]->isVisibleTo(form->GroupBox1));

        // Seeding the clipboard lets the next check prove that the copy wrote nothing at all.
        QApplication::clipboard()->setText("before");
        form->Button5Click();
        EXPECT_EQ(QApplication::clipboard()->text(), "before") << "nothing is copied";
        EXPECT_EQ(Notice(*form), Utf8(texts::kLibraryUnreadable));
        // The numbers stay in their fields, which is what lets them fill the next AA once the
        // library is back.
        EXPECT_EQ(form->FAnchorEdits[1]->text(), "123");
        EXPECT_EQ(form->FAnchorEdits[2]->text(), "456");

        c.back(dir);
        // This time the turn reaches AA 1, "c>>d>>", and puts 123 and 456 after its two anchors.
        // The notice now says the library changed.
        form->Button3Click();
        EXPECT_EQ(form->FCurrentAA, 1);
        EXPECT_EQ(ViewLines(*form), (Lines{"c>>123d>>456"})) << "the numbers came along";
        EXPECT_EQ(Notice(*form), Utf8(texts::kLibraryChanged));
        form->Button5Click();
        // The copy ends every line with CR LF, even the only one.
        EXPECT_EQ(QApplication::clipboard()->text(), "c>>123d>>456\r\n");
    }
}

TEST(LibraryChange, AChangeIsToldOnceAndTheCountStays)
{
    TempDir dir;
    dir.Write("zubrik.txt", ThreeAnchored());
    auto form = std::make_unique<TForm1>(dir.Dir());
    form->show();
    // This page turn rereads the same file the window started with, so it raises no notice.
    form->Button3Click();
    EXPECT_TRUE(Notice(*form).isEmpty()) << "an unchanged library says nothing";
    // The new file has six AAs, but FAACount keeps the 3 taken at start-up. The next turn moves
    // from AA 1 to AA 2, which is "C".
    dir.Write("zubrik.txt", CrLf({"A>>", SEP, "B>>", SEP, "C", SEP, "D", SEP, "E", SEP, "F"}));
    form->Button3Click();
    EXPECT_EQ(Notice(*form), Utf8(texts::kLibraryChanged));
    EXPECT_EQ(ViewLines(*form), (Lines{"C"})) << "the next action shows the file as it is";
    EXPECT_EQ(form->FAACount, 3) << "the count stays the one taken at the start";
    // Clearing the panel by hand lets the following check show whether the change is reported a
    // second time.
    form->NoticePanel->clear();
    form->Button2Click();
    EXPECT_TRUE(Notice(*form).isEmpty()) << "told once";
    // A second change before any F5 is not reported either.
    dir.Write("zubrik.txt", CrLf({"x", SEP, "y"}));
    form->Button3Click();
    EXPECT_TRUE(Notice(*form).isEmpty()) << "once until F5";
}

TEST(LibraryChange, AChangeOnDiskIsToldWithoutAnAction)
{
    // None of these cases restores the library; the window must notice each change while the test
    // does nothing.
    const std::vector<GoneCase> cases = {
        {"rewritten",
         [](const TempDir &d) {
             d.Write("zubrik.txt", CrLf({"new", SEP, "x"}));
         },
         nullptr},
        {"replaced by a rename",
         [](const TempDir &d) {
             d.Write("new.txt", CrLf({"renamed", SEP, "x"}));
             std::filesystem::rename(d.File("new.txt"), d.File("zubrik.txt"));
         },
         nullptr},
        {"removed", [](const TempDir &d) { std::filesystem::remove(d.File("zubrik.txt")); },
         nullptr},
    };
    for (const GoneCase &c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.Write("zubrik.txt", ThreeAnchored());
        auto form = std::make_unique<TForm1>(dir.Dir());
        form->show();
        ASSERT_TRUE(Notice(*form).isEmpty());
        c.away(dir);
        // Nothing in the test triggers the notice, so qWaitFor runs the event loop for up to 5000
        // ms until the panel shows it.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return Notice(*form) == Utf8(texts::kLibraryChanged); }, 5000));
        EXPECT_EQ(form->FAACount, 3) << "nothing else changes without F5";
        // The view still holds AA 0 from start-up, even when the file is gone.
        EXPECT_EQ(ViewLines(*form), (Lines{"a>>", ">>b"}));
    }
}

struct ReloadCase
{
    const char *name;
    std::string atStart;  // the library when the window was shown ("" for none)
    int pageTo;           // the AA shown before F5
    std::string atReload; // the library F5 finds ("" for none)
    int count;            // FAACount after F5
    // FCurrentAA after F5: the AA shown before it, lowered to the new count when that is smaller.
    int shownAA;
    // The view lines after F5; they are empty when no AA can be shown.
    Lines shown;
    // How many anchor fields show in the group box after F5: AA 1 of ThreeAnchored has two
    // anchors, "2" and "none" have none.
    int visibleFields;
    bool notFound; // the not-found text stands in the notice panel
};

TEST(LibraryChange, F5TakesTheCountAgain)
{
    // Six AAs, indices 0 to 5, so FAACount becomes 5; AA 1 has two anchors on one line.
    const std::string five = CrLf({"0>>", SEP, "1>>>>", SEP, "2", SEP, "3", SEP, "4>>", SEP, "5"});
    // For example, in "a smaller library", paging to AA 4 of `five` and then reloading
    // ThreeAnchored lowers the position to AA 3, "none". A missing file gives a count of -1 and a
    // file without AAs gives 0; both show the not-found text.
    const std::vector<ReloadCase> cases = {
        {"from the empty state to a library",
         "",
         0,
         ThreeAnchored(),
         3,
         0,
         {"a>>", ">>b"},
         2,
         false},
        {"from a folder without AAs to a library",
         CrLf({"no separator"}),
         0,
         ThreeAnchored(),
         3,
         0,
         {"a>>", ">>b"},
         2,
         false},
        {"the library gone", ThreeAnchored(), 1, "", -1, 0, {}, 0, true},
        {"the library without AAs", ThreeAnchored(), 2, CrLf({"x"}), 0, 0, {}, 0, true},
        {"a bigger library", ThreeAnchored(), 2, five, 5, 2, {"2"}, 0, false},
        {"a smaller library: the last AA", five, 4, ThreeAnchored(), 3, 3, {"none"}, 0, false},
        {"the same library, the numbers put back",
         ThreeAnchored(),
         1,
         ThreeAnchored(),
         3,
         1,
         {"c>>7d>>8"},
         2,
         false},
    };
    for (const ReloadCase &c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        if (!c.atStart.empty())
            dir.Write("zubrik.txt", c.atStart);
        auto form = std::make_unique<TForm1>(dir.Dir());
        std::vector<int> taken;
        // Records each count the window announces: one at start-up and one for the F5, so exactly
        // two are expected.
        QObject::connect(form.get(), &TForm1::AACountTaken,
                         [&taken](int last) { taken.push_back(last); });
        form->show();
        // F5 is pressed on the view, so the window must be active for the key to reach it.
        QApplication::setActiveWindow(form.get());
        // Paging and typing only make sense when start-up found AAs; the empty state has nothing
        // to go to.
        if (form->FAACount > 0) {
            form->GoToAA(c.pageTo);
            Type(*form, 1, "7");
            Type(*form, 2, "8");
        }
        if (c.atReload.empty())
            std::filesystem::remove(dir.File("zubrik.txt"));
        else
            dir.Write("zubrik.txt", c.atReload);

        QTest::keyClick(form->Memo1, Qt::Key_F5); // whichever control has the focus
        EXPECT_EQ(form->FAACount, c.count);
        EXPECT_EQ(taken.back(), c.count) << "the list is told the new count";
        EXPECT_EQ(taken.size(), 2u);
        EXPECT_EQ(form->FCurrentAA, c.shownAA);
        EXPECT_EQ(ViewLines(*form), c.shown);
        int visible = 0;
        // The loop runs only while the form has fields at all, because with none there is no field
        // to ask about.
        for (int k = 1; k <= 20 && form->FieldCount() > 0; ++k)
            visible += form->FAnchorEdits[k]->isVisibleTo(form->GroupBox1) ? 1 : 0;
        EXPECT_EQ(visible, c.visibleFields);
        EXPECT_EQ(Notice(*form) == Utf8(texts::kNotFound), c.notFound);
        // Forward stays enabled only while a later AA exists. With a count of -1 or 0 and AA 0
        // shown, it is disabled.
        EXPECT_EQ(form->Button3->isEnabled(), c.shownAA < c.count);
        // Only the cases that lost a library they had at start-up still hold the typed numbers.
        if (c.count <= 0 && !c.atStart.empty()) {
            // The numbers wait in their hidden fields for the library to come back.
            EXPECT_EQ(form->FAnchorEdits[1]->text(), "7");
            dir.Write("zubrik.txt", ThreeAnchored());
            QTest::keyClick(form->Memo1, Qt::Key_F5);
            EXPECT_EQ(form->FAACount, 3);
            // Back on AA 0, the kept 7 and 8 fill its two anchors again.
            EXPECT_EQ(ViewLines(*form), (Lines{"a>>7", ">>8b"}));
            EXPECT_FALSE(Notice(*form) == Utf8(texts::kNotFound));
        }
    }
}

} // namespace
