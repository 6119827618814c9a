// What the importer does to the file it is pointed at: whatever the output is, however the
// run goes, an old library is never lost and nothing else is replaced.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/tempdir.h"
#include "support/unixsocket.h"
#include "importrun.h"

namespace {

namespace fs = std::filesystem;

const std::string SEP(38, '-');
const std::string OLD = "keep\r\n" + SEP + "\r\nkeep2\r\n";
const std::string NEW = "B\r\n" + SEP + "\r\nC\r\n";

enum class Kind {
    Missing,
    Regular,
    Symlink,
    HardLink,
    Fifo,
    Directory,
    Device,
    InsideInput,
    IsInput
};
enum class Mode { None, Force, Append };
enum class Outcome { AAs, NoAA, FailedInput };

const char *Name(Kind k)
{
    switch (k) {
    case Kind::Missing:
        return "missing";
    case Kind::Regular:
        return "regular";
    case Kind::Symlink:
        return "symlink";
    case Kind::HardLink:
        return "hard link";
    case Kind::Fifo:
        return "fifo";
    case Kind::Directory:
        return "directory";
    case Kind::Device:
        return "device node";
    case Kind::InsideInput:
        return "inside an input folder";
    case Kind::IsInput:
        return "named as an input";
    }
    return "";
}
const char *Name(Mode m)
{
    return m == Mode::None ? "no flag" : m == Mode::Force ? "--force" : "--append";
}
const char *Name(Outcome o)
{
    return o == Outcome::AAs ? "AAs" : o == Outcome::NoAA ? "no AA" : "a failed input";
}

std::string TypeOf(const std::string &path)
{
    struct stat st
    {
    };
    if (lstat(path.c_str(), &st) != 0)
        return "none";
    if (S_ISLNK(st.st_mode))
        return "link";
    if (S_ISREG(st.st_mode))
        return "file";
    if (S_ISDIR(st.st_mode))
        return "dir";
    if (S_ISFIFO(st.st_mode))
        return "fifo";
    if (S_ISCHR(st.st_mode))
        return "device";
    return "other";
}

std::set<std::string> Entries(const std::string &dir)
{
    std::set<std::string> names;
    for (const auto &e : fs::directory_iterator(dir))
        names.insert(e.path().filename().string());
    return names;
}

struct Expected
{
    int status;
    bool changed; // the output holds `content` afterwards
    std::string content;
};

// What a run must leave behind.
Expected Expect(Kind kind, Mode mode, Outcome outcome)
{
    const bool exists = kind != Kind::Missing;
    if (kind == Kind::Fifo || kind == Kind::Directory || kind == Kind::Device)
        return {2, false, {}};
    if (exists && mode == Mode::None)
        return {2, false, {}};
    if (mode != Mode::None && outcome != Outcome::AAs)
        return {2, false, {}};
    if (mode == Mode::Append && exists)
        return {0, true, OLD + SEP + "\r\n" + NEW};
    if (outcome == Outcome::NoAA)
        return {0, true, ""};
    return {outcome == Outcome::FailedInput ? 1 : 0, true, NEW};
}

TEST(ImportSafety, OutputKindsModesAndOutcomes)
{
    const Kind kinds[] = {Kind::Missing,  Kind::Regular,     Kind::Symlink,
                          Kind::HardLink, Kind::Fifo,        Kind::Directory,
                          Kind::Device,   Kind::InsideInput, Kind::IsInput};
    const Mode modes[] = {Mode::None, Mode::Force, Mode::Append};
    const Outcome outcomes[] = {Outcome::AAs, Outcome::NoAA, Outcome::FailedInput};
    for (const Kind kind : kinds) {
        for (const Mode mode : modes) {
            for (const Outcome outcome : outcomes) {
                const std::string name =
                    std::string(Name(kind)) + ", " + Name(mode) + ", " + Name(outcome);
                SCOPED_TRACE(name);
                TempDir d;
                fs::create_directories(d.File("col"));
                fs::create_directories(d.File("out"));
                if (outcome == Outcome::NoAA)
                    d.Write("col/sep.txt", SEP + "\r\n" + SEP + "\r\n");
                else
                    d.Write("col/a.mlt", "B\r\n[SPLIT]\r\nC\r\n");
                std::vector<std::string> args = {d.File("col")};
                if (outcome == Outcome::FailedInput)
                    args.push_back(d.File("typo"));

                // `output` is what -o names; `content` the file whose bytes are the library.
                std::string output = d.File("out/zubrik.txt");
                std::string content = output;
                switch (kind) {
                case Kind::Missing:
                    break;
                case Kind::Regular:
                    d.Write("out/zubrik.txt", OLD);
                    break;
                case Kind::Symlink:
                    d.Write("out/zubrik.txt", OLD);
                    ASSERT_EQ(symlink("zubrik.txt", d.File("out/link.txt").c_str()), 0);
                    output = d.File("out/link.txt");
                    break;
                case Kind::HardLink:
                    d.Write("out/zubrik.txt", OLD);
                    ASSERT_EQ(link(output.c_str(), d.File("out/other.txt").c_str()), 0);
                    break;
                case Kind::Fifo:
                    ASSERT_EQ(mkfifo(output.c_str(), 0600), 0);
                    break;
                case Kind::Directory:
                    fs::create_directories(output);
                    break;
                case Kind::Device:
                    // A null device of our own in a scratch folder: replacing it would harm
                    // nothing, yet it must be refused all the same. Never a real device.
                    if (mknod(output.c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0)
                        continue; // not allowed here
                    break;
                case Kind::InsideInput:
                    output = content = d.File("col/zubrik.txt");
                    d.Write("col/zubrik.txt", OLD);
                    break;
                case Kind::IsInput:
                    d.Write("out/zubrik.txt", OLD);
                    args.push_back(output);
                    break;
                }
                const std::string typeBefore = TypeOf(output);
                args.push_back("-o");
                args.push_back(output);
                if (mode == Mode::Force)
                    args.push_back("--force");
                if (mode == Mode::Append)
                    args.push_back("--append");
                const std::set<std::string> outBefore = Entries(d.File("out"));

                const ImportRun r = Import(args);
                const Expected e = Expect(kind, mode, outcome);
                EXPECT_EQ(r.status, e.status) << r.err;
                EXPECT_EQ(TypeOf(output), e.changed && kind == Kind::Missing ? "file" : typeBefore)
                    << "the output keeps what it is";
                if (TypeOf(content) == "file") {
                    EXPECT_EQ(d.Read(fs::relative(content, d.Dir()).string()),
                              e.changed ? e.content : OLD);
                } else {
                    EXPECT_FALSE(e.changed && kind != Kind::Missing);
                }
                if (kind == Kind::HardLink) {
                    EXPECT_EQ(d.Read("out/other.txt"), d.Read("out/zubrik.txt"))
                        << "the other name sees the same file";
                    struct stat st
                    {
                    };
                    ASSERT_EQ(stat(output.c_str(), &st), 0);
                    EXPECT_EQ(st.st_nlink, 2u);
                }
                if (kind == Kind::InsideInput || kind == Kind::IsInput) {
                    if (mode != Mode::None) {
                        EXPECT_NE(r.err.find(content + ": the output; not read as an input"),
                                  std::string::npos)
                            << r.err;
                    }
                }
                std::set<std::string> outAfter = Entries(d.File("out"));
                if (e.changed && kind == Kind::Missing)
                    outAfter.erase("zubrik.txt");
                EXPECT_EQ(outAfter, outBefore) << "no temporary file left";
            }
        }
    }
}

TEST(ImportSafety, AppendRefusesAFileTheProgramWouldNotRead)
{
    struct Row
    {
        const char *name;
        std::string before;
    };
    std::string random(100'000, '\0');
    for (std::size_t i = 0; i < random.size(); ++i)
        random[i] = static_cast<char>((i * 2654435761u) >> 13);
    const std::vector<Row> rows = {
        {"UTF-16 LE with its mark", std::string("\xFF\xFE"
                                                "A\0\r\0\n\0",
                                                8)},
        {"UTF-16 BE with its mark", std::string("\xFE\xFF\0A\0\r\0\n", 8)},
        {"UTF-32 LE with its mark", std::string("\xFF\xFE\0\0A\0\0\0", 8)},
        {"UTF-32 BE with its mark", std::string("\0\0\xFE\xFF\0\0\0A", 8)},
        {"a PNG", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)},
        {"a NUL in the middle", std::string("A\r\n\0B\r\n", 7)},
        {"random bytes", random},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TempDir d;
        d.Write("new.mlt", "B\r\n[SPLIT]\r\nC\r\n");
        d.Write("zubrik.txt", row.before);
        const ImportRun r = Import({d.File("new.mlt"), "--append", "-o", d.File("zubrik.txt")});
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_NE(r.err.find("is not a library"), std::string::npos) << r.err;
        EXPECT_EQ(d.Read("zubrik.txt"), row.before);
        EXPECT_EQ(Entries(d.Dir()), (std::set<std::string>{"new.mlt", "zubrik.txt"}));
    }
}

TEST(ImportSafety, RealDeviceIsRefusedWithoutForce)
{
    struct stat before
    {
    };
    ASSERT_EQ(stat("/dev/null", &before), 0);
    TempDir d;
    d.Write("a.mlt", "B\r\n[SPLIT]\r\nC\r\n");
    const ImportRun r = Import({d.File("a.mlt"), "-o", "/dev/null"});
    EXPECT_EQ(r.status, 2);
    struct stat after
    {
    };
    ASSERT_EQ(stat("/dev/null", &after), 0);
    EXPECT_TRUE(S_ISCHR(after.st_mode));
    EXPECT_EQ(after.st_ino, before.st_ino);
}

// A temporary file stays while a running import holds its lock; one nobody holds is what a
// killed run left, and goes.
TEST(ImportSafety, LeftOverTemporariesGoUnlessARunningImportHoldsThem)
{
    struct Row
    {
        const char *name;
        const char *file;
        bool locked;
        bool kept;
    };
    const std::vector<Row> rows = {
        {"a killed run's", ".zubrik.txt.Ab3xYz", false, false},
        {"a running run's", ".zubrik.txt.Qw7rTy", true, true},
        {"another output's", ".other.txt.Ab3xYz", false, true},
        {"not a temporary's name", ".zubrik.txt.Ab3xYz.bak", false, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TempDir d;
        fs::create_directories(d.File("out"));
        d.Write("a.mlt", "B\r\n[SPLIT]\r\nC\r\n");
        d.Write("out/" + std::string(row.file), "half a library");
        const int fd = open(d.File("out/" + std::string(row.file)).c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        if (row.locked) {
            ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
        }
        const ImportRun r = Import({d.File("a.mlt"), "-o", d.File("out/zubrik.txt")});
        close(fd);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(d.Read("out/zubrik.txt"), NEW);
        EXPECT_EQ(fs::exists(d.File("out/" + std::string(row.file))), row.kept);
        EXPECT_EQ(Entries(d.File("out")).size(), row.kept ? 2u : 1u);
    }
}

TEST(ImportSafety, NamesAndReasonsAreSaidPlainly)
{
    struct Row
    {
        const char *name;
        std::string input; // under the scratch folder
        std::string said;  // after the scratch folder's name in the message
    };
    const std::vector<Row> rows = {
        {"a line break in a name", "bad\nzubrik-import: x.txt: fake.mlt",
         "bad\\nzubrik-import: x.txt: fake.mlt: no such file or folder"},
        {"an escape in a name", "esc\x1b[2J.mlt", "esc\\x1b[2J.mlt: no such file or folder"},
        {"a link loop", "loop.txt", std::string("loop.txt: ") + std::strerror(ELOOP)},
        {"an input that cannot be opened", "socket.txt",
         std::string("socket.txt: cannot be read: ") + std::strerror(ENXIO)},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TempDir d;
        d.Write("a.mlt", "B\r\n[SPLIT]\r\nC\r\n");
        ASSERT_EQ(symlink("loop.txt", d.File("loop.txt").c_str()), 0);
        BoundSocket socket(d.File("socket.txt"));
        const ImportRun r =
            Import({d.File("a.mlt"), d.File(row.input), "-o", d.File("zubrik.txt")});
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("zubrik-import: " + d.File(row.said) + "\n"), std::string::npos)
            << r.err;
        std::size_t lines = 0;
        for (const char c : r.err)
            lines += c == '\n';
        EXPECT_EQ(lines, 1u) << "one line for the one fault: " << r.err;
    }
}

// The built program, killed while it writes. Its standard error is a pipe already full, so
// the run stops at its first warning (an input that is not there), after its temporary file
// is made. While it runs, another run keeps that file; once it is killed, the next run
// removes it, and the library is as the runs in between left it.
TEST(ImportSafety, AKilledRunsTemporaryGoesWithTheNextRun)
{
    TempDir d;
    fs::create_directories(d.File("out"));
    d.Write("out/zubrik.txt", OLD);
    d.Write("a.mlt", "B\r\n[SPLIT]\r\nC\r\n");
    int full[2];
    ASSERT_EQ(pipe2(full, O_CLOEXEC), 0);
    ASSERT_EQ(fcntl(full[1], F_SETFL, O_NONBLOCK), 0);
    const std::string fill(4096, 'x');
    while (write(full[1], fill.data(), fill.size()) > 0) {
    }
    ASSERT_EQ(fcntl(full[1], F_SETFL, 0), 0);
    const std::string bin = ZUBRIK_IMPORT_BINARY;
    const std::string typo = d.File("typo");
    const std::string in = d.File("a.mlt");
    const std::string out = d.File("out/zubrik.txt");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(full[1], 2);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        execl(bin.c_str(), bin.c_str(), typo.c_str(), in.c_str(), "--force", "-o", out.c_str(),
              static_cast<char *>(nullptr));
        _exit(127);
    }
    close(full[1]);
    const auto temporaries = [&] {
        std::set<std::string> names = Entries(d.File("out"));
        names.erase("zubrik.txt");
        return names;
    };
    // Polled: the child makes its temporary file on its own time.
    std::set<std::string> held;
    for (int i = 0; i < 1000 && held.empty(); ++i) {
        held = temporaries();
        if (held.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(held.size(), 1u) << "the stuck run made its temporary file";
    EXPECT_EQ(held.begin()->rfind(".zubrik.txt.", 0), 0u) << *held.begin();

    ImportRun r = Import({d.File("a.mlt"), "--append", "-o", d.File("out/zubrik.txt")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(temporaries(), held) << "a running run's temporary file stays";

    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(full[0]);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(temporaries(), held) << "a killed run leaves its temporary file";
    EXPECT_EQ(d.Read("out/zubrik.txt"), OLD + SEP + "\r\n" + NEW);

    r = Import({d.File("a.mlt"), "--force", "-o", d.File("out/zubrik.txt")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(temporaries().empty()) << "the next run removes what the killed one left";
    EXPECT_EQ(d.Read("out/zubrik.txt"), NEW);
}

} // namespace
