// The writer the importer's output and the settings file share: a temporary file beside the
// target, renamed over it once complete.
#include "platform/files/atomicfile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/filesizelimit.h"
#include "support/tempdir.h"

namespace {

// Sets the process file-creation mask for its lifetime and restores the previous one, which umask
// returns, on destruction; it cannot be copied, so the mask is restored exactly once.
class ScopedUmask
{
public:
    explicit ScopedUmask(mode_t mask) : old_(umask(mask)) {}
    ~ScopedUmask() { umask(old_); }
    ScopedUmask(const ScopedUmask &) = delete;
    ScopedUmask &operator=(const ScopedUmask &) = delete;

private:
    mode_t old_;
};

// False for an empty view, so a name whose random or numbered part is missing never passes.
bool AllOf(std::string_view s, bool (*keep)(char))
{
    return !s.empty() && std::all_of(s.begin(), s.end(), keep);
}

// Spelled out rather than std::isalnum so the check stays plain ASCII whatever the C locale is.
bool IsAlnum(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// ".zubrik.txt." and six letters or digits, as mkstemp makes it.
bool IsRandomTempName(std::string_view name)
{
    // The head is 12 characters, so a matching name is exactly 18 long: the head plus six letters
    // or digits.
    constexpr std::string_view head = ".zubrik.txt.";
    return name.size() == head.size() + 6 && name.starts_with(head) &&
           AllOf(name.substr(head.size()), IsAlnum);
}

// ".zubrik.txt.<this process>-<number>.tmp".
bool IsTaggedTempName(std::string_view name)
{
    // Built from this process's id, so only this process's temporaries match; for id 4321 a name
    // like ".zubrik.txt.4321-7.tmp" passes, and the length test demands at least one character
    // between the dash and ".tmp".
    const std::string head = ".zubrik.txt." + std::to_string(getpid()) + "-";
    constexpr std::string_view tail = ".tmp";
    return name.size() > head.size() + tail.size() && name.starts_with(head) &&
           name.ends_with(tail) &&
           AllOf(name.substr(head.size(), name.size() - head.size() - tail.size()), IsDigit);
}

// Sorted because directory_iterator gives no fixed order, so the lists compare equal whatever
// order the file system returns.
std::vector<std::string> Entries(const TempDir &dir)
{
    std::vector<std::string> names;
    for (const auto &e : std::filesystem::directory_iterator(dir.Dir()))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// None writes freely, PartWay puts a 64 KiB file size limit in force after Open so writing fails
// midway, and NoFolder aims at a file in a folder that does not exist so Open itself fails.
enum class Fault { None, PartWay, NoFolder };

// One scenario: pieces go to Write in order, result is what Commit must return, and opens is
// whether Open succeeds; after and mode are checked only when a target is expected to exist
// afterwards.
struct Row
{
    const char *name;
    AtomicFile::TempName temp;
    std::optional<mode_t> before; // the mode of an "old" file there, if one is
    Fault fault;
    std::vector<std::string> pieces;
    AtomicFile::Result result;
    bool opens;
    int error;         // the errno reported, 0 when none
    std::string after; // the target's content afterwards
    mode_t mode;       // and its mode
};

// 3 << 20 is 3,145,728 bytes, far past the 64 KiB limit of the PartWay rows.
const std::string kBig(3u << 20, 'b'); // written without the gathering buffer
const std::string kSmall(4096, 's');

} // namespace

TEST(AtomicFile, ReplacesOrCreatesWholeOrNotAtAll)
{
    using R = AtomicFile::Result;
    using T = AtomicFile::TempName;
    // 600 pieces of 4,096 bytes make 2,457,600 bytes, so the PartWay row using them crosses the 64
    // KiB limit partway through.
    const std::vector<std::string> manySmall(600, kSmall); // 2.4 MB, gathered and flushed
    std::string manySmallJoined;
    for (const std::string &s : manySmall)
        manySmallJoined += s;
    // Rows with an old file expect its mode to be kept, and new files expect 0644 under the 022
    // mask set below. Every failing row expects the target exactly as it was before, or absent.
    const std::vector<Row> rows = {
        {"new file, random temporary",
         T::Random,
         std::nullopt,
         Fault::None,
         {"A\r\n", "B\r\n"},
         R::Placed,
         true,
         0,
         "A\r\nB\r\n",
         0644},
        {"new file, tagged temporary",
         T::ProcessTagged,
         std::nullopt,
         Fault::None,
         {"A\r\n", "B\r\n"},
         R::Placed,
         true,
         0,
         "A\r\nB\r\n",
         0644},
        {"replaced file keeps its mode, random",
         T::Random,
         0640,
         Fault::None,
         {"new\r\n"},
         R::Placed,
         true,
         0,
         "new\r\n",
         0640},
        {"replaced file keeps its mode, tagged",
         T::ProcessTagged,
         0604,
         Fault::None,
         {"new\r\n"},
         R::Placed,
         true,
         0,
         "new\r\n",
         0604},
        {"small, large and small pieces stay in order",
         T::Random,
         0600,
         Fault::None,
         {"head", kBig, "tail"},
         R::Placed,
         true,
         0,
         "head" + kBig + "tail",
         0600},
        {"many small pieces", T::ProcessTagged, std::nullopt, Fault::None, manySmall, R::Placed,
         true, 0, manySmallJoined, 0644},
        {"a large write that fails part-way keeps the old file, random",
         T::Random,
         0640,
         Fault::PartWay,
         {"head", kBig},
         R::WriteFailed,
         true,
         EFBIG,
         "old\r\n",
         0640},
        {"gathered writes that fail part-way keep the old file, tagged", T::ProcessTagged, 0640,
         Fault::PartWay, manySmall, R::WriteFailed, true, EFBIG, "old\r\n", 0640},
        {"a failure part-way creates nothing",
         T::Random,
         std::nullopt,
         Fault::PartWay,
         {kBig},
         R::WriteFailed,
         true,
         EFBIG,
         "",
         0},
        {"no folder, random",
         T::Random,
         std::nullopt,
         Fault::NoFolder,
         {},
         R::WriteFailed,
         false,
         ENOENT,
         "",
         0},
        {"no folder, tagged",
         T::ProcessTagged,
         std::nullopt,
         Fault::NoFolder,
         {},
         R::WriteFailed,
         false,
         ENOENT,
         "",
         0},
    };
    // Fixes the mask for every row, so the 0644 expected for new targets does not depend on
    // whatever mask the process started with.
    const ScopedUmask mask(022);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh folder per row, so one row's files never show up in the next row's Entries.
        TempDir dir;
        const std::string target =
            row.fault == Fault::NoFolder ? dir.File("missing/zubrik.txt") : dir.File("zubrik.txt");
        // chmod is not subject to the mask, so the old file gets exactly the row's mode, for
        // example 0604.
        if (row.before) {
            dir.Write("zubrik.txt", "old\r\n");
            ASSERT_EQ(chmod(target.c_str(), *row.before), 0);
        }
        struct stat old
        {
        };
        // replacing is true only when something already exists at the target; its stat goes to
        // Commit so the new content can keep the old mode, while a new file gets nullptr.
        const bool replacing = stat(target.c_str(), &old) == 0;
        {
            AtomicFile file;
            const bool opened = file.Open(target, {row.temp, false, false}, replacing);
            ASSERT_EQ(opened, row.opens);
            if (!opened) {
                EXPECT_EQ(file.Error(), row.error);
            } else {
                // The temporary must sit in the target's own folder, since rename replaces a file
                // in one step only within one file system.
                const std::string name = std::filesystem::path(file.TempPath()).filename();
                EXPECT_TRUE(row.temp == T::Random ? IsRandomTempName(name) : IsTaggedTempName(name))
                    << name;
                EXPECT_EQ(std::filesystem::path(file.TempPath()).parent_path(),
                          std::filesystem::path(target).parent_path());
                // The limit starts only after Open and the name checks, so only the writes hit it,
                // and it ends with this block once Commit has run.
                std::optional<ScopedFileSizeLimit> limit;
                if (row.fault == Fault::PartWay)
                    limit.emplace(64 * 1024);
                // Write's result is not checked here; the rows expect any failure to show in
                // Commit's result and in Error.
                for (const std::string &piece : row.pieces)
                    file.Write(piece);
                EXPECT_EQ(file.Commit(replacing ? &old : nullptr), row.result);
                // Error holds the errno of the failure, for example EFBIG once the size limit was
                // crossed, and 0 after a successful save.
                EXPECT_EQ(file.Error(), row.error);
                // Checked while the writer still exists: after a successful Commit the temporary
                // must already be gone by rename, not left for the destructor.
                if (row.result == R::Placed) {
                    EXPECT_EQ(Entries(dir), std::vector<std::string>{"zubrik.txt"})
                        << "the temporary is renamed into place";
                }
            }
        }
        // Whatever happened, nothing but the target is left in its folder.
        const bool expectTarget = row.before || row.result == R::Placed;
        EXPECT_EQ(Entries(dir), expectTarget ? std::vector<std::string>{"zubrik.txt"}
                                             : std::vector<std::string>{});
        // With no target expected, as after a failed Open or a failed first save, there is no
        // content or mode to check.
        if (!expectTarget)
            continue;
        EXPECT_EQ(dir.Read("zubrik.txt"), row.after);
        struct stat st
        {
        };
        ASSERT_EQ(stat(target.c_str(), &st), 0);
        // Masking with 07777 drops the file-type bits, so a regular file's 0100640 compares as
        // 0640.
        EXPECT_EQ(st.st_mode & 07777, row.mode);
    }
}

// A temporary that a killed save of the settings file left behind goes with the next save;
// the importer's random temporaries are never taken for one.
TEST(AtomicFile, OnlyTaggedWritersRemoveTheLeftOversOfDeadSaves)
{
    // A left-over is expected to go only when the writer is tagged, the name belongs to this
    // target and its process id is not a running process; getppid supplies a live process that is
    // not this one.
    struct LeftOverRow
    {
        const char *name;
        AtomicFile::TempName temp;
        std::string leftOver;
        bool removed;
    };
    // No process has an id above the kernel's limit (at most 4194304).
    const std::vector<LeftOverRow> rows = {
        {"tagged, a dead save's", AtomicFile::TempName::ProcessTagged, ".zubrik.txt.99999999-3.tmp",
         true},
        {"tagged, a live process's", AtomicFile::TempName::ProcessTagged,
         ".zubrik.txt." + std::to_string(getppid()) + "-3.tmp", false},
        {"tagged, another file's", AtomicFile::TempName::ProcessTagged, ".other.txt.99999999-3.tmp",
         false},
        {"random", AtomicFile::TempName::Random, ".zubrik.txt.99999999-3.tmp", false},
    };
    for (const LeftOverRow &row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        // The left-over is written before Open, so the writer finds it already in place.
        dir.Write(row.leftOver, "half");
        AtomicFile file;
        ASSERT_TRUE(file.Open(dir.File("zubrik.txt"), {row.temp, false, true}, false));
        file.Write("A\r\n");
        ASSERT_EQ(file.Commit(nullptr), AtomicFile::Result::Placed);
        EXPECT_EQ(std::filesystem::exists(dir.File(row.leftOver)), !row.removed);
        EXPECT_EQ(dir.Read("zubrik.txt"), "A\r\n");
    }
}

namespace {

// A file with other names gets the new content in place, every name seeing it, and only
// once there is room for all of it: without, it stays as it was under every name.
TEST(AtomicFile, AHardLinkedTargetIsRewrittenInPlaceOnlyWithRoom)
{
    using R = AtomicFile::Result;
    struct LinkRow
    {
        const char *name;
        AtomicFile::TempName temp;
        std::size_t newSize;
        std::optional<rlim_t> limit;
        R result;
    };
    // The old content is 4,082 bytes. Under the 4,090-byte limit, writing 4,100 new bytes cannot
    // complete, so both names must still read the 4,082 'o' bytes; without a limit, 5,000 or 100
    // bytes replace them under both names.
    const std::size_t oldSize = 4082;
    const std::vector<LinkRow> rows = {
        {"longer, random temporary", AtomicFile::TempName::Random, 5000, std::nullopt, R::Placed},
        {"longer, tagged temporary", AtomicFile::TempName::ProcessTagged, 5000, std::nullopt,
         R::Placed},
        {"shorter leaves nothing behind", AtomicFile::TempName::Random, 100, std::nullopt,
         R::Placed},
        {"no room for the copy", AtomicFile::TempName::Random, 4100, 4090, R::WriteFailed},
        {"no room for the copy, tagged", AtomicFile::TempName::ProcessTagged, 4100, 4090,
         R::WriteFailed},
    };
    for (const LinkRow &row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        const std::string before(oldSize, 'o');
        const std::string after(row.newSize, 'n');
        dir.Write("zubrik.txt", before);
        // A second name for the same file: a rename over zubrik.txt would leave other.txt on the
        // old content, so both names must read whatever the save leaves.
        ASSERT_EQ(link(dir.File("zubrik.txt").c_str(), dir.File("other.txt").c_str()), 0);
        struct stat old
        {
        };
        ASSERT_EQ(stat(dir.File("zubrik.txt").c_str(), &old), 0);
        R result = R::PlaceFailed;
        {
            AtomicFile file;
            ASSERT_TRUE(file.Open(dir.File("zubrik.txt"), {row.temp, false, false}, true));
            std::optional<ScopedFileSizeLimit> limit;
            if (row.limit)
                limit.emplace(*row.limit);
            file.Write(after);
            result = file.Commit(&old);
        }
        // The block has ended, so the limit and the writer are gone before the files are read.
        EXPECT_EQ(result, row.result);
        const std::string expected = row.result == R::Placed ? after : before;
        EXPECT_EQ(dir.Read("zubrik.txt"), expected);
        EXPECT_EQ(dir.Read("other.txt"), expected);
        struct stat now
        {
        };
        ASSERT_EQ(stat(dir.File("zubrik.txt").c_str(), &now), 0);
        EXPECT_EQ(now.st_ino, old.st_ino) << "the same file, not a new one";
        // Still two links, so neither name was replaced by a new file.
        EXPECT_EQ(now.st_nlink, 2u);
        // Only the two names remain, so neither a shorter rewrite nor a failed one leaves a
        // temporary behind.
        EXPECT_EQ(Entries(dir), (std::vector<std::string>{"other.txt", "zubrik.txt"}));
    }
}

// Two writers of one target side by side: the second never takes the first's temporary
// for a left-over, as its lock says it is being written.
TEST(AtomicFile, ARandomTemporaryBeingWrittenIsKept)
{
    TempDir dir;
    AtomicFile first;
    // Both writers use default options; the first keeps its temporary open and uncommitted while
    // the second opens, writes and commits the same target.
    ASSERT_TRUE(first.Open(dir.File("zubrik.txt"), {}, false));
    first.Write("first\r\n");
    {
        AtomicFile second;
        ASSERT_TRUE(second.Open(dir.File("zubrik.txt"), {}, false));
        second.Write("second\r\n");
        EXPECT_TRUE(std::filesystem::exists(first.TempPath()));
        ASSERT_EQ(second.Commit(nullptr), AtomicFile::Result::Placed);
    }
    // The second's Commit must leave the first's temporary in place, and the first then commits
    // over the second's result, so the content read below is the first's.
    EXPECT_TRUE(std::filesystem::exists(first.TempPath()));
    ASSERT_EQ(first.Commit(nullptr), AtomicFile::Result::Placed);
    EXPECT_EQ(dir.Read("zubrik.txt"), "first\r\n");
    EXPECT_EQ(Entries(dir), std::vector<std::string>{"zubrik.txt"});
}

} // namespace
