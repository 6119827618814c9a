// Times the definition-file operations on a generated 50 MB library, warm in the page
// cache, against the least any reader of the whole file can do: one read() into a
// buffer allocated beforehand and a memchr count of its LF bytes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "aalib/aalibrary.h"
#include "bench/ratioreporter.h"

namespace {

class NullNotifier final : public Notifier
{
public:
    void ShowNotice(const AnsiString &) override {}
};

struct Library
{
    std::string dir;
    std::string path;
    int separators = 0;
};

// About 100,000 AAs of realistic lines: Shift-JIS art characters, ASCII, anchors.
Library MakeLibrary()
{
    Library lib;
    lib.dir = (std::filesystem::temp_directory_path() / "zubrik-bench/").string();
    std::filesystem::create_directories(lib.dir);
    lib.path = lib.dir + kDefinitionFileName;
    const std::vector<std::string> pieces = {
        "\x81\x40", "\x81\x5e", "\x81\x52", "\x81\x69", "\x81\x6a", "\x81\x50",
        "\x81\x51", "\x82\xd2", "\x82\xaf", "\x82\xe7", "\x83\x4e", "\x81\x52\x81\x52",
        " ",        "  ",       "|",        "/",        "\\",       "_",
        "(",        ")",        "'",        "`",        "\xb1",     "\xdf",
        ">>",       "\x81\x4c", "i",        "l",
    };
    std::mt19937 rng(932);
    std::ofstream out(lib.path, std::ios::binary | std::ios::trunc);
    std::string line;
    size_t written = 0;
    const size_t target = 50u * 1024 * 1024;
    while (written < target) {
        const int lines = 6 + static_cast<int>(rng() % 8);
        for (int i = 0; i < lines; ++i) {
            line.clear();
            const size_t width = 20 + rng() % 60;
            while (line.size() < width)
                line += pieces[rng() % pieces.size()];
            line += "\r\n";
            out << line;
            written += line.size();
        }
        out << kSeparator << "\r\n";
        written += kSeparator.size() + 2;
        ++lib.separators;
    }
    return lib;
}

Library &TheLibrary()
{
    static Library lib = MakeLibrary();
    return lib;
}

void BM_Reference_ReadAndCountLF(benchmark::State &state)
{
    const Library &lib = TheLibrary();
    struct stat st
    {
    };
    stat(lib.path.c_str(), &st);
    std::vector<char> buffer(static_cast<size_t>(st.st_size) + 1, 1); // touched beforehand
    for (auto _ : state) {
        const int fd = open(lib.path.c_str(), O_RDONLY);
        const ssize_t n = read(fd, buffer.data(), buffer.size());
        close(fd);
        size_t lf = 0;
        const char *p = buffer.data();
        const char *end = p + n;
        while (
            (p = static_cast<const char *>(std::memchr(p, '\n', static_cast<size_t>(end - p))))) {
            ++lf;
            ++p;
        }
        benchmark::DoNotOptimize(lf);
    }
}

void BM_CountAA(benchmark::State &state)
{
    NullNotifier notifier;
    AALibrary library(TheLibrary().dir, notifier);
    for (auto _ : state)
        benchmark::DoNotOptimize(library.CountAA());
}

void BM_LoadAA_Last(benchmark::State &state)
{
    NullNotifier notifier;
    AALibrary library(TheLibrary().dir, notifier);
    const int last = TheLibrary().separators - 1;
    for (auto _ : state) {
        VectorLineList lines;
        benchmark::DoNotOptimize(library.LoadAA(last, lines));
        benchmark::DoNotOptimize(lines.Count());
    }
}

void BM_CountAnchors_Last(benchmark::State &state)
{
    NullNotifier notifier;
    AALibrary library(TheLibrary().dir, notifier);
    const int last = TheLibrary().separators - 1;
    for (auto _ : state)
        benchmark::DoNotOptimize(library.CountAnchors(last));
}

BENCHMARK(BM_Reference_ReadAndCountLF)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_CountAA)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_LoadAA_Last)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_CountAnchors_Last)->Unit(benchmark::kMillisecond)->MinTime(0.3);

} // namespace

int main(int argc, char **argv)
{
    std::printf("library: %s, %d AAs\n", TheLibrary().path.c_str(), TheLibrary().separators);
    RatioReporter reporter;
    RunWithRepetitions(argc, argv, reporter, 7);
    reporter.PrintSummary();
    reporter.PrintRatio("count_aa", "BM_CountAA", "BM_Reference_ReadAndCountLF");
    reporter.PrintRatio("load_aa_last", "BM_LoadAA_Last", "BM_Reference_ReadAndCountLF");
    reporter.PrintRatio("count_anchors_last", "BM_CountAnchors_Last",
                        "BM_Reference_ReadAndCountLF");
    std::filesystem::remove(TheLibrary().path);
    return 0;
}
