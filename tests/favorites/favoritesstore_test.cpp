// Marking favourites, recording copies, and writing the file so that nothing is lost.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "favorites/favoritesstore.h"
#include "support/filesizelimit.h"
#include "support/recordingnotifier.h"
#include "support/tempdir.h"

namespace {

namespace fs = std::filesystem;

// A two-line AA with CR LF breaks; the number gives each AA distinct bytes.
std::string AA(int n)
{
    return "AA " + std::to_string(n) + "\r\n  line two\r\n";
}

std::string Title(int n)
{
    return "title " + std::to_string(n);
}

std::vector<std::string> TitlesOf(const std::vector<FavoriteEntry> &entries)
{
    std::vector<std::string> out;
    for (const FavoriteEntry &e : entries)
        out.push_back(e.firstLine);
    return out;
}

std::vector<long long> CountsOf(const std::vector<FavoriteEntry> &entries)
{
    std::vector<long long> out;
    for (const FavoriteEntry &e : entries)
        out.push_back(e.count);
    return out;
}

// The names in the folder, sorted, to spot a temporary file a save left behind.
std::vector<std::string> Entries(const TempDir &dir)
{
    std::vector<std::string> names;
    for (const auto &e : fs::directory_iterator(dir.Dir()))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Each test starts from a load of a path where no file exists yet. Members start in declaration
// order, and path relies on that, since it is built from dir.
class Store : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(store.Load(path, notifier), ReadStatus::Missing); }

    TempDir dir;
    std::string path = dir.File(kFavoritesFileName);
    RecordingNotifier notifier;
    FavoritesStore store;
};

TEST_F(Store, ToggleMarksAndUnmarksInTheOrderOfMarking)
{
    EXPECT_FALSE(store.Changed());
    // Marked out of numeric order, to show the list keeps the order of marking, not of number.
    EXPECT_TRUE(store.ToggleFavorite(3, AA(3), Title(3)));
    EXPECT_TRUE(store.ToggleFavorite(1, AA(1), Title(1)));
    EXPECT_TRUE(store.ToggleFavorite(2, AA(2), Title(2)));
    EXPECT_TRUE(store.Changed());
    EXPECT_EQ(TitlesOf(store.Favorites()),
              (std::vector<std::string>{Title(3), Title(1), Title(2)}));
    EXPECT_TRUE(store.IsFavorite(AA(1)));

    // False: the second toggle of AA 1 takes its mark off.
    EXPECT_FALSE(store.ToggleFavorite(1, AA(1), Title(1)));
    EXPECT_FALSE(store.IsFavorite(AA(1)));
    EXPECT_TRUE(store.ToggleFavorite(1, AA(1), Title(1)));
    EXPECT_EQ(TitlesOf(store.Favorites()), (std::vector<std::string>{Title(3), Title(2), Title(1)}))
        << "marked again, it comes last";
    EXPECT_EQ(store.Favorites().back().aa, 1);
    // The re-marked entry takes the position given to the toggle as its aa and hint, and its count
    // starts again at zero.
    EXPECT_EQ(store.Favorites().back().hint, 1);
    EXPECT_EQ(store.Favorites().back().count, 0);
    EXPECT_TRUE(store.Recent().empty()) << "a mark is no copy";

    // An AA equal byte for byte to a favourite is that favourite, wherever it stands, and
    // its line breaks do not matter.
    std::string lf = AA(2);
    // The same AA with LF breaks only.
    lf.erase(std::remove(lf.begin(), lf.end(), '\r'), lf.end());
    EXPECT_TRUE(store.IsFavorite(lf));
    // A different position and title still find favourite 2 and take its mark off, since the match
    // goes by the AA.
    EXPECT_FALSE(store.ToggleFavorite(40, lf, "elsewhere"));
    EXPECT_EQ(TitlesOf(store.Favorites()), (std::vector<std::string>{Title(3), Title(1)}));
}

TEST_F(Store, RecentHoldsTheLastFiftyNewestFirstWithTheirCounts)
{
    // Sixty copies of distinct AAs, ten more than the list keeps.
    for (int n = 0; n < 60; ++n)
        store.RecordCopy(n, AA(n), Title(n));
    ASSERT_EQ(store.Recent().size(), kRecentLimit);
    EXPECT_EQ(store.Recent().front().firstLine, Title(59));
    EXPECT_EQ(store.Recent().back().firstLine, Title(10)) << "the ten oldest went";
    EXPECT_EQ(store.Recent().front().aa, 59);

    // Copying 30 twice more moves it to the front with count 1 + 2 = 3 and leaves the size at
    // fifty.
    store.RecordCopy(30, AA(30), Title(30));
    store.RecordCopy(30, AA(30), Title(30));
    EXPECT_EQ(store.Recent().size(), kRecentLimit);
    EXPECT_EQ(store.Recent()[0].firstLine, Title(30));
    EXPECT_EQ(store.Recent()[0].count, 3);
    EXPECT_EQ(store.Recent()[1].firstLine, Title(59));
    const std::vector<std::string> titles = TitlesOf(store.Recent());
    EXPECT_EQ(std::count(titles.begin(), titles.end(), Title(30)), 1) << "moved, not added";
    EXPECT_EQ(store.Recent().back().firstLine, Title(10)) << "nothing dropped for a move";

    // One that had dropped out comes back new, and the oldest goes.
    store.RecordCopy(5, AA(5), "five again");
    EXPECT_EQ(store.Recent()[0].firstLine, "five again");
    EXPECT_EQ(store.Recent()[0].count, 1);
    EXPECT_EQ(store.Recent().back().firstLine, Title(11));

    // The file keeps order and counts.
    ASSERT_EQ(store.Save(), FavoritesStore::SaveResult::Saved);
    FavoritesStore again;
    ASSERT_EQ(again.Load(path, notifier), ReadStatus::Ok);
    EXPECT_EQ(TitlesOf(again.Recent()), TitlesOf(store.Recent()));
    EXPECT_EQ(CountsOf(again.Recent()), CountsOf(store.Recent()));
}

TEST_F(Store, AFavouriteAndARecentEntryOfOneAAAreTwoEntries)
{
    store.RecordCopy(7, AA(7), Title(7));
    EXPECT_TRUE(store.ToggleFavorite(7, AA(7), Title(7)));
    store.RecordCopy(7, AA(7), Title(7));
    store.RecordCopy(8, AA(8), Title(8));
    ASSERT_EQ(store.Favorites().size(), 1u);
    EXPECT_EQ(store.Favorites()[0].count, 1) << "copies since it was marked";
    EXPECT_EQ(TitlesOf(store.Recent()), (std::vector<std::string>{Title(8), Title(7)}));
    EXPECT_EQ(CountsOf(store.Recent()), (std::vector<long long>{1, 2}));

    EXPECT_FALSE(store.ToggleFavorite(7, AA(7), Title(7)));
    EXPECT_TRUE(store.Favorites().empty());
    EXPECT_EQ(TitlesOf(store.Recent()), (std::vector<std::string>{Title(8), Title(7)}))
        << "taking the mark off leaves the recent entry";
}

TEST_F(Store, AFirstLineLongerThanARowIsCutAtACharacterStart)
{
    // 1023 ASCII bytes, then two-byte characters: byte 1024 would be the second of one.
    std::string kana(1023, 'a');
    for (int i = 0; i < 5; ++i)
        kana += "\x82\xa0";
    // The cut at 1024 bytes would fall inside the first two-byte character, so it steps back to
    // 1023; plain ASCII, as for 'b', is cut at exactly 1024.
    store.RecordCopy(0, AA(0), kana);
    EXPECT_EQ(store.Recent()[0].firstLine, std::string(1023, 'a'));
    store.RecordCopy(1, AA(1), std::string(2000, 'b'));
    EXPECT_EQ(store.Recent()[0].firstLine, std::string(1024, 'b'));
}

TEST_F(Store, WritesOnlyWhenSomethingChanged)
{
    // Nothing has changed since the load, so the store writes no file, not even an empty one.
    EXPECT_EQ(store.Save(), FavoritesStore::SaveResult::Unchanged);
    EXPECT_FALSE(fs::exists(path)) << "no file for nothing";

    store.RecordCopy(1, AA(1), Title(1));
    ASSERT_EQ(store.Save(), FavoritesStore::SaveResult::Saved);
    EXPECT_FALSE(store.Changed());
    EXPECT_EQ(Entries(dir), std::vector<std::string>{kFavoritesFileName}) << "no temporary left";
    // Inode and change time before and after: if the second Save had replaced or touched the file,
    // one of them would differ.
    struct stat before
    {
    };
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    EXPECT_EQ(store.Save(), FavoritesStore::SaveResult::Unchanged);
    struct stat after
    {
    };
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "not written again";
    EXPECT_EQ(after.st_ctim.tv_nsec, before.st_ctim.tv_nsec);
}

// A save that cannot write leaves the file as it was, says so, and keeps the change for the
// next save.
TEST(StoreSave, AFailedWriteLeavesTheOldFileAndReportsIt)
{
    enum class Fault { FullDisk, ReadOnlyFile, DirectoryThere, NoFolder };
    struct Row
    {
        const char *name;
        Fault fault;
    };
    const std::vector<Row> rows = {
        {"the disk is full", Fault::FullDisk},
        {"the file is read-only, even for root", Fault::ReadOnlyFile},
        {"a folder stands at the file's name", Fault::DirectoryThere},
        {"the folder is gone", Fault::NoFolder},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        // NoFolder points into a subfolder that is never made.
        const std::string path = row.fault == Fault::NoFolder
                                     ? dir.File("gone/" + std::string(kFavoritesFileName))
                                     : dir.File(kFavoritesFileName);
        RecordingNotifier notifier;
        std::string old;
        if (row.fault == Fault::DirectoryThere) {
            fs::create_directory(path);
        } else if (row.fault != Fault::NoFolder) {
            // The faults other than a folder in the way need an old file whose content must
            // survive.
            FavoritesStore first;
            first.Load(path, notifier);
            first.ToggleFavorite(1, AA(1), Title(1));
            ASSERT_EQ(first.Save(), FavoritesStore::SaveResult::Saved);
            old = dir.Read(kFavoritesFileName);
        }
        if (row.fault == Fault::ReadOnlyFile) {
            // Read-only mode on the old file; the store must still report Failed and leave the
            // content as it was.
            ASSERT_EQ(chmod(path.c_str(), 0444), 0);
        }

        FavoritesStore store;
        store.Load(path, notifier);
        // Two hundred copies with titles of over 500 bytes: the fifty recent entries kept make a
        // file far larger than the old one plus 100 bytes, so the size limit is hit.
        for (int n = 0; n < 200; ++n)
            store.RecordCopy(n, AA(n), std::string(500, 'x') + Title(n));
        {
            // The limit lasts only for this Save; the retry in the FullDisk case below runs
            // without it.
            std::optional<ScopedFileSizeLimit> limit;
            if (row.fault == Fault::FullDisk)
                limit.emplace(old.size() + 100);
            EXPECT_EQ(store.Save(), FavoritesStore::SaveResult::Failed);
        }
        // Changed stays true, so the next Save still has the change to write.
        EXPECT_TRUE(store.Changed());
        EXPECT_TRUE(notifier.notices.empty()) << "the caller shows its notice";
        if (row.fault == Fault::DirectoryThere) {
            EXPECT_TRUE(fs::is_directory(path));
            EXPECT_TRUE(fs::is_empty(path));
        } else if (row.fault == Fault::NoFolder) {
            EXPECT_FALSE(fs::exists(fs::path(path).parent_path()));
        } else {
            EXPECT_EQ(dir.Read(kFavoritesFileName), old);
            EXPECT_EQ(Entries(dir), std::vector<std::string>{kFavoritesFileName})
                << "the temporary is gone";
        }

        // Without the limit, the retry writes all fifty recent entries and the favourite marked by
        // the first store.
        if (row.fault == Fault::FullDisk) {
            EXPECT_EQ(store.Save(), FavoritesStore::SaveResult::Saved) << "room again";
            FavoritesStore again;
            again.Load(path, notifier);
            EXPECT_EQ(again.Recent().size(), kRecentLimit);
            EXPECT_EQ(again.Favorites().size(), 1u);
        }
    }
}

TEST(StoreSave, KeepsALinkAndAFileOfSeveralNames)
{
    TempDir dir;
    RecordingNotifier notifier;
    // The favourites path is a symlink to real/favourites, which also has the hard link "other
    // name"; a save must keep the link and bring new content to both names.
    fs::create_directory(dir.File("real"));
    const std::string real = dir.File("real/favourites");
    const std::string link = dir.File(kFavoritesFileName);
    const std::string other = dir.File("other name");
    // An empty file loads as Ok with no entries.
    dir.Write("real/favourites", "");
    fs::create_symlink(real, link);
    fs::create_hard_link(real, other);

    FavoritesStore store;
    ASSERT_EQ(store.Load(link, notifier), ReadStatus::Ok);
    store.RecordCopy(4, AA(4), Title(4));
    ASSERT_EQ(store.Save(), FavoritesStore::SaveResult::Saved);
    EXPECT_TRUE(fs::is_symlink(link)) << "the link stays a link";
    EXPECT_EQ(dir.Read("real/favourites"), dir.Read("other name")) << "both names, new content";
    FavoritesStore again;
    ASSERT_EQ(again.Load(other, notifier), ReadStatus::Ok);
    EXPECT_EQ(TitlesOf(again.Recent()), std::vector<std::string>{Title(4)});
}

// The program killed while it writes the temporary file: the file keeps its old content, and
// the next save clears what the killed one left.
TEST(StoreSave, ACrashBeforeTheRenameLeavesTheOldFile)
{
    TempDir dir;
    RecordingNotifier notifier;
    const std::string path = dir.File(kFavoritesFileName);
    {
        FavoritesStore first;
        first.Load(path, notifier);
        first.ToggleFavorite(1, AA(1), Title(1));
        first.RecordCopy(2, AA(2), Title(2));
        ASSERT_EQ(first.Save(), FavoritesStore::SaveResult::Saved);
    }
    const std::string old = dir.Read(kFavoritesFileName);

    FavoritesStore store;
    ASSERT_EQ(store.Load(path, notifier), ReadStatus::Ok);
    for (int n = 0; n < 50; ++n)
        store.RecordCopy(n, AA(n), std::string(200, 'y') + Title(n));
    // The child holds its own copy of the store with fifty unsaved copies, so only the child's
    // save is killed and the parent's store stays changed.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Files may not grow past the old one's size, and going past it kills the process,
        // as SIGXFSZ does when nothing catches it: part of the temporary is on the disk.
        signal(SIGXFSZ, SIG_DFL);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        // The soft limit is the old file's size. Fifty titles of over 200 bytes make the new
        // content larger, so writing the temporary raises SIGXFSZ part-way through.
        limit.rlim_cur = old.size();
        setrlimit(RLIMIT_FSIZE, &limit);
        store.Save();
        // Reached only if Save returns; _exit ends the child without running the test framework's
        // exit handlers.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The child must have died of SIGXFSZ, which shows the write stopped part-way rather than
    // finishing.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "status " << status;

    EXPECT_EQ(dir.Read(kFavoritesFileName), old);
    const std::vector<std::string> left = Entries(dir);
    ASSERT_EQ(left.size(), 2u) << "the killed save left its temporary";
    FavoritesStore reread;
    ASSERT_EQ(reread.Load(path, notifier), ReadStatus::Ok);
    EXPECT_EQ(TitlesOf(reread.Favorites()), std::vector<std::string>{Title(1)});
    EXPECT_EQ(TitlesOf(reread.Recent()), std::vector<std::string>{Title(2)});

    // The parent's store is still changed; this save succeeds, and the folder is back to the one
    // favourites file.
    ASSERT_EQ(store.Save(), FavoritesStore::SaveResult::Saved);
    EXPECT_EQ(Entries(dir), std::vector<std::string>{kFavoritesFileName});
    EXPECT_TRUE(notifier.notices.empty());
}

} // namespace
