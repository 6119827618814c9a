#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "includearrows.h"
#include "support/tempdir.h"

namespace {

TEST(IncludeArrows, TheSourceTreeKeepsThem)
{
    const std::vector<std::string> found = IncludeArrowViolations(ZUBRIK_SOURCE_DIR);
    for (const std::string &f : found)
        ADD_FAILURE() << f;
    EXPECT_TRUE(found.empty());
}

// A tree of a few files, and what the check must say about it.
struct TreeCase
{
    const char *name;
    std::vector<std::pair<std::string, std::string>> files; // path, content
    std::vector<std::string> found;
};

TEST(IncludeArrows, EveryForbiddenIncludeIsFound)
{
    const std::string qt = "#include <QString>\n";
    const std::vector<TreeCase> cases = {
        {"a tree that keeps the arrows",
         {{"platform/codepage.h", "#include <string>\n"},
          {"platform/qtext.h", qt},
          {"aalib/aalibrary.cpp",
           "#include \"aalib/aalibrary.h\"\n#include \"platform/codepage.h\"\n"},
          {"aalib/aalibrary.h", "#pragma once\n"},
          {"checker/marks.cpp", "#include \"marks.h\"\n#include \"platform/codepage.h\"\n"},
          {"checker/marks.h", ""},
          {"checker/Unit2.cpp",
           qt + "#include \"checker/marks.h\"\n#include \"aalib/aalibrary.h\"\n"},
          {"mainwindow/Unit1.cpp", "#include \"texts.h\"\n#include \"platform/qtext.h\"\n"},
          {"mainwindow/texts.h", ""},
          {"app/main.cpp", "#include \"checker/Unit2.cpp\"\n#include \"mainwindow/texts.h\"\n"},
          {"tests/aalib/a_test.cpp", qt + "#include \"mainwindow/texts.h\"\n"},
          {"bench/b.cpp", qt}},
         {}},
        {"a Qt header in the AA library",
         {{"aalib/a.cpp", qt}},
         {"aalib/a.cpp includes <QString>: no Qt header in aalib/, settings/ or the marks"}},
        {"a Qt header in the settings, reached through a platform header",
         {{"platform/qtext.h", "#include <QByteArray>\n"},
          {"settings/s.cpp", "#include \"platform/qtext.h\"\n"}},
         {"settings/s.cpp -> platform/qtext.h includes <QByteArray>: no Qt header in aalib/, "
          "settings/ or the marks"}},
        {"a Qt header of lower-case name in the marks",
         {{"checker/marks.cpp", "#include <qglobal.h>\n"}},
         {"checker/marks.cpp includes <qglobal.h>: no Qt header in aalib/, settings/ or the "
          "marks"}},
        {"the platform includes a window's header",
         {{"platform/p.cpp", "#include \"mainwindow/texts.h\"\n"}, {"mainwindow/texts.h", ""}},
         {"platform/p.cpp includes \"mainwindow/texts.h\": platform/ includes no window's header"}},
        {"the platform includes a rule",
         {{"platform/p.cpp", "#include \"aalib/a.h\"\n"}, {"aalib/a.h", ""}},
         {"platform/p.cpp includes \"aalib/a.h\": platform/ includes nothing above it"}},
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
    };
    for (const TreeCase &c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tree;
        for (const auto &[path, content] : c.files) {
            const std::filesystem::path file = tree.File(path);
            std::filesystem::create_directories(file.parent_path());
            tree.Write(path, content);
        }
        EXPECT_EQ(IncludeArrowViolations(tree.File("")), c.found);
    }
}

} // namespace
