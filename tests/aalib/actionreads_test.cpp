// Every action of the main window reads the definition file once, and what it shows is
// what that one read found.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mainwindow/Unit1.h"
#include "platform/seams/testseams.h"
#include "support/deflines.h"
#include "support/tempdir.h"

namespace {

// AA count 3: AA 0 with two anchors, AA 1 without, AA 2 with one, AA 3 with none.
std::string Library()
{
    return CrLf({"a>>b", ">>c", SEP, "none", SEP, "x>>y", SEP, "last"});
}

struct ActionCase
{
    const char *name;
    int from; // the AA shown before the action
    std::function<void(TForm1 &)> action;
    int shownAA;
    Lines shown;
};

void Click(QPushButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

TEST(MainWindowReads, EachActionReadsTheLibraryOnce)
{
    const std::vector<ActionCase> cases = {
        {"\">\"", 0, [](TForm1 &f) { Click(f.Button3); }, 1, {"none"}},
        {"\">>\"", 0, [](TForm1 &f) { Click(f.Button4); }, 3, {"last"}},
        {"\"<\" from AA 2", 2, [](TForm1 &f) { Click(f.Button2); }, 1, {"none"}},
        {"\"<<\" from AA 3", 3, [](TForm1 &f) { Click(f.Button1); }, 0, {"a>>12b", ">>c"}},
        {"the list's choice", 0, [](TForm1 &f) { f.GoToAA(2); }, 2, {"x>>12y"}},
        {"ShowAA", 0, [](TForm1 &f) { f.ShowAA(2); }, 2, {"x>>y"}},
        {"ClipBoard with the fields filled",
         0,
         [](TForm1 &f) {
             f.FAnchorEdits[2]->setText("34");
             testseams::CountReadsOf("zubrik.txt"); // the typing refills without a read
             f.Button5Click();
         },
         0,
         {"a>>b", ">>c"}}, // the copy empties the fields
    };
    for (const ActionCase &c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.Write("zubrik.txt", Library());
        testseams::CountReadsOf("zubrik.txt");
        auto form = std::make_unique<TForm1>(dir.Dir());
        form->show();
        EXPECT_EQ(testseams::CountedReads(), 1) << "the start reads the count and AA 0 at once";
        EXPECT_EQ(form->FAACount, 3);
        form->FAnchorEdits[1]->setText("12");
        if (c.from != 0)
            form->GoToAA(c.from);
        testseams::CountReadsOf("zubrik.txt");
        c.action(*form);
        EXPECT_EQ(testseams::CountedReads(), 1);
        testseams::CountReadsOf(std::nullopt);
        EXPECT_EQ(form->FCurrentAA, c.shownAA);
        Lines shown;
        for (int i = 0; i < form->View().Count(); ++i)
            shown.push_back(form->View().Get(i));
        EXPECT_EQ(shown, c.shown);
    }
}

} // namespace
