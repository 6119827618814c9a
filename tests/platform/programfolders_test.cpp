/*
 * Checks how the program decides where its library, settings and sample folders live, and how it
 * prepares those folders. Each FolderDecision row builds a tree of empty files under a temporary
 * root. It then passes the binary's folder and an environment lookup over the row's own variables
 * to DecideProgramFolders, and compares the result with the row's folders, where "@" stands for
 * the root. The FirstStart fixture lays out an installed copy whose samples sit in the shared data
 * folder and whose user folders lie under the same root. It then checks what PlaceSamples and
 * PrepareSettingsFolder create, keep or report.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/files/programfolders.h"
#include "support/tempdir.h"

namespace {

namespace fs = std::filesystem;

// "@" in a row stands for the test's temporary root.
std::string At(const std::string &root, const std::string &text)
{
    // Each search resumes after the root just inserted, so an "@" inside the root itself is never
    // replaced again; with root "/tmp/r", "@/app/" becomes "/tmp/r/app/".
    std::string out = text;
    for (size_t p = out.find('@'); p != std::string::npos; p = out.find('@', p + root.size()))
        out.replace(p, 1, root);
    return out;
}

struct FolderCase
{
    // Used as the test's name suffix and when a failing row is printed.
    const char *name;
    std::vector<std::string> files; // created empty; a name ending in '/' is a folder
    std::string exeDir;             // where the binary is
    std::map<std::string, std::string> env;
    // Whether the decision must call this copy installed; a samples folder is expected only then.
    bool installed;
    // Expected library and settings folders, with "@" for the root and a trailing '/'.
    std::string library;
    std::string settings;
};

// Lets gtest print a failing row by its name instead of its raw bytes.
void PrintTo(const FolderCase &c, std::ostream *os)
{
    *os << c.name;
}

class FolderDecision : public ::testing::TestWithParam<FolderCase>
{
};

TEST_P(FolderDecision, FollowsTheLayoutAndTheXdgVariables)
{
    const FolderCase &c = GetParam();
    TempDir tmp;
    // Drops the last character of the temporary folder so that "@/app/" expands without a doubled
    // slash; the fixture below appends paths straight to Dir(), so it ends in one.
    const std::string root = tmp.Dir().substr(0, tmp.Dir().size() - 1);
    for (const std::string &f : c.files) {
        const fs::path path = At(root, f);
        // An entry ending in '/' becomes a folder; any other becomes an empty file with its parent
        // folders made first.
        if (f.back() == '/') {
            fs::create_directories(path);
            continue;
        }
        fs::create_directories(path.parent_path());
        // Write takes a path relative to the temporary folder, hence the conversion back from the
        // expanded path.
        tmp.Write(fs::relative(path, root).string(), "");
    }
    // Expands "@" in the values; an empty value stays empty, which keeps it apart from a variable
    // the row does not set.
    const std::map<std::string, std::string> env = [&] {
        std::map<std::string, std::string> e;
        for (const auto &[k, v] : c.env)
            e[k] = At(root, v);
        return e;
    }();
    // The lookup answers null for a variable the row leaves out and otherwise a pointer into env,
    // valid while env lives. So InstalledXdgEmpty sees "" while InstalledXdgUnset sees null.
    const ProgramFolders got = DecideProgramFolders(At(root, c.exeDir), [&](const char *name) {
        const auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    });
    EXPECT_EQ(got.installed, c.installed);
    EXPECT_EQ(got.library, At(root, c.library));
    EXPECT_EQ(got.settings, At(root, c.settings));
    // Samples always come from the shared data folder of the installed layout and are empty for a
    // portable copy.
    EXPECT_EQ(got.samples, c.installed ? At(root, "@/usr/share/zubrik/") : "");
}

const std::map<std::string, std::string> kHome = {{"HOME", "@/home"}};
// The smallest installed layout: the binary in a folder named bin and a library in share/zubrik
// beside it.
const std::vector<std::string> kInstalled = {"@/usr/bin/zubrik", "@/usr/share/zubrik/zubrik.txt"};

// Takes the list by value so each row gets its own copy with one entry added.
std::vector<std::string> With(std::vector<std::string> files, const std::string &more)
{
    files.push_back(more);
    return files;
}

// In these rows a copy counts as installed only when the binary sits in a folder named exactly bin
// and share/zubrik is a folder beside it. A library or settings file next to the binary makes it
// portable again, while a word list alone does not. An installed copy takes XDG_DATA_HOME and
// XDG_CONFIG_HOME only when they are absolute and otherwise falls back under HOME;
// InstalledOnlyConfigSet shows that a HOME ending in '/' still gives one slash. A portable copy
// keeps both folders beside the binary.
INSTANTIATE_TEST_SUITE_P(
    Layouts, FolderDecision,
    ::testing::ValuesIn(std::vector<FolderCase>{
        {"PortableFolderWithALibrary",
         {"@/app/zubrik", "@/app/zubrik.txt"},
         "@/app/",
         kHome,
         false,
         "@/app/",
         "@/app/"},
        {"FolderWithOnlyTheBinary", {"@/app/zubrik"}, "@/app/", kHome, false, "@/app/", "@/app/"},
        {"BinFolderWithoutSharedData",
         {"@/usr/bin/zubrik"},
         "@/usr/bin/",
         kHome,
         false,
         "@/usr/bin/",
         "@/usr/bin/"},
        {"SharedDataIsAFileNotAFolder",
         {"@/usr/bin/zubrik", "@/usr/share/zubrik"},
         "@/usr/bin/",
         kHome,
         false,
         "@/usr/bin/",
         "@/usr/bin/"},
        {"FolderNamedLikeBinButNotBin",
         {"@/usr/xbin/zubrik", "@/usr/share/zubrik/"},
         "@/usr/xbin/",
         kHome,
         false,
         "@/usr/xbin/",
         "@/usr/xbin/"},
        {"InstalledXdgUnset", kInstalled, "@/usr/bin/", kHome, true, "@/home/.local/share/zubrik/",
         "@/home/.config/zubrik/"},
        {"InstalledXdgSet",
         kInstalled,
         "@/usr/bin/",
         {{"HOME", "@/home"}, {"XDG_DATA_HOME", "@/d"}, {"XDG_CONFIG_HOME", "@/c"}},
         true,
         "@/d/zubrik/",
         "@/c/zubrik/"},
        {"InstalledXdgEmpty",
         kInstalled,
         "@/usr/bin/",
         {{"HOME", "@/home"}, {"XDG_DATA_HOME", ""}, {"XDG_CONFIG_HOME", ""}},
         true,
         "@/home/.local/share/zubrik/",
         "@/home/.config/zubrik/"},
        {"InstalledXdgRelativeIsIgnored",
         kInstalled,
         "@/usr/bin/",
         {{"HOME", "@/home"}, {"XDG_DATA_HOME", "data"}, {"XDG_CONFIG_HOME", "conf"}},
         true,
         "@/home/.local/share/zubrik/",
         "@/home/.config/zubrik/"},
        {"InstalledOnlyConfigSet",
         kInstalled,
         "@/usr/bin/",
         {{"HOME", "@/home/"}, {"XDG_CONFIG_HOME", "@/c"}},
         true,
         "@/home/.local/share/zubrik/",
         "@/c/zubrik/"},
        // The test runs as root in CI and can write the prefix: the layout still decides.
        {"InstalledPrefixTheUserCanWrite", With(kInstalled, "@/usr/bin/"), "@/usr/bin/", kHome,
         true, "@/home/.local/share/zubrik/", "@/home/.config/zubrik/"},
        {"InstalledWithALibraryNextToTheBinaryIsPortable", With(kInstalled, "@/usr/bin/zubrik.txt"),
         "@/usr/bin/", kHome, false, "@/usr/bin/", "@/usr/bin/"},
        {"InstalledWithSettingsNextToTheBinaryIsPortable", With(kInstalled, "@/usr/bin/Zubrik.ini"),
         "@/usr/bin/", kHome, false, "@/usr/bin/", "@/usr/bin/"},
        {"AWordListAloneNextToTheBinaryChangesNothing", With(kInstalled, "@/usr/bin/search.txt"),
         "@/usr/bin/", kHome, true, "@/home/.local/share/zubrik/", "@/home/.config/zubrik/"},
    }),
    [](const auto &info) { return std::string(info.param.name); });

// An installed copy in a temporary prefix, its user's folders under the same root.
class FirstStart : public ::testing::Test
{
protected:
    // Sets folders as DecideProgramFolders gives them for an installed copy, all under the
    // temporary root; the library folder itself is not made, so the tests see whether PlaceSamples
    // creates it.
    void SetUp() override
    {
        fs::create_directories(tmp.File("usr/share/zubrik"));
        tmp.Write("usr/share/zubrik/zubrik.txt", "sample library");
        tmp.Write("usr/share/zubrik/search.txt", "sample words");
        folders.installed = true;
        folders.samples = tmp.Dir() + "usr/share/zubrik/";
        folders.library = tmp.Dir() + "home/.local/share/zubrik/";
        folders.settings = tmp.Dir() + "home/.config/zubrik/";
    }
    // Reads a file from the library folder by its path relative to the temporary root.
    std::string Library(const char *name)
    {
        return tmp.Read("home/.local/share/zubrik/" + std::string(name));
    }
    bool Exists(const char *name) { return fs::exists(folders.library + name); }

    TempDir tmp;
    ProgramFolders folders;
};

TEST_F(FirstStart, PlacesBothSamplesInAFolderItCreates)
{
    ASSERT_TRUE(PlaceSamples(folders));
    EXPECT_EQ(Library("zubrik.txt"), "sample library");
    EXPECT_EQ(Library("search.txt"), "sample words");
    // Masks to the permission bits alone, so only owner read, write and execute may be set on the
    // new library folder.
    EXPECT_EQ(fs::status(folders.library).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(std::distance(fs::directory_iterator(folders.library), {}), 2) << "no temporary left";
}

// A word list already in the library is kept, while the absent library sample is still placed.
TEST_F(FirstStart, NeverReplacesTheUsersWordList)
{
    fs::create_directories(folders.library);
    tmp.Write("home/.local/share/zubrik/search.txt", "my words");
    ASSERT_TRUE(PlaceSamples(folders));
    EXPECT_EQ(Library("zubrik.txt"), "sample library");
    EXPECT_EQ(Library("search.txt"), "my words");
}

// An existing library means nothing is placed, not even the absent word list.
TEST_F(FirstStart, ALibraryThereMeansNoFirstStart)
{
    fs::create_directories(folders.library);
    tmp.Write("home/.local/share/zubrik/zubrik.txt", "my library");
    ASSERT_TRUE(PlaceSamples(folders));
    EXPECT_EQ(Library("zubrik.txt"), "my library");
    EXPECT_FALSE(Exists("search.txt"));
}

TEST_F(FirstStart, APortableCopyPlacesNothing)
{
    // Only installed changes here; PlaceSamples still succeeds but makes no library folder.
    folders.installed = false;
    ASSERT_TRUE(PlaceSamples(folders));
    EXPECT_FALSE(fs::exists(folders.library));
}

// Without the library sample PlaceSamples reports failure, yet the word list is still placed, so
// one missing sample does not stop the other.
TEST_F(FirstStart, MissingSamplesAreReportedAndLeaveNoFile)
{
    fs::remove(tmp.File("usr/share/zubrik/zubrik.txt"));
    EXPECT_FALSE(PlaceSamples(folders));
    EXPECT_FALSE(Exists("zubrik.txt"));
    EXPECT_EQ(Library("search.txt"), "sample words");
}

TEST_F(FirstStart, TheSettingsFolderIsMadeOnlyForAnInstalledCopy)
{
    ASSERT_TRUE(PrepareSettingsFolder(folders));
    EXPECT_TRUE(fs::is_directory(folders.settings));

    // installed keeps its default here; the call succeeds without making the folder.
    ProgramFolders portable;
    portable.settings = tmp.Dir() + "nowhere/";
    EXPECT_TRUE(PrepareSettingsFolder(portable));
    EXPECT_FALSE(fs::exists(portable.settings));
}

TEST(MakeFolders, FailsWhereAPartIsAFile)
{
    TempDir tmp;
    tmp.Write("file", "x");
    // The path runs through a plain file, so no folder can be made below it.
    EXPECT_FALSE(MakeFolders(tmp.Dir() + "file/below/"));
    EXPECT_TRUE(MakeFolders(tmp.Dir() + "a/b/c/"));
    EXPECT_TRUE(MakeFolders(tmp.Dir() + "a/b/c/")) << "an existing folder is fine";
}

} // namespace
