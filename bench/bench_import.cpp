// Times zubrik-import on a generated 100 MB collection (.mlt files and a folder of 20,000
// .txt files, half of everything UTF-8) against reading the same files: open, read, close.
// The command runs as a user runs it, in a process of its own each time.
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bench/ratioreporter.h"
#include "platform/text/codepage.h"

// The environment of this process, which posix_spawn passes on to the command.
extern char **environ;

namespace {

namespace fs = std::filesystem;

// root is the collection's temporary folder, files lists every file written into it, and bytes is
// their total size.
struct Collection
{
    std::string root;
    std::vector<std::string> files;
    std::size_t bytes = 0;
};

constexpr int kTextFiles = 20000;
constexpr std::size_t kTextBytes = 2500; // 20,000 of them: 50 MB
// 50 MiB of .mlt text, split into kMltFiles files of 5 MiB each.
constexpr std::size_t kMltBytes = 50u * 1024 * 1024;
constexpr int kMltFiles = 10;

// Characters real AAs are made of, in UTF-8 and in code page 932.
const std::vector<std::string> &Pieces(bool utf8)
{
    // u holds the pieces in UTF-8. s holds the same pieces converted once with AnsiFromUtf8, in
    // the same order.
    static const std::vector<std::string> u = {
        "　", "／", "＼", "（", "）", "´", "｀", "･", "ω", "＿", "ﾉ", "ｰ", "ー", "ぴ", "け", "ら",
        "漢", "字", " ",  "  ", "|",  "/", "\\", "_", "(", ")",  "'", "`", ">>", "i",  "l"};
    static const std::vector<std::string> s = [] {
        std::vector<std::string> out;
        for (const std::string &p : u)
            out.push_back(AnsiFromUtf8(p));
        return out;
    }();
    return utf8 ? u : s;
}

// An AA of 6 to 13 lines, or of lines up to `bytes` bytes.
std::string MakeAA(std::mt19937 &rng, bool utf8, std::size_t bytes = 0)
{
    const std::vector<std::string> &pieces = Pieces(utf8);
    std::string aa;
    const int lines = 6 + static_cast<int>(rng() % 8);
    // When bytes is nonzero, lines are added until the AA reaches that size, and the count of 6 to
    // 13 lines is ignored. Each line may pass its width by up to one piece, and for kTextBytes the
    // AA ends at 2,500 bytes or a little more.
    for (int i = 0; bytes ? aa.size() < bytes : i < lines; ++i) {
        const std::size_t width = 20 + rng() % 60;
        const std::size_t start = aa.size();
        // width is counted in bytes, not characters, so a line made of two- or three-byte pieces
        // holds fewer characters.
        while (aa.size() - start < width)
            aa += pieces[rng() % pieces.size()];
        aa += "\r\n";
    }
    return aa;
}

void WriteFile(Collection &c, const std::string &path, const std::string &bytes)
{
    // Binary mode keeps the CRLF endings as written, and trunc lets a file of the same name be
    // replaced.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    c.files.push_back(path);
    c.bytes += bytes.size();
}

Collection MakeCollection()
{
    Collection c;
    std::string tmpl = (fs::temp_directory_path() / "zubrik-bench-import-XXXXXX").string();
    // mkdtemp fills in the XXXXXX, so each run gets a new folder.
    c.root = mkdtemp(tmpl.data());
    fs::create_directories(c.root + "/txt");
    fs::create_directories(c.root + "/out");
    std::mt19937 rng(932);
    for (int k = 0; k < kTextFiles; ++k) {
        // Even-numbered files are UTF-8 and odd ones use the code page, so the .txt files are half
        // of each.
        WriteFile(c, c.root + "/txt/" + std::to_string(k) + ".txt",
                  MakeAA(rng, k % 2 == 0, kTextBytes));
    }
    for (int m = 0; m < kMltFiles; ++m) {
        const bool utf8 = m % 2 == 0;
        std::string mlt;
        // Whole AAs, each followed by a [SPLIT] line, are added until the file reaches 5 MiB, so
        // it can pass that size by up to one AA.
        while (mlt.size() < kMltBytes / kMltFiles)
            mlt += MakeAA(rng, utf8) + "[SPLIT]\r\n";
        WriteFile(c, c.root + "/" + std::to_string(m) + ".mlt", mlt);
    }
    return c;
}

Collection &TheCollection()
{
    static Collection c = MakeCollection();
    return c;
}

std::vector<std::string> ImportArgs()
{
    const Collection &c = TheCollection();
    std::vector<std::string> args;
    for (int m = 0; m < kMltFiles; ++m)
        args.push_back(c.root + "/" + std::to_string(m) + ".mlt");
    args.push_back(c.root + "/txt");
    // The output is written inside the collection's out folder, and --force is passed with it.
    args.insert(args.end(), {"--force", "-o", c.root + "/out/zubrik.txt"});
    return args;
}

void BM_Reference_ReadEveryFile(benchmark::State &state)
{
    const Collection &c = TheCollection();
    // Each file is read in pieces of up to 1 MiB until read returns 0, and then closed. This is
    // the least work any importer has to do with the files.
    std::vector<char> buffer(1u << 20);
    for (auto _ : state) {
        std::size_t total = 0;
        for (const std::string &path : c.files) {
            const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
            ssize_t n;
            while ((n = read(fd, buffer.data(), buffer.size())) > 0)
                total += static_cast<std::size_t>(n);
            close(fd);
        }
        benchmark::DoNotOptimize(total);
    }
}

std::string ReadAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the command with its output and errors going to files in the collection's folder;
// its exit status, or -1 when it did not start or did not end by itself, with `why`.
int RunCommand(std::vector<std::string> args, std::string &why)
{
    const Collection &c = TheCollection();
    std::string program = ZUBRIK_IMPORT_BINARY;
    // argv starts with the program path, then the arguments, then nullptr. args is taken by value
    // so that data() gives writable strings that last through posix_spawn.
    std::vector<char *> argv{program.data()};
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // The command's output and errors go to files in the collection's folder, which are emptied at
    // each run.
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, (c.root + "/stdout").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, (c.root + "/stderr").c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    const int started = posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (started != 0) {
        why = program + " could not be started: " + std::strerror(started);
        return -1;
    }
    int status = 0;
    // A wait cut short by a signal is retried. Any other error ends the run with -1.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            why = std::string("waiting for the command failed: ") + std::strerror(errno);
            return -1;
        }
    }
    if (!WIFEXITED(status)) {
        why = "the command ended by signal " + std::to_string(WTERMSIG(status));
        return -1;
    }
    // The error file is read into why only when the exit status is nonzero.
    if (WEXITSTATUS(status) != 0)
        why = ReadAll(c.root + "/stderr");
    return WEXITSTATUS(status);
}

void BM_Import(benchmark::State &state)
{
    const std::vector<std::string> args = ImportArgs();
    for (auto _ : state) {
        std::string why;
        // The timed part covers starting the process as well as the import itself.
        const int status = RunCommand(args, why);
        if (status != 0)
            state.SkipWithError(("import failed: " + why).c_str());
        benchmark::DoNotOptimize(status);
    }
}

BENCHMARK(BM_Reference_ReadEveryFile)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Import)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    // The collection is generated here, before any benchmark runs, so making it is not timed.
    const Collection &c = TheCollection();
    std::printf("collection: %s, %zu files, %.1f MB\n", c.root.c_str(), c.files.size(),
                static_cast<double>(c.bytes) / 1e6);
    std::string why;
    // One untimed run first checks that the command works and prints what it wrote. If it fails,
    // the folder is removed and main returns 1.
    const int status = RunCommand(ImportArgs(), why);
    std::printf("%s%s", ReadAll(c.root + "/stdout").c_str(), ReadAll(c.root + "/stderr").c_str());
    if (status != 0) {
        std::printf("%s failed with status %d: %s\n", ZUBRIK_IMPORT_BINARY, status, why.c_str());
        fs::remove_all(c.root);
        return 1;
    }
    // The two alternate, so that a busy moment of the machine falls on both alike.
    std::vector<char *> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.push_back(interleave.data());
    RatioReporter reporter;
    // Each benchmark is run 9 times, and the extra interleaving flag is passed along with the
    // user's arguments.
    RunWithRepetitions(static_cast<int>(args.size()), args.data(), reporter, 9);
    reporter.PrintSummary();
    reporter.PrintRatio("import_vs_read", "BM_Import", "BM_Reference_ReadEveryFile");
    fs::remove_all(c.root);
    return 0;
}
