/*
 * Tests the list window's places and its grid of pictures. The places are the favourites,
 * recent-copies and all-AAs entries of PlacesTree and the tree built from a library's 【…】
 * headings. The Places fixture writes a library and loads a FavoritesStore from the temporary
 * folder. It gives that store to a new AAListWindow and records each AA the window emits through
 * AAChosen. Calling Open again acts like a new run reading the files the last one wrote. Reshow
 * makes a shown window reread a library changed on disk.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "favorites/favoritesstore.h"
#include "listwindow/aalistwindow.h"
#include "platform/text/codepage.h"
#include "platform/text/qtext.h"
#include "support/recordingnotifier.h"
#include "support/tempdir.h"

namespace {

const std::string SEP(38, '-');

// Every AA, the last one included, ends with CRLF, and the AAs are joined by SEP lines: {"a", "b"}
// gives "a\r\n" + SEP + "\r\nb\r\n".
std::string LibraryOf(const std::vector<std::string> &aas)
{
    std::string out;
    for (std::size_t i = 0; i < aas.size(); ++i)
        out += (i ? SEP + "\r\n" : std::string()) + aas[i] + "\r\n";
    return out;
}

// Turns a UTF-8 literal into the code-page bytes a library file holds.
std::string Sj(const char *utf8)
{
    return AnsiFromUtf8(utf8);
}

std::string ReadAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The list as the program joins it: a range of AAs, the favourites store of the settings
// folder, and what it chose for the main window.
class Places : public ::testing::Test
{
protected:
    void Start(const std::vector<std::string> &aas)
    {
        dir.Write("zubrik.txt", LibraryOf(aas));
        // The range's top number is the last AA, so the whole file is listed: four AAs give
        // SetAARange(3).
        Open(static_cast<int>(aas.size()) - 1);
    }
    void Open(int last)
    {
        // The old window is destroyed first, because it holds a pointer to the store that the next
        // line replaces.
        form.reset();
        store = std::make_unique<FavoritesStore>();
        store->Load(dir.Dir() + kFavoritesFileName, notices);
        form = std::make_unique<AAListWindow>(dir.Dir(), notices);
        form->SetFavorites(store.get(), dir.Dir());
        form->SetAARange(last);
        QObject::connect(form.get(), &AAListWindow::AAChosen, form.get(),
                         [this](int aa, bool) { chosen.push_back(aa); });
        form->show();
        // Lets the events queued by show() run before the test checks anything.
        QApplication::processEvents();
    }
    // Shown again after the library changed on disk: read anew.
    void Reshow()
    {
        // Hiding and showing again is what makes the window reread the library file.
        form->hide();
        form->show();
        QApplication::processEvents();
    }
    std::vector<int> RowAAs()
    {
        std::vector<int> aas;
        for (int r = 0; r < form->Model().rowCount(); ++r)
            aas.push_back(form->Model().AAOfRow(r));
        return aas;
    }
    QString Row(int r)
    {
        return form->Model().data(form->Model().index(r), Qt::DisplayRole).toString();
    }
    // Goes through RowOfAA, so the right row is chosen in whatever place or filter is current.
    void Choose(int aa) { form->ChooseRow(form->Model().RowOfAA(aa)); }
    void CtrlD() { QTest::keyClick(form->AAList, Qt::Key_D, Qt::ControlModifier); }

    TempDir dir;
    RecordingNotifier notices;
    std::unique_ptr<FavoritesStore> store;
    std::unique_ptr<AAListWindow> form;
    std::vector<int> chosen;
};

// AA 2 is marked before AA 0. The first top-level item counts them, and the favourites file holds
// the AA text as soon as the marks change.
TEST_F(Places, CtrlDMarksAFavouriteThatTheFileKeepsAndTakesTheMarkOff)
{
    Start({"aa one", "bb two", "cc three", "dd four"});
    EXPECT_EQ(form->Place(), AAListWindow::kAllPlace) << "all AAs, as without places";
    EXPECT_EQ(RowAAs(), (std::vector<int>{0, 1, 2, 3}));
    Choose(2);
    CtrlD();
    Choose(0);
    CtrlD();
    EXPECT_EQ(form->PlacesTree->topLevelItem(0)->text(0), Utf8("★ お気に入り (2)"));
    EXPECT_TRUE(ReadAll(dir.File(kFavoritesFileName)).find("cc three") != std::string::npos)
        << "written when it changes";

    // Open(3) builds a new store and window from the files. The favourites place then lists the
    // marks in the order they were made.
    Open(3); // a new run reads the file
    form->ChoosePlace(AAListWindow::kFavoritesPlace);
    EXPECT_EQ(RowAAs(), (std::vector<int>{2, 0})) << "in the order they were marked";
    EXPECT_EQ(Row(0), "2: cc three");
    form->ChooseRow(0);
    QTest::keyClick(form->AAList, Qt::Key_Return);
    EXPECT_EQ(chosen, std::vector<int>{2});
    // Row 0, AA 2, is still chosen, so Ctrl+D takes its mark off and the favourites place drops
    // that row.
    CtrlD();
    EXPECT_EQ(RowAAs(), std::vector<int>{0}) << "the mark taken off in the favourites place";
    EXPECT_EQ(form->PlacesTree->topLevelItem(0)->text(0), Utf8("★ お気に入り (1)"));
    form->ChoosePlace(AAListWindow::kAllPlace);
    EXPECT_EQ(RowAAs(), (std::vector<int>{0, 1, 2, 3}));
}

// A favourite is matched by its AA's text, not by its number. When an AA is put before it, "bb
// two" moves to AA 2. Once its text changes, no AA matches, even though the AA at that number
// begins with the same line. The row then shows "- :" in grey, has AA -1, and Return shows
// nothing.
TEST_F(Places, AFavouriteFollowsItsAAAndAGoneOneIsGreyedNeverAnotherAA)
{
    Start({"aa one", "bb two", "cc three"});
    Choose(1);
    CtrlD();
    form->ChoosePlace(AAListWindow::kFavoritesPlace);

    // Moved: an AA put before it.
    dir.Write("zubrik.txt", LibraryOf({"new first", "aa one", "bb two", "cc three"}));
    form->SetAARange(3);
    Reshow();
    EXPECT_EQ(RowAAs(), std::vector<int>{2});
    EXPECT_EQ(Row(0), "2: bb two");

    // Gone: its text changed; the AA at its number now begins with its first line.
    dir.Write("zubrik.txt", LibraryOf({"new first", "aa one", "bb two\r\nchanged", "cc three"}));
    Reshow();
    EXPECT_EQ(RowAAs(), std::vector<int>{-1});
    EXPECT_EQ(Row(0), "- : bb two");
    EXPECT_EQ(form->Model().data(form->Model().index(0), Qt::ForegroundRole).value<QColor>(),
              QColor(Qt::gray));
    form->ChooseRow(0);
    QTest::keyClick(form->AAList, Qt::Key_Return);
    EXPECT_TRUE(chosen.empty()) << "a gone AA is never shown as another";
    EXPECT_TRUE(form->Preview->toPlainText().isEmpty());
    CtrlD();
    EXPECT_TRUE(RowAAs().empty()) << "a gone favourite can still be taken off";
}

// Copies are recorded for AA 0, then AA 2, then AA 0 again. FavoritesChanged makes the window
// recount the places. The recent place lists each AA once, the most recent copy first, with how
// many times each was copied.
TEST_F(Places, RecentAAsShowNewestFirstWithHowOftenEachWasCopied)
{
    Start({"aa one", "bb two", "cc three"});
    const std::vector<int> copies = {0, 2, 0};
    for (int aa : copies) {
        const std::string bytes =
            LibraryOf({std::vector<std::string>{"aa one", "bb two", "cc three"}[aa]});
        store->RecordCopy(aa, bytes, "x");
    }
    form->FavoritesChanged();
    EXPECT_EQ(form->PlacesTree->topLevelItem(1)->text(0), Utf8("最近コピーしたAA (2)"));
    form->ChoosePlace(AAListWindow::kRecentPlace);
    EXPECT_EQ(RowAAs(), (std::vector<int>{0, 2}));
    EXPECT_EQ(Row(0), Utf8("0: aa one　（2回）"));
    EXPECT_EQ(Row(1), Utf8("2: cc three　（1回）"));
    QTest::keyClicks(form->FilterEdit, "three");
    EXPECT_EQ(RowAAs(), std::vector<int>{2}) << "the filter narrows a place too";
}

// A folder takes the favourites file's path, so saving fails when Ctrl+D changes the marks, and
// the notifier must report it.
TEST_F(Places, AFailedWriteOfTheFavouritesSaysSo)
{
    Start({"aa one", "bb two"});
    // A folder where the file would go: it cannot be written.
    std::filesystem::create_directory(dir.File(kFavoritesFileName));
    Choose(1);
    CtrlD();
    ASSERT_FALSE(notices.notices.empty());
    EXPECT_EQ(notices.notices.back(), AnsiFromUtf8("お気に入りファイルを保存できません"));
}

// The cells of the grid whose room lies in the view's viewport.
std::set<int> CellsOnScreen(QListView *view, int rows)
{
    // A cell counts when its rectangle overlaps the viewport at all, so cells cut off at an edge
    // count too.
    std::set<int> on;
    for (int r = 0; r < rows; ++r)
        if (view->visualRect(view->model()->index(r, 0)).intersects(view->viewport()->rect()))
            on.insert(r);
    return on;
}

// 3000 AAs, each three lines, make a grid far taller than the 700×500 window. Clicking GridBox
// switches to the grid and writes Grid=1 to Zubrik.ini. The number of pictures made must stay
// within the cells on screen. After scrolling to the bottom, it may grow by one more screen of
// cells plus one.
TEST_F(Places, TheGridDrawsOnlyTheCellsOnTheScreenAndItsChoiceIsKept)
{
    std::vector<std::string> aas;
    for (int i = 0; i < 3000; ++i)
        aas.push_back("pic " + std::to_string(i) + "\r\n /\\_/\\\r\n( o.o )");
    Start(aas);
    form->resize(700, 500);
    form->GridBox->click();
    ASSERT_TRUE(form->Grid());
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Pictures().PicturesMade() > 0; }));
    QTest::qWait(50);
    const std::size_t onScreen = CellsOnScreen(form->AAGrid, 3000).size();
    EXPECT_GT(onScreen, 2u);
    EXPECT_LE(form->Pictures().PicturesMade(), static_cast<int>(onScreen))
        << "only the cells on the screen are drawn";

    form->AAGrid->scrollToBottom();
    QTest::qWait(50);
    EXPECT_LE(form->Pictures().PicturesMade(), static_cast<int>(2 * onScreen + 1));
    EXPECT_TRUE(ReadAll(dir.File("Zubrik.ini")).find("Grid=1") != std::string::npos);

    // A new window reads the grid choice from Zubrik.ini. Clicking GridBox again switches it off
    // and writes Grid=0.
    Open(2999); // the choice is kept for the next run
    EXPECT_TRUE(form->Grid());
    EXPECT_EQ(form->AAGrid->isVisible(), true);
    EXPECT_FALSE(form->AAList->isVisible());
    form->GridBox->click();
    EXPECT_FALSE(form->Grid());
    EXPECT_TRUE(ReadAll(dir.File("Zubrik.ini")).find("Grid=0") != std::string::npos);
}

// A library as the importer writes it with headings: a heading before each folder and
// each file, the collection's own "【…】" items among the AAs.
std::vector<std::string> HeadedLibrary()
{
    // The headings are AAs too. By number: 0 chara_a, 1 chara_a/file1, 2 "aa one", 3 喜ぶ, 4 "bb
    // two", 5 chara_a/file2, 6 "cc three", 7 chara_b, 8 chara_b/x, 9 "dd four".
    return {Sj("【chara_a】"),
            Sj("【chara_a/file1】"),
            "aa one",
            Sj("【喜ぶ】"),
            "bb two",
            Sj("【chara_a/file2】"),
            "cc three",
            Sj("【chara_b】"),
            Sj("【chara_b/x】"),
            "dd four"};
}

std::vector<QString> Children(QTreeWidgetItem *item)
{
    std::vector<QString> names;
    for (int i = 0; i < item->childCount(); ++i)
        names.push_back(item->child(i)->text(0));
    return names;
}

// The all-AAs entry counts all 10 AAs, headings included, while the folders and files count only
// their own non-heading AAs. chara_a holds 2, 4 and 6; file1 holds 2 and 4, and its 喜ぶ heading
// holds 4. A row found by the filter shows its path and any heading after the AA number.
TEST_F(Places, TheLibrarysHeadingsMakeATreeAndTheFilterSaysWhereItFound)
{
    Start(HeadedLibrary());
    QTreeWidgetItem *all = form->PlacesTree->topLevelItem(2);
    EXPECT_EQ(all->text(0), Utf8("すべて (10)"));
    EXPECT_EQ(Children(all), (std::vector<QString>{"chara_a (3)", "chara_b (1)"}));
    QTreeWidgetItem *a = all->child(0);
    form->PlacesTree->expandItem(a);
    EXPECT_EQ(Children(a), (std::vector<QString>{"file1 (2)", "file2 (1)"}));
    form->PlacesTree->expandItem(a->child(0));
    EXPECT_EQ(Children(a->child(0)), std::vector<QString>{Utf8("喜ぶ (1)")});

    form->PlacesTree->setCurrentItem(a);
    EXPECT_EQ(RowAAs(), (std::vector<int>{2, 4, 6})) << "a folder holds its files' AAs";
    EXPECT_EQ(form->StatusLabel->text(), Utf8("3 件 / 全 3 件"));
    QTest::keyClicks(form->FilterEdit, "two");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->Filtering(); }));
    EXPECT_EQ(RowAAs(), std::vector<int>{4});
    EXPECT_EQ(Row(0), Utf8("4: bb two　［chara_a/file1 › 喜ぶ］")) << "its path and heading";

    form->ChoosePlace(AAListWindow::kAllPlace);
    form->FilterEdit->setText("our");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->Filtering(); }));
    EXPECT_EQ(RowAAs(), std::vector<int>{9});
    EXPECT_EQ(Row(0), Utf8("9: dd four　［chara_b/x］"));

    // Read again with an AA before them all: the place chosen stays, its AAs one on.
    form->ChoosePlace(form->Places().FindPath("chara_a/file2"));
    form->FilterEdit->clear();
    std::vector<std::string> moved = HeadedLibrary();
    moved.insert(moved.begin(), "new first");
    dir.Write("zubrik.txt", LibraryOf(moved));
    form->SetAARange(10);
    Reshow();
    EXPECT_EQ(RowAAs(), std::vector<int>{7});
    EXPECT_EQ(form->PlacesTree->currentItem()->text(0), "file2 (1)");
}

} // namespace
