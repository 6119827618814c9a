/*
 * Checks IncludeArrowViolations, which walks a source tree and returns one message for each
 * include that breaks the layering of its folders. The first test runs it on the real tree at
 * ZUBRIK_SOURCE_DIR and turns each message into a failure. The second builds small trees of files
 * in temporary folders and compares the whole list of messages with the one expected. A message
 * names the including file, an arrow chain when the forbidden header is reached through a quoted
 * include, the header and the rule broken. Folders that match no layer and code lying directly in
 * platform/ are reported as well.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "includearrows.h"
#include "support/tempdir.h"

namespace {

// Runs on the whole source tree, so an include added across a layer anywhere makes this test fail.
TEST(IncludeArrows, TheSourceTreeKeepsThem)
{
    const std::vector<std::string> found = IncludeArrowViolations(ZUBRIK_SOURCE_DIR);
    // Each message becomes a failure of its own, so the output names every broken include rather
    // than a count.
    for (const std::string &f : found)
        ADD_FAILURE() << f;
    EXPECT_TRUE(found.empty());
}

// A tree of a few files, and what the check must say about it.
struct TreeCase
{
    const char *name;
    // Paths are relative to the tree's root; the content is the whole text of the file, here only
    // include lines.
    std::vector<std::pair<std::string, std::string>> files; // path, content
    // The messages in the order the check returns them, empty for a tree that keeps the rules. A
    // Qt header met through a quoted include is reported both for the header that includes it and
    // for each file reaching it through that header, as the favourites case expects.
    std::vector<std::string> found;
};

// The cases expect these layers: app/ on top and included by nothing; the windows mainwindow/,
// checker/ and listwindow/, none including another's header; the rules aalib/, settings/,
// favorites/ and the marks, with favorites/ above aalib/ and aalib/ above settings/, none
// including a window or a Qt header; and platform/ at the bottom, including no window and no rule.
// The rules and tools/ may use platform/ only through files/, notices/, profile/, seams/ and
// text/. The first tree shows tests/ and bench/ including Qt and a window's header without a
// message.
TEST(IncludeArrows, EveryForbiddenIncludeIsFound)
{
    // A file holding this line includes Qt directly; the cases also count <QByteArray>, <QHash>
    // and the lower-case <qglobal.h> as Qt headers.
    const std::string qt = "#include <QString>\n";
    // Inside platform/ the cases expect text/ to include no other folder of platform/, files/ only
    // seams/ and text/, desktop/ only files/, seams/ and text/, and controls/ only desktop/ and
    // text/. Quoted paths name files from the tree's root, and a bare name such as "Unit2.h" is
    // found beside the including file, which is how checker/marks.cpp reaches the checker window.
    const std::vector<TreeCase> cases = {
        {"a tree that keeps the arrows",
         {{"platform/text/codepage.h", "#include <string>\n"},
          {"platform/text/qtext.h", qt},
          {"platform/files/textfile.h", "#include \"platform/text/codepage.h\"\n"},
          {"platform/desktop/screen.h", qt},
          {"platform/controls/messagebox.h",
           "#include \"platform/desktop/screen.h\"\n#include \"platform/text/qtext.h\"\n"},
          {"aalib/aalibrary.cpp",
           "#include \"aalib/aalibrary.h\"\n#include \"platform/text/codepage.h\"\n"
           "#include \"platform/files/textfile.h\"\n"},
          {"aalib/aalibrary.h", "#pragma once\n"},
          {"favorites/favoritesstore.cpp",
           "#include \"aalib/aalibrary.h\"\n#include \"platform/files/textfile.h\"\n"},
          {"favorites/favoritesstore.h", ""},
          {"checker/marks.cpp", "#include \"marks.h\"\n#include \"platform/text/codepage.h\"\n"},
          {"checker/marks.h", ""},
          {"checker/Unit2.cpp",
           qt + "#include \"checker/marks.h\"\n#include \"aalib/aalibrary.h\"\n"},
          {"mainwindow/Unit1.cpp", "#include \"texts.h\"\n#include \"platform/text/qtext.h\"\n"
                                   "#include \"platform/controls/messagebox.h\"\n"
                                   "#include \"favorites/favoritesstore.h\"\n"},
          {"mainwindow/texts.h", ""},
          {"app/main.cpp", "#include \"checker/Unit2.cpp\"\n#include \"mainwindow/texts.h\"\n"},
          {"tests/aalib/a_test.cpp", qt + "#include \"mainwindow/texts.h\"\n"},
          {"bench/b.cpp", qt}},
         {}},
        {"a Qt header in the AA library",
         {{"aalib/a.cpp", qt}},
         {"aalib/a.cpp includes <QString>: no Qt header in aalib/, settings/, favorites/ or the "
          "marks"}},
        {"a Qt header in the settings, reached through a platform header",
         {{"platform/text/qtext.h", "#include <QByteArray>\n"},
          {"settings/s.cpp", "#include \"platform/text/qtext.h\"\n"}},
         {"settings/s.cpp -> platform/text/qtext.h includes <QByteArray>: no Qt header in "
          "aalib/, settings/, favorites/ or the marks"}},
        {"a Qt header of lower-case name in the marks",
         {{"checker/marks.cpp", "#include <qglobal.h>\n"}},
         {"checker/marks.cpp includes <qglobal.h>: no Qt header in aalib/, settings/, "
          "favorites/ or the marks"}},
        {"a Qt header in the favourites, reached through the AA library",
         {{"aalib/a.h", "#include <QHash>\n"}, {"favorites/f.cpp", "#include \"aalib/a.h\"\n"}},
         {"aalib/a.h includes <QHash>: no Qt header in aalib/, settings/, favorites/ or the marks",
          "favorites/f.cpp -> aalib/a.h includes <QHash>: no Qt header in aalib/, settings/, "
          "favorites/ or the marks"}},
        {"the AA library includes the favourites above it",
         {{"aalib/a.cpp", "#include \"favorites/f.h\"\n"}, {"favorites/f.h", ""}},
         {"aalib/a.cpp includes \"favorites/f.h\": arrows point down only: aalib may not "
          "include favorites"}},
        {"the favourites include the list window",
         {{"favorites/f.cpp", "#include \"listwindow/aalistmodel.h\"\n"},
          {"listwindow/aalistmodel.h", ""}},
         {"favorites/f.cpp includes \"listwindow/aalistmodel.h\": the rules include nothing of "
          "the windows"}},
        {"the platform includes a window's header",
         {{"platform/controls/p.cpp", "#include \"mainwindow/texts.h\"\n"},
          {"mainwindow/texts.h", ""}},
         {"platform/controls/p.cpp includes \"mainwindow/texts.h\": platform/ includes no "
          "window's header"}},
        {"the platform includes a rule",
         {{"platform/files/p.cpp", "#include \"aalib/a.h\"\n"}, {"aalib/a.h", ""}},
         {"platform/files/p.cpp includes \"aalib/a.h\": platform/ includes nothing above it"}},
        {"the text folder includes the files folder",
         {{"platform/text/codepage.cpp", "#include \"platform/files/filebytes.h\"\n"},
          {"platform/files/filebytes.h", ""}},
         {"platform/text/codepage.cpp includes \"platform/files/filebytes.h\": platform/text/ "
          "may not include platform/files/: its library links no other folder of platform/"}},
        {"the files folder includes the profile, above it",
         {{"platform/files/textfile.cpp", "#include \"platform/profile/privateprofile.h\"\n"},
          {"platform/profile/privateprofile.h", ""}},
         {"platform/files/textfile.cpp includes \"platform/profile/privateprofile.h\": "
          "platform/files/ may not include platform/profile/: its library links only "
          "platform/seams/ and platform/text/"}},
        {"the desktop includes a control",
         {{"platform/desktop/outerbounds.cpp", "#include \"platform/controls/windowfont.h\"\n"},
          {"platform/controls/windowfont.h", ""}},
         {"platform/desktop/outerbounds.cpp includes \"platform/controls/windowfont.h\": "
          "platform/desktop/ may not include platform/controls/: its library links only "
          "platform/files/, platform/seams/ and platform/text/"}},
        {"a control includes the files folder",
         {{"platform/controls/windowfont.cpp", "#include \"platform/files/filebytes.h\"\n"},
          {"platform/files/filebytes.h", ""}},
         {"platform/controls/windowfont.cpp includes \"platform/files/filebytes.h\": "
          "platform/controls/ may not include platform/files/: its library links only "
          "platform/desktop/ and platform/text/"}},
        {"a rule includes the desktop",
         {{"settings/s.cpp", "#include \"platform/desktop/screen.h\"\n"},
          {"platform/desktop/screen.h", ""}},
         {"settings/s.cpp includes \"platform/desktop/screen.h\": platform/desktop/ is over Qt: "
          "the rules include only platform/files/, platform/notices/, "
          "platform/profile/, platform/seams/ and platform/text/"}},
        {"the AA library reaches a control",
         {{"aalib/a.h", "#include \"platform/controls/windowfont.h\"\n"},
          {"platform/controls/windowfont.h", ""}},
         {"aalib/a.h includes \"platform/controls/windowfont.h\": platform/controls/ is over Qt: "
          "the rules include only platform/files/, platform/notices/, "
          "platform/profile/, platform/seams/ and platform/text/"}},
        {"the marks include the trace",
         {{"checker/marks.cpp", "#include \"platform/trace/starttrace.h\"\n"},
          {"platform/trace/starttrace.h", ""}},
         {"checker/marks.cpp includes \"platform/trace/starttrace.h\": platform/trace/ is over "
          "Qt: the rules include only platform/files/, platform/notices/, "
          "platform/profile/, platform/seams/ and platform/text/"}},
        {"a tool includes a control",
         {{"tools/import/main.cpp", "#include \"platform/controls/messagebox.h\"\n"},
          {"platform/controls/messagebox.h", ""}},
         {"tools/import/main.cpp includes \"platform/controls/messagebox.h\": "
          "platform/controls/ is over Qt: tools/ include only platform/files/, "
          "platform/notices/, platform/profile/, platform/seams/ and platform/text/"}},
        {"the checker includes the main window's header",
         {{"checker/Unit2.h", "#include \"mainwindow/checkerlink.h\"\n"},
          {"mainwindow/checkerlink.h", ""}},
         {"checker/Unit2.h includes \"mainwindow/checkerlink.h\": one window never includes "
          "another's"}},
        {"the main window includes the checker's header",
         {{"mainwindow/Unit1.cpp", "#include \"checker/Unit2.h\"\n"}, {"checker/Unit2.h", ""}},
         {"mainwindow/Unit1.cpp includes \"checker/Unit2.h\": one window never includes "
          "another's"}},
        {"the marks include the checker window by its bare name",
         {{"checker/marks.cpp", "#include \"Unit2.h\"\n"}, {"checker/Unit2.h", ""}},
         {"checker/marks.cpp includes \"Unit2.h\": the rules include nothing of the windows"}},
        {"a rule includes a window",
         {{"aalib/a.cpp", "#include \"mainwindow/Unit1.h\"\n"}, {"mainwindow/Unit1.h", ""}},
         {"aalib/a.cpp includes \"mainwindow/Unit1.h\": the rules include nothing of the "
          "windows"}},
        {"the settings include the AA library",
         {{"settings/s.h", "#include \"aalib/linelist.h\"\n"}, {"aalib/linelist.h", ""}},
         {"settings/s.h includes \"aalib/linelist.h\": arrows point down only: settings may not "
          "include aalib"}},
        {"a tool includes a window",
         {{"tools/import/main.cpp", "#include \"checker/Unit2.h\"\n"}, {"checker/Unit2.h", ""}},
         {"tools/import/main.cpp includes \"checker/Unit2.h\": tools/ are built on the rules and "
          "the platform, never on a window"}},
        {"a window includes the program entry",
         {{"checker/Unit2.cpp", "#include \"app/adapter.h\"\n"}, {"app/adapter.h", ""}},
         {"checker/Unit2.cpp includes \"app/adapter.h\": app/ is the top: nothing includes it"}},
        {"a folder of code the plan does not know",
         {{"gadgets/g.cpp", ""}},
         {"gadgets/ holds code but has no place among the layers"}},
        {"a folder of platform/ the plan does not know",
         {{"platform/gadgets/g.cpp", ""}},
         {"platform/gadgets/ holds code but has no place among the layers"}},
        {"code directly in platform/",
         {{"platform/codepage.cpp", ""}},
         {"platform/codepage.cpp lies directly in platform/: its code lives in its folders"}},
    };
    // Each case is built in a fresh temporary folder, so the files of one tree never reach
    // another.
    for (const TreeCase &c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tree;
        for (const auto &[path, content] : c.files) {
            const std::filesystem::path file = tree.File(path);
            // The parent folders are made here before Write puts the file into them.
            std::filesystem::create_directories(file.parent_path());
            tree.Write(path, content);
        }
        // tree.File("") is the root of the tree; the whole vector is compared, so an extra,
        // missing or reordered message, or a change of wording, fails the case.
        EXPECT_EQ(IncludeArrowViolations(tree.File("")), c.found);
    }
}

} // namespace
