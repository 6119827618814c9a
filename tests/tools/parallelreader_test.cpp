#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/parallelreader.h"
#include "support/tempdir.h"

namespace {

const std::string SEP(38, '-');

// Small files, a few large ones, one missing and one with a warning, so that every limit
// below is reached somewhere: a full window, a run cut short by held bytes, a file read
// alone because nothing else may be held.
std::vector<std::string> MakeFiles(const TempDir &dir)
{
    std::vector<std::string> paths;
    for (int i = 0; i < 60; ++i) {
        const std::string name = std::to_string(i) + (i % 3 == 0 ? ".mlt" : ".txt");
        std::string text = "file " + std::to_string(i) + "\r\n";
        if (i % 3 == 0)
            text += "[SPLIT]\r\nsecond of " + std::to_string(i) + "\r\n";
        if (i % 17 == 5)
            text += std::string(5000 + static_cast<std::size_t>(i), 'x') + "\r\n";
        if (i == 31)
            text += SEP + "\r\n";
        if (i != 44) // missing: read as a failure, in its place
            dir.Write(name, text);
        paths.push_back(dir.File(name));
    }
    return paths;
}

void ExpectSame(const FileResult &got, const FileResult &want)
{
    EXPECT_EQ(got.path, want.path);
    EXPECT_EQ(got.read, want.read);
    EXPECT_EQ(got.why, want.why);
    EXPECT_EQ(got.text, want.text);
    EXPECT_EQ(got.aas, want.aas);
    EXPECT_EQ(got.bytes, want.bytes);
    ASSERT_EQ(got.warnings.size(), want.warnings.size());
    for (std::size_t w = 0; w < got.warnings.size(); ++w) {
        EXPECT_EQ(got.warnings[w].line, want.warnings[w].line);
        EXPECT_EQ(got.warnings[w].message, want.warnings[w].message);
    }
}

struct LimitRow
{
    const char *name;
    unsigned workers;
    ParallelReader::Limits limits;
};

TEST(ParallelReader, HandsBackEveryFileInInputOrderWhateverTheLimits)
{
    TempDir dir;
    const std::vector<std::string> paths = MakeFiles(dir);
    std::vector<FileResult> serial;
    for (const std::string &p : paths)
        serial.push_back(ReadCollectionFile(p, FormatOf(p), false));

    const std::vector<LimitRow> rows = {
        {"the defaults", 2, {}},
        {"one worker", 1, {}},
        {"more workers than cores", 4, {}},
        {"a window of one file", 2, {1, 1, 1u << 20}},
        {"a run longer than the window", 3, {4, 50, 1u << 20}},
        {"nothing may be held: only the next file is read", 2, {256, 32, 0}},
        {"a large file fills what may be held", 2, {16, 8, 4000}},
    };
    for (const LimitRow &row : rows) {
        SCOPED_TRACE(row.name);
        ParallelReader reader(paths, false, row.workers, row.limits);
        // Storage given back still holds its old bytes: a file read into it must not.
        reader.GiveBack(ImportText(100000, 'z'));
        std::size_t i = 0;
        for (std::vector<FileResult> run = reader.TakeRun(); !run.empty(); run = reader.TakeRun()) {
            EXPECT_LE(run.size(), row.limits.window) << "never more than the window holds";
            for (FileResult &r : run) {
                ASSERT_LT(i, serial.size());
                SCOPED_TRACE(paths[i]);
                ExpectSame(r, serial[i++]);
                ImportText used = std::move(r.text);
                used.reserve(128u << 10);
                used.append(300, 'q');
                reader.GiveBack(std::move(used));
            }
        }
        EXPECT_EQ(i, serial.size());
        EXPECT_TRUE(reader.TakeRun().empty()) << "and stays empty";
    }
}

// Only storage worth reading into again is kept, and no more than may be held: small
// storage kept would stand on top of the large and be taken first.
TEST(ParallelReader, KeepsOnlyLargeStorageForLaterFiles)
{
    const struct
    {
        const char *name;
        std::size_t bytesPerFile;
        bool keeps;
    } rows[] = {
        {"small files only", 200, false},
        {"files of some hundred kilobytes", 300u << 10, true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        std::vector<std::string> paths;
        for (int i = 0; i < 12; ++i) {
            const std::string name = std::to_string(i) + ".txt";
            dir.Write(name, std::string(row.bytesPerFile, static_cast<char>('a' + i)) + "\r\n");
            paths.push_back(dir.File(name));
        }
        const ParallelReader::Limits limits{256, 32, 1u << 20};
        ParallelReader reader(paths, false, 2, limits);
        std::size_t files = 0;
        for (std::vector<FileResult> run = reader.TakeRun(); !run.empty(); run = reader.TakeRun()) {
            for (FileResult &r : run) {
                EXPECT_EQ(r.text.size(), row.bytesPerFile + 2);
                reader.GiveBack(std::move(r.text));
                ++files;
            }
        }
        EXPECT_EQ(files, paths.size());
        if (row.keeps) {
            EXPECT_GT(reader.SpareBytes(), 0u);
            EXPECT_LE(reader.SpareBytes(), limits.heldBytes);
        } else {
            EXPECT_EQ(reader.SpareBytes(), 0u);
        }
    }
}

// A file read into storage given back takes the room it needs and no more: storage a
// little too small is not grown (a string grown from it takes twice its size), and storage
// large enough is read into as it is.
TEST(ParallelReader, StorageGivenBackFitsTheFileOrMakesWay)
{
    TempDir dir;
    std::string bytes;
    for (int line = 0; bytes.size() < (3u << 20); ++line)
        bytes += "line " + std::to_string(line) + " of a large AA\r\n";
    dir.Write("large.txt", bytes);
    const std::string path = dir.File("large.txt");
    const FileResult alone = ReadCollectionFile(path, InputFormat::Txt, false);
    ASSERT_TRUE(alone.read);

    const struct
    {
        const char *name;
        std::size_t capacity; // of the storage given, 0: none
        bool readIntoIt;
    } rows[] = {
        {"no storage", 0, false},
        {"storage the file's size: too small for its room", bytes.size(), false},
        {"storage of twice the file's size", 2 * bytes.size(), true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        ImportText storage;
        if (row.capacity != 0) {
            storage.reserve(row.capacity);
            storage.assign(100, 'z');
        }
        const char *given = storage.data();
        const std::size_t givenCapacity = storage.capacity();
        const FileResult r = ReadCollectionFile(path, InputFormat::Txt, false, std::move(storage));
        EXPECT_EQ(r.text, alone.text);
        if (row.readIntoIt) {
            EXPECT_EQ(r.text.data(), given);
            EXPECT_EQ(r.text.capacity(), givenCapacity);
        } else {
            EXPECT_GE(r.text.capacity(), r.text.size());
            EXPECT_LT(r.text.capacity(), 2 * bytes.size()) << "the room, not twice a spare";
        }
    }
}

TEST(ParallelReader, StopsWhenLeftHalfway)
{
    TempDir dir;
    const std::vector<std::string> paths = MakeFiles(dir);
    for (std::size_t runs = 0; runs < 3; ++runs) {
        ParallelReader reader(paths, false, 2, {8, 4, 1u << 20});
        for (std::size_t r = 0; r < runs; ++r)
            EXPECT_FALSE(reader.TakeRun().empty());
        // Leaving the scope joins the workers, which wait for room that never comes.
    }
}

TEST(ParallelReader, NoFilesNoRun)
{
    const std::vector<std::string> none;
    ParallelReader reader(none, false, 2, {});
    EXPECT_TRUE(reader.TakeRun().empty());
}

} // namespace
