// Times zubrik-import on a generated 100 MB collection (.mlt files and a folder of 20,000
// .txt files, half of everything UTF-8) against reading the same files: open, read, close.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bench/ratioreporter.h"
#include "platform/codepage.h"
#include "import/cli.h"

namespace {

namespace fs = std::filesystem;

struct Collection
{
    std::string root;
    std::vector<std::string> files;
    std::size_t bytes = 0;
};

constexpr int kTextFiles = 20000;
constexpr std::size_t kTextBytes = 2500; // 20,000 of them: 50 MB
constexpr std::size_t kMltBytes = 50u * 1024 * 1024;
constexpr int kMltFiles = 10;

// Characters real AAs are made of, in UTF-8 and in code page 932.
const std::vector<std::string> &Pieces(bool utf8)
{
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
    for (int i = 0; bytes ? aa.size() < bytes : i < lines; ++i) {
        const std::size_t width = 20 + rng() % 60;
        const std::size_t start = aa.size();
        while (aa.size() - start < width)
            aa += pieces[rng() % pieces.size()];
        aa += "\r\n";
    }
    return aa;
}

void WriteFile(Collection &c, const std::string &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    c.files.push_back(path);
    c.bytes += bytes.size();
}

Collection MakeCollection()
{
    Collection c;
    std::string tmpl = (fs::temp_directory_path() / "zubrik-bench-import-XXXXXX").string();
    c.root = mkdtemp(tmpl.data());
    fs::create_directories(c.root + "/txt");
    fs::create_directories(c.root + "/out");
    std::mt19937 rng(932);
    for (int k = 0; k < kTextFiles; ++k) {
        WriteFile(c, c.root + "/txt/" + std::to_string(k) + ".txt",
                  MakeAA(rng, k % 2 == 0, kTextBytes));
    }
    for (int m = 0; m < kMltFiles; ++m) {
        const bool utf8 = m % 2 == 0;
        std::string mlt;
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
    args.insert(args.end(), {"--force", "-o", c.root + "/out/zubrik.txt"});
    return args;
}

void BM_Reference_ReadEveryFile(benchmark::State &state)
{
    const Collection &c = TheCollection();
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

void BM_Import(benchmark::State &state)
{
    const std::vector<std::string> args = ImportArgs();
    for (auto _ : state) {
        std::ostringstream out;
        std::ostringstream err;
        const int status = RunImport(args, out, err, false);
        if (status != 0)
            state.SkipWithError(("import failed: " + err.str()).c_str());
        benchmark::DoNotOptimize(status);
    }
}

BENCHMARK(BM_Reference_ReadEveryFile)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Import)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    const Collection &c = TheCollection();
    std::printf("collection: %s, %zu files, %.1f MB\n", c.root.c_str(), c.files.size(),
                static_cast<double>(c.bytes) / 1e6);
    {
        std::ostringstream out;
        std::ostringstream err;
        RunImport(ImportArgs(), out, err, false);
        std::printf("%s", out.str().c_str());
    }
    // The two alternate, so that a busy moment of the machine falls on both alike.
    std::vector<char *> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.push_back(interleave.data());
    RatioReporter reporter;
    RunWithRepetitions(static_cast<int>(args.size()), args.data(), reporter, 9);
    reporter.PrintSummary();
    reporter.PrintRatio("import_vs_read", "BM_Import", "BM_Reference_ReadEveryFile");
    fs::remove_all(c.root);
    return 0;
}
