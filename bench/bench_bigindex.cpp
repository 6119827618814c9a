// Times a page turn in the real main window and the AA list's opening and filter on the real
// list window (offscreen) on a generated library of about 2 GB and a million AAs, warm in
// the page cache, against one read of the whole file in 256 KiB reads with a memchr count of
// its LF bytes: what any reader of the whole file spends at least. The library is made in a
// temporary folder and removed at the end.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <QApplication>
#include <QTest>

#include "aalib/aaindex.h"
#include "aalib/aalibrary.h"
#include "aalib/headings.h"
#include "bench/benchapp.h"
#include "bench/listmemory.h"
#include "bench/pagingwindow.h"
#include "bench/nullnotifier.h"
#include "bench/ratioreporter.h"
#include "listwindow/aalistwindow.h"
#include "mainwindow/Unit1.h"
#include "platform/text/codepage.h"
#include "platform/text/qtext.h"

namespace {

struct Library
{
    std::string dir;
    std::string path;
    long long aas = 0;
    long long bytes = 0;
};

// The text of the one AA the first-match filter finds, placed after the library's first
// twentieth.
const char *const kEarlyAA = "見つけたぴけら";

// A 50 MB block of AAs of realistic lines (Shift-JIS art characters, ASCII, anchors), written
// again and again until the file holds about 2 GB. As a large collection imported with
// headings: each copy of the block is a folder of 200 files, each file begins with its path
// heading, and about one AA in ten is a heading item of the collection's own ("【…】").
Library MakeLibrary()
{
    Library lib;
    std::string tmpl =
        (std::filesystem::temp_directory_path() / "zubrik-bench-2gb-XXXXXX").string();
    if (mkdtemp(tmpl.data()) == nullptr)
        std::abort();
    lib.dir = tmpl + "/";
    lib.path = lib.dir + kDefinitionFileName;
    const std::vector<std::string> pieces = {
        "\x81\x40", "\x81\x5e", "\x81\x52", "\x81\x69", "\x81\x6a", "\x81\x50", "\x81\x51",
        "\x82\xd2", "\x82\xaf", "\x82\xe7", "\x83\x4e", " ",        "  ",       "|",
        "/",        "\\",       "_",        "(",        ")",        "'",        "`",
        "\xb1",     "\xdf",     ">>",       "\x81\x4c", "i",        "l",
    };
    const std::vector<std::string> groups = {AnsiFromUtf8("【喜ぶ】"), AnsiFromUtf8("【怒る】"),
                                             AnsiFromUtf8("【ポーズ】"),
                                             AnsiFromUtf8("【その他・小物】")};
    const std::string separator = std::string(kSeparator) + "\r\n";
    constexpr int kFiles = 200;
    std::mt19937 rng(932);
    std::string block;
    std::vector<std::size_t> fileStarts;
    long long blockAAs = 0;
    while (block.size() < 50u * 1024 * 1024) {
        if (blockAAs % 10 == 9) {
            block += groups[rng() % groups.size()] + "\r\n" + separator;
            ++blockAAs;
            continue;
        }
        // About 2 KB an AA, so that 2 GB hold about a million of them.
        const int lines = 10 + static_cast<int>(rng() % 20);
        for (int i = 0; i < lines; ++i) {
            const std::size_t width = block.size() + 20 + rng() % 110;
            while (block.size() < width)
                block += pieces[rng() % pieces.size()];
            block += "\r\n";
        }
        block += separator;
        ++blockAAs;
    }
    // Where each file of a copy begins: after a whole AA.
    for (int f = 0; f < kFiles; ++f) {
        const std::size_t at = block.find(separator, block.size() / kFiles * f);
        fileStarts.push_back(f == 0 ? 0 : at + separator.size());
    }
    fileStarts.push_back(block.size());
    std::vector<long long> fileAAs;
    for (int f = 0; f < kFiles; ++f) {
        long long aas = 0;
        for (std::size_t at = block.find(separator, fileStarts[f]); at < fileStarts[f + 1];
             at = block.find(separator, at + 1))
            ++aas;
        fileAAs.push_back(aas);
    }
    std::ofstream out(lib.path, std::ios::binary | std::ios::trunc);
    const auto write = [&out, &lib](std::string_view bytes, long long aas) {
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        lib.aas += aas;
        lib.bytes += static_cast<long long>(bytes.size());
    };
    const std::string early = AnsiFromUtf8(kEarlyAA) + "\r\n" + separator;
    for (int k = 0; k < 40; ++k) {
        if (k == 2)
            write(early, 1);
        const std::string folder = AnsiFromUtf8("キャラ") + std::to_string(k);
        write(AnsiFromUtf8("【") + folder + AnsiFromUtf8("】") + "\r\n" + separator, 1);
        for (int f = 0; f < kFiles; ++f) {
            write(AnsiFromUtf8("【") + folder + "/" + AnsiFromUtf8("ファイル") + std::to_string(f) +
                      AnsiFromUtf8("】") + "\r\n" + separator,
                  1);
            const std::string_view file =
                std::string_view(block).substr(fileStarts[f], fileStarts[f + 1] - fileStarts[f]);
            write(file, fileAAs[f]);
        }
    }
    return lib;
}

Library &TheLibrary()
{
    static Library lib = MakeLibrary();
    return lib;
}

void BM_Reference_Read2GB(benchmark::State &state)
{
    std::vector<char> buffer(256 * 1024);
    for (auto _ : state) {
        const int fd = open(TheLibrary().path.c_str(), O_RDONLY);
        std::size_t lf = 0;
        for (;;) {
            const ssize_t n = read(fd, buffer.data(), buffer.size());
            if (n <= 0)
                break;
            const char *p = buffer.data();
            const char *end = p + n;
            while ((p = static_cast<const char *>(
                        std::memchr(p, '\n', static_cast<std::size_t>(end - p))))) {
                ++lf;
                ++p;
            }
        }
        close(fd);
        benchmark::DoNotOptimize(lf);
    }
}

std::unique_ptr<TForm1> theWindow; // goes before the application object does

// A click on ">" in the middle of the library with two fields filled, to the view repainted.
void BM_PageTurn2GB(benchmark::State &state)
{
    TForm1 &form = PagingWindow(theWindow, TheLibrary().dir);
    PageTurn(state, form);
}

NullNotifier theNotices;
std::unique_ptr<AAListWindow> theList; // goes before the application object does

// The list window on the whole library, shown as the main window shows it (the last AA
// the file holds is the range's end, AA 0 on display), to its rows painted.
AAListWindow &OpenList()
{
    theList = std::make_unique<AAListWindow>(TheLibrary().dir, theNotices);
    theList->SetAARange(static_cast<int>(TheLibrary().aas - 1));
    theList->SetCurrentAA(0);
    theList->show();
    theList->AAList->viewport()->repaint();
    QApplication::processEvents();
    return *theList;
}

AAListWindow &TheList()
{
    return theList ? *theList : OpenList();
}

// Opening the list the first time: the index built from the file, every AA a row, the
// rows on the screen read and painted.
void BM_ListOpen2GB(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        theList.reset();
        state.ResumeTiming();
        OpenList();
    }
    if (theList->Model().rowCount() != TheLibrary().aas)
        state.SkipWithError("the list does not hold every AA of the library");
}

// Sets the filter line to `text` and waits until the filter's thread has read the whole
// file, or only until its first row is shown when `firstRow`.
void FilterTo(AAListWindow &list, const QString &text, bool firstRow)
{
    list.FilterEdit->setText(text);
    if (firstRow)
        WaitUntil([&list] { return list.Model().rowCount() > 0 || !list.Filtering(); });
    else
        WaitUntil([&list] { return !list.Filtering(); });
    list.AAList->viewport()->repaint();
}

// One change of a filter that matches rarely (its first bytes are common in the library, the
// whole of it is not), to the whole file read and the list repainted. Two such filters take
// turns, so that every change is a filter of its own.
void BM_ListFilter2GB(benchmark::State &state)
{
    AAListWindow &list = TheList();
    const QString filters[] = {Utf8("ぴけらクン／＼ぴけら"), Utf8("ぴけらクン／＼ぴよ")};
    int turn = 0;
    for (auto _ : state)
        FilterTo(list, filters[turn++ % 2], false);
    if (list.Model().rowCount() != 0)
        state.SkipWithError("the rare filter found AAs");
}

// A change of the filter to a text found in the file's first twentieth only, to its row
// shown; the rest of the file is still being read when the next change comes.
void BM_ListFirstMatch2GB(benchmark::State &state)
{
    AAListWindow &list = TheList();
    const QString early = Utf8(kEarlyAA);
    const QString filters[] = {early, early.left(early.size() - 1)};
    int turn = 0;
    for (auto _ : state)
        FilterTo(list, filters[turn++ % 2], true);
    if (list.Model().rowCount() != 1 || list.Model().AAOfRow(0) <= 0)
        state.SkipWithError("the early AA was not the first row found");
}

// The index's one pass over the library alone, as the list's opening begins with it: the
// separators and the heading candidates with their lines.
void BM_IndexLoad2GB(benchmark::State &state)
{
    for (auto _ : state) {
        AAIndex index;
        if (index.Load(TheLibrary().path) != ReadStatus::Ok)
            state.SkipWithError("the library could not be indexed");
        benchmark::DoNotOptimize(index.HeadingCandidates().size());
    }
}

// The place tree of the library from the heading candidates its index found in its one pass:
// each candidate read back from the file and checked, the tree made.
void BM_PlaceTree2GB(benchmark::State &state)
{
    static AAIndex index;
    if (index.AAsInFile() == 0 && index.Load(TheLibrary().path) != ReadStatus::Ok)
        state.SkipWithError("the library could not be indexed");
    int places = 0;
    for (auto _ : state)
        places = PlaceTree::FromIndex(index).Size();
    // 40 folders of 200 files each, and groups in every file.
    if (places <= 40 * 201)
        state.SkipWithError("the tree does not hold every folder, file and group");
}

BENCHMARK(BM_Reference_Read2GB)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_PageTurn2GB)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_ListOpen2GB)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_ListFilter2GB)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_ListFirstMatch2GB)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_IndexLoad2GB)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_PlaceTree2GB)->Unit(benchmark::kMillisecond)->MinTime(0.5);

} // namespace

int main(int argc, char **argv)
{
    const std::unique_ptr<QApplication> app = MakeBenchApplication(argc, argv);
    std::printf("library: %s, %lld AAs, %.1f MB\n", TheLibrary().path.c_str(), TheLibrary().aas,
                static_cast<double>(TheLibrary().bytes) / 1048576.0);
    PrintListMemory("list_open_2gb", TheLibrary().path, TheLibrary().aas, OpenList);
    RatioReporter reporter;
    RunWithRepetitions(argc, argv, reporter, 7);
    reporter.PrintSummary();
    reporter.PrintRatio("page_turn_2gb", "BM_PageTurn2GB", "BM_Reference_Read2GB");
    reporter.PrintRatio("list_open_2gb", "BM_ListOpen2GB", "BM_Reference_Read2GB");
    reporter.PrintRatio("list_filter_2gb", "BM_ListFilter2GB", "BM_Reference_Read2GB");
    reporter.PrintRatio("list_first_match_2gb", "BM_ListFirstMatch2GB", "BM_Reference_Read2GB");
    reporter.PrintRatio("index_load_2gb", "BM_IndexLoad2GB", "BM_Reference_Read2GB");
    reporter.PrintRatio("place_tree_2gb", "BM_PlaceTree2GB", "BM_Reference_Read2GB");
    theList.reset();
    theWindow.reset();
    std::error_code ec;
    std::filesystem::remove_all(TheLibrary().dir, ec);
    return 0;
}
