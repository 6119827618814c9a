// Times how the favourites find their AAs again after the library changed, on a generated
// library of about 50 MB (some 120,000 AAs), warm in the page cache: with every entry's
// remembered number still holding its AA (a read of one AA each), and with every number
// moved by an AA put in at the top (one pass over the whole file), against the least any
// reader of the whole file can do: one read() into a buffer allocated beforehand and a
// memchr count of its LF bytes.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "aalib/aaindex.h"
#include "aalib/aalibrary.h"
#include "bench/nullnotifier.h"
#include "bench/ratioreporter.h"
#include "bench/readreference.h"
#include "favorites/favoritesstore.h"
#include "favorites/indexhashes.h"
#include "platform/files/filewatch.h"

namespace {

// Art-like lines of code page 932 two-byte characters, ASCII and anchors.
std::string MakeLibraryBytes()
{
    const std::vector<std::string> pieces = {
        "\x81\x40", "\x81\x5e", "\x81\x52", "\x81\x69", "\x81\x6a", "\x82\xd2", "\x83\x4e",
        " ",        "  ",       "|",        "/",        "\\",       "_",        "(",
        ")",        "'",        "`",        "\xb1",     "\xdf",     ">>",       "i",
    };
    std::mt19937 rng(932);
    std::string out;
    const std::size_t target = 50u << 20;
    for (int aa = 0; out.size() < target; ++aa) {
        out += "AA " + std::to_string(aa) + "\r\n";
        const int lines = 4 + static_cast<int>(rng() % 8);
        for (int i = 0; i < lines; ++i) {
            const std::size_t width = 20 + rng() % 60;
            std::string line;
            while (line.size() < width)
                line += pieces[rng() % pieces.size()];
            out += line + "\r\n";
        }
        out += std::string(kSeparator) + "\r\n";
    }
    return out;
}

struct Setup
{
    std::string dir = (std::filesystem::temp_directory_path() / "zubrik-bench-favorites/").string();
    std::string path = dir + kDefinitionFileName;
    AAIndex index;
    FileIdentity identity;
    // 50 favourites and 50 recent AAs spread over the library, their numbers as the
    // library now has them, and the same entries remembered one number too low, as after
    // an AA was put in at the top.
    FavoritesStore holding;
    FavoritesStore moved;

    Setup()
    {
        std::filesystem::create_directories(dir);
        const std::string bytes = MakeLibraryBytes();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        index.Load(path);
        identity = IdentityOf(path);
        NullNotifier notifier;
        holding.Load(dir + kFavoritesFileName, notifier);
        moved.Load(dir + kFavoritesFileName, notifier);
        const int count = index.AAsInFile();
        for (int i = 0; i < 50; ++i) {
            const int f = 1 + static_cast<int>(static_cast<long long>(count - 2) * i / 50);
            const int r =
                1 + static_cast<int>(static_cast<long long>(count - 2) * (2 * i + 1) / 100);
            holding.ToggleFavorite(f, index.Text(f), index.FirstLine(f));
            holding.RecordCopy(r, index.Text(r), index.FirstLine(r));
            moved.ToggleFavorite(f - 1, index.Text(f), index.FirstLine(f));
            moved.RecordCopy(r - 1, index.Text(r), index.FirstLine(r));
        }
    }
    ~Setup() { std::filesystem::remove_all(dir); }
};

Setup &TheSetup()
{
    static Setup setup;
    return setup;
}

void BM_Reference_ReadAndCountLF(benchmark::State &state)
{
    ReadAndCountLF(state, TheSetup().path);
}

void Resolve(benchmark::State &state, const FavoritesStore &entries, bool wantPass)
{
    Setup &setup = TheSetup();
    for (auto _ : state) {
        FavoritesStore store = entries; // the remembered numbers as they were
        IndexHashes source(setup.index, setup.path, setup.identity);
        const ResolveOutcome outcome = store.Resolve(source);
        if (outcome.passed != wantPass || !outcome.complete) {
            state.SkipWithError("the resolve did not go as set up");
            return;
        }
        benchmark::DoNotOptimize(store.Recent().front().aa);
    }
}

void BM_ResolveHintsHold(benchmark::State &state)
{
    Resolve(state, TheSetup().holding, false);
}

void BM_ResolveOnePass(benchmark::State &state)
{
    Resolve(state, TheSetup().moved, true);
}

BENCHMARK(BM_Reference_ReadAndCountLF)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_ResolveHintsHold)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_ResolveOnePass)->Unit(benchmark::kMillisecond)->MinTime(0.3);

} // namespace

int main(int argc, char **argv)
{
    std::printf("library: %s, %d AAs, %.1f MB; 50 favourites and 50 recent AAs\n",
                TheSetup().path.c_str(), TheSetup().index.AAsInFile(),
                static_cast<double>(std::filesystem::file_size(TheSetup().path)) / 1048576.0);
    RatioReporter reporter;
    RunWithRepetitions(argc, argv, reporter, 7);
    reporter.PrintSummary();
    reporter.PrintRatio("favorites_resolve_hints", "BM_ResolveHintsHold",
                        "BM_Reference_ReadAndCountLF");
    reporter.PrintRatio("favorites_resolve_pass", "BM_ResolveOnePass",
                        "BM_Reference_ReadAndCountLF");
    return 0;
}
