// The definition file through its index: every Read answers as a whole pass over the file
// answers, and a file changed in any way between two Reads is read as it is now.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "aalib/libraryreader.h"
#include "platform/files/filewatch.h"
#include "support/deflines.h"
#include "support/tempdir.h"

namespace {

// Compares only status, count and text, so any other fields of a reading, such as changed, may
// differ between the indexed and the whole-pass reader.
void ExpectSameReading(const AAReading &got, const AAReading &want)
{
    EXPECT_EQ(got.status, want.status);
    EXPECT_EQ(got.count, want.count);
    EXPECT_EQ(got.text, want.text);
}

// A library of random lines: separators, near-separators, blank lines, text with anchors,
// line ends of every kind, sometimes UTF-8 with or without its mark, sometimes a NUL.
std::string RandomLibrary(std::mt19937 &rng, std::size_t lines)
{
    // Kinds 0 and 1 give separators (one in five lines), 2 a near-separator, 3 a blank line, 4 a
    // line with an anchor, and 5 to 9 random text.
    std::uniform_int_distribution<int> kind(0, 9);
    std::uniform_int_distribution<int> lineEnd(0, 3);
    std::uniform_int_distribution<int> length(0, 60);
    // One library in three is UTF-8, and half of those start with the mark, so the reader meets
    // all three openings.
    const bool utf8 = rng() % 3 == 0;
    std::string out = utf8 && rng() % 2 == 0 ? "\xEF\xBB\xBF" : "";
    for (std::size_t i = 0; i < lines; ++i) {
        switch (kind(rng)) {
        case 0:
        case 1:
            out += SEP;
            break;
        case 2:
            // Runs of 37 to 39 hyphens, which a separator test must not take for a separator
            // unless one of them equals SEP.
            out += std::string(37 + rng() % 3, '-');
            break;
        case 3:
            break; // blank
        case 4:
            // The same anchored line, written in UTF-8 or in the code page to match the library's
            // encoding.
            out += utf8 ? "\xE3\x81\x82>>1 \xE3\x80\x9C" : "\x82\xA0>>1 \x81\x60";
            break;
        default:
            // Printable characters from '!' up to 89 past it, from 0 to 60 of them.
            for (int k = length(rng); k > 0; --k)
                out += static_cast<char>('!' + rng() % 90);
        }
        switch (lineEnd(rng)) {
        case 0:
            out += "\r\n";
            break;
        case 1:
            out += "\n";
            break;
        case 2:
            out += "\r";
            break;
        default:
            // Only the last line may end without a break; any other line in this branch still gets
            // a LF so lines never run together.
            out += i + 1 == lines ? "" : "\n";
        }
    }
    // One library in eight gets a NUL at a tenth of its length, 0/10 to 9/10, so the text may end
    // anywhere, even at its very start.
    if (rng() % 8 == 0)
        out.insert(out.size() * (rng() % 10) / 10, 1, '\0');
    return out;
}

TEST(IndexedReader, AnswersAsTheWholePassOnRandomLibraries)
{
    // A fixed seed keeps every random library the same on each run, so a failure can be repeated.
    std::mt19937 rng(20261217);
    // Sizes around and past the 256 KiB reads, so that separators fall across them.
    const std::vector<std::size_t> lineCounts = {0, 1, 2, 5, 40, 300, 9000, 30000};
    for (std::size_t lines : lineCounts) {
        for (int round = 0; round < 6; ++round) {
            const std::string bytes = RandomLibrary(rng, lines);
            SCOPED_TRACE(std::to_string(lines) + " lines, round " + std::to_string(round));
            TempDir dir;
            dir.Write("zubrik.txt", bytes);
            IndexedLibraryReader indexed(dir.File("zubrik.txt"));
            DefinitionFileReader whole(dir.File("zubrik.txt"));
            const AAReading first = indexed.Read(0);
            ExpectSameReading(first, whole.Read(0));
            // Only after this first Read can later Reads be answered from the index.
            EXPECT_FALSE(indexed.LastReadFromIndex()) << "the first Read builds the index";
            EXPECT_TRUE(indexed.Holds());
            // Three indexes past the last AA are read too, as is -1 at the loop's start, so
            // answers out of range must also match the whole pass.
            const long long last = first.count + 3;
            for (long long index = -1; index <= last; ++index) {
                // The first 40 indexes are read in order, the rest scattered: with last 43, index
                // 41 reads 287 % 44 = 23.
                const long long at = index < 40 ? index : index * 7 % (last + 1);
                SCOPED_TRACE(at);
                ExpectSameReading(indexed.Read(at), whole.Read(at));
                EXPECT_TRUE(indexed.LastReadFromIndex());
                // The break comes after the read, so at most 202 reads are made per library.
                if (index > 200)
                    break; // enough of a big library
            }
        }
    }
}

void SetTimes(const std::string &path, const struct stat &st)
{
    // The access and change times saved before a write, so that restoring them leaves only the
    // bytes different.
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

struct ChangeCase
{
    const char *name;
    // Changes the library at `path` in the folder `dir`; false to skip the row (said why).
    std::function<bool(const TempDir &dir, const std::string &path)> change;
    // Every row but the first expects false: each change must push the Read after it to the whole
    // file.
    bool fromIndex; // the Read after it may still be served by the index
};

// Written before each change row and again after it, so that every row starts from the same
// library.
const std::string kBefore = CrLf({"a>>b", SEP, "bbbb", SEP, "cc"});

TEST(IndexedReader, EveryChangeIsSeenByTheNextRead)
{
    const std::vector<ChangeCase> cases = {
        {"nothing changed", [](const TempDir &, const std::string &) { return true; }, true},
        {"rewritten in place, same size and times",
         [](const TempDir &, const std::string &path) {
             // Taken before the write so the old times can be put back at the end of this change.
             struct stat st
             {
             };
             stat(path.c_str(), &st);
             // Same length as kBefore, "bbbb" becoming "xyzw", so size and times give nothing
             // away.
             const std::string after = CrLf({"a>>b", SEP, "xyzw", SEP, "cc"});
             const int fd = open(path.c_str(), O_WRONLY);
             EXPECT_EQ(pwrite(fd, after.data(), after.size(), 0),
                       static_cast<ssize_t>(after.size()));
             close(fd);
             SetTimes(path, st);
             return true;
         },
         false},
        {"replaced by a rename",
         [](const TempDir &dir, const std::string &path) {
             dir.Write("new.txt", CrLf({"n", SEP, "renamed", SEP, "c", SEP, "d"}));
             std::filesystem::rename(dir.File("new.txt"), path);
             return true;
         },
         false},
        {"appended to",
         [](const TempDir &, const std::string &path) {
             const int fd = open(path.c_str(), O_WRONLY | O_APPEND);
             const std::string more = CrLf({SEP, "more"});
             EXPECT_EQ(write(fd, more.data(), more.size()), static_cast<ssize_t>(more.size()));
             close(fd);
             return true;
         },
         false},
        {"truncated",
         [](const TempDir &, const std::string &path) {
             EXPECT_EQ(truncate(path.c_str(), 12), 0);
             return true;
         },
         false},
        {"removed",
         [](const TempDir &, const std::string &path) {
             std::filesystem::remove(path);
             return true;
         },
         false},
        {"made unreadable",
         [](const TempDir &, const std::string &path) {
             // Permissions of 0 deny reading only to a user who is not root, so the row is skipped
             // when the file stays readable.
             chmod(path.c_str(), 0);
             if (access(path.c_str(), R_OK) == 0) {
                 std::printf("[ skipped ] the test runs as root, who reads any file\n");
                 return false;
             }
             return true;
         },
         false},
        {"turned into a folder",
         [](const TempDir &, const std::string &path) {
             std::filesystem::remove(path);
             std::filesystem::create_directory(path);
             return true;
         },
         false},
        {"only its times touched",
         [](const TempDir &, const std::string &path) {
             // A null times array sets both times to now, leaving the bytes as they were.
             EXPECT_EQ(utimensat(AT_FDCWD, path.c_str(), nullptr, 0), 0);
             return true;
         },
         false},
        {"the notification queue overflowed",
         [](const TempDir &, const std::string &) {
             FileWatch::ReportOverflowForTests();
             return true;
         },
         false},
    };
    for (const ChangeCase &c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.Write("zubrik.txt", kBefore);
        const std::string path = dir.File("zubrik.txt");
        IndexedLibraryReader indexed(path);
        DefinitionFileReader whole(path);
        // Two Reads: the first builds the index, the second must be served from it, which is
        // asserted before the change.
        ExpectSameReading(indexed.Read(1), whole.Read(1));
        ExpectSameReading(indexed.Read(1), whole.Read(1));
        ASSERT_TRUE(indexed.LastReadFromIndex());
        if (!c.change(dir, path))
            continue;
        const AAReading now = indexed.Read(1);
        ExpectSameReading(now, whole.Read(1));
        EXPECT_EQ(indexed.LastReadFromIndex(), c.fromIndex);
        // Every change but the overflow must be marked changed; the overflow forces a reread
        // without the file itself being different.
        EXPECT_EQ(now.changed, !c.fromIndex && c.name != std::string("the notification queue "
                                                                     "overflowed"));
        // Read permission is given back first so that rewriting the file and the TempDir cleanup
        // both succeed.
        chmod(path.c_str(), 0644);
        // And back again: what the file holds then is what is read.
        if (std::filesystem::is_directory(path))
            std::filesystem::remove(path);
        dir.Write("zubrik.txt", kBefore);
        ExpectSameReading(indexed.Read(2), whole.Read(2));
        ExpectSameReading(indexed.Read(0), whole.Read(0));
        // The rewrite was just seen by Read(2), so Read(0) is expected to come from a rebuilt
        // index.
        EXPECT_TRUE(indexed.LastReadFromIndex()) << "the index is built again";
    }
}

} // namespace
