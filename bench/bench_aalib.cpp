// Times the definition-file operations, a page turn in the real main window and the AA list
// (its index, a filter step, the preview on the real window), offscreen, on a generated
// 50 MB library (and the same library in UTF-8), warm in the page cache, against the least
// any reader of the whole file can do: one read() into a buffer allocated beforehand and a
// memchr count of its LF bytes.
#include <cstdio>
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
#include "bench/benchapp.h"
#include "bench/listmemory.h"
#include "bench/pagingwindow.h"
#include "bench/nullnotifier.h"
#include "bench/ratioreporter.h"
#include "bench/readreference.h"
#include "listwindow/aalistwindow.h"
#include "mainwindow/Unit1.h"
#include "platform/text/codepage.h"
#include "platform/text/qtext.h"

namespace {

struct Library
{
    std::string dir;
    std::string path;
    int separators = 0;
    std::string utf8Dir; // the same library in UTF-8
    std::string utf8Path;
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
    out.close();
    lib.utf8Dir = (std::filesystem::temp_directory_path() / "zubrik-bench-utf8/").string();
    std::filesystem::create_directories(lib.utf8Dir);
    lib.utf8Path = lib.utf8Dir + kDefinitionFileName;
    std::ifstream in(lib.path, std::ios::binary);
    const std::string cp932((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const QByteArray utf8 = ToQString(cp932).toUtf8();
    std::ofstream(lib.utf8Path, std::ios::binary | std::ios::trunc)
        .write(utf8.constData(), utf8.size());
    return lib;
}

Library &TheLibrary()
{
    static Library lib = MakeLibrary();
    return lib;
}

void BM_Reference_ReadAndCountLF(benchmark::State &state)
{
    ReadAndCountLF(state, TheLibrary().path);
}

void BM_Reference_ReadAndCountLF_Utf8(benchmark::State &state)
{
    ReadAndCountLF(state, TheLibrary().utf8Path);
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

std::unique_ptr<TForm1> thePagingWindow; // goes before the application object does
std::unique_ptr<TForm1> thePagingWindowUtf8;

void BM_PageTurn(benchmark::State &state)
{
    PageTurn(state, PagingWindow(thePagingWindow, TheLibrary().dir));
}

void BM_PageTurn_Utf8(benchmark::State &state)
{
    PageTurn(state, PagingWindow(thePagingWindowUtf8, TheLibrary().utf8Dir));
}

// Opening the AA list: the index read and built, and every AA of the range as a row.
void BM_ListOpen(benchmark::State &state)
{
    for (auto _ : state) {
        AAIndex index;
        index.Load(TheLibrary().path);
        benchmark::DoNotOptimize(index.Filter("", TheLibrary().separators));
    }
}

// One filter step over the whole library, for filters that match rarely: their first
// bytes are common in the library, the whole of them is not.
void ListFilter(benchmark::State &state, const char *utf8)
{
    AAIndex index;
    index.Load(TheLibrary().path);
    const AnsiString filter = AnsiFromUtf8(utf8);
    for (auto _ : state)
        benchmark::DoNotOptimize(index.Filter(filter, TheLibrary().separators));
}
void BM_ListFilter2(benchmark::State &state)
{
    ListFilter(state, "ぴよ");
}
void BM_ListFilter10(benchmark::State &state)
{
    ListFilter(state, "ぴけらクン／＼ぴけら");
}
// Filters that match in either width: full-width katakana against the library's half-width
// "ｱ", and upper-case ASCII letters against its lower-case ones (which may also be
// full-width).
void BM_ListFilterWidth(benchmark::State &state)
{
    ListFilter(state, "アアアアアア");
}
void BM_ListFilterLetters(benchmark::State &state)
{
    ListFilter(state, "LILILI");
}

NullNotifier theNotices;
std::unique_ptr<AAListWindow> theListWindow; // goes before the application object does

// The list window open on the library, as the program shows it (offscreen).
AAListWindow &TheListWindow()
{
    if (!theListWindow) {
        theListWindow = std::make_unique<AAListWindow>(TheLibrary().dir, theNotices);
        // The whole library, AA 0 on display, as the main window tells it.
        theListWindow->SetAARange(TheLibrary().separators);
        theListWindow->SetCurrentAA(0);
        theListWindow->show();
    }
    return *theListWindow;
}

// Showing the last AA in the preview, from no AA chosen.
void BM_ListPreview_Last(benchmark::State &state)
{
    AAListWindow &form = TheListWindow();
    const int last = form.Model().rowCount() - 1;
    for (auto _ : state) {
        form.ChooseRow(-1);
        form.ChooseRow(last);
        QApplication::processEvents();
    }
}

// The grid's pictures, as the list shows them when "絵で表示" is ticked: its first paint with
// every AA of the library as its rows, the layout of every cell and the pictures of those on
// the screen made.
void BM_ListGridFirstPaint(benchmark::State &state)
{
    AAListWindow &form = TheListWindow();
    auto *pictures = dynamic_cast<AAPictureDelegate *>(form.AAGrid->itemDelegate());
    const std::vector<int> all = form.Index().Filter({}, TheLibrary().separators);
    form.SetGrid(true);
    for (auto _ : state) {
        form.Model().SetRows(all);
        pictures->Forget();
        form.AAGrid->doItemsLayout(); // as the paint the reset asks for does
        form.AAGrid->viewport()->repaint();
        benchmark::DoNotOptimize(pictures->PicturesMade());
    }
    form.SetGrid(false);
}

std::unique_ptr<AAListWindow> theHugeGrid; // goes before the application object does

// The same for AAs too big to see whole, drawn as small as any other: one line of 4 MB and
// one AA of 20,000 lines.
void BM_ListGridHugeAAs(benchmark::State &state)
{
    if (!theHugeGrid) {
        const std::string dir = TheLibrary().dir + "huge/";
        std::filesystem::create_directories(dir);
        const std::string sep = std::string(38, '-') + "\r\n";
        std::ofstream out(dir + kDefinitionFileName, std::ios::binary | std::ios::trunc);
        out << std::string(4u << 20, 'y') << "\r\n" << sep;
        for (int l = 0; l < 20000; ++l)
            out << std::string(300, 'x') << "\r\n";
        out << sep << " (^^)\r\n";
        out.close();
        theHugeGrid = std::make_unique<AAListWindow>(dir, theNotices);
        theHugeGrid->SetAARange(2);
        theHugeGrid->SetGrid(true);
        theHugeGrid->show();
        QApplication::processEvents();
    }
    auto *pictures = dynamic_cast<AAPictureDelegate *>(theHugeGrid->AAGrid->itemDelegate());
    for (auto _ : state) {
        pictures->Forget();
        theHugeGrid->AAGrid->viewport()->repaint();
    }
}

BENCHMARK(BM_Reference_ReadAndCountLF)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_Reference_ReadAndCountLF_Utf8)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_PageTurn)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_PageTurn_Utf8)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_CountAA)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_LoadAA_Last)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_CountAnchors_Last)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_ListOpen)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_ListFilter2)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_ListFilter10)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_ListFilterWidth)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_ListFilterLetters)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_ListPreview_Last)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_ListGridFirstPaint)->Unit(benchmark::kMillisecond)->MinTime(0.3);
BENCHMARK(BM_ListGridHugeAAs)->Unit(benchmark::kMillisecond)->MinTime(0.3);

} // namespace

int main(int argc, char **argv)
{
    // The list window's preview is timed on the real window.
    const std::unique_ptr<QApplication> app = MakeBenchApplication(argc, argv);
    std::printf("library: %s, %d AAs, %.1f MB; in UTF-8 %.1f MB\n", TheLibrary().path.c_str(),
                TheLibrary().separators,
                static_cast<double>(std::filesystem::file_size(TheLibrary().path)) / 1048576.0,
                static_cast<double>(std::filesystem::file_size(TheLibrary().utf8Path)) / 1048576.0);
    PrintListMemory("list_open", TheLibrary().path, TheLibrary().separators + 1,
                    []() -> AAListWindow & { return TheListWindow(); });
    RatioReporter reporter;
    RunWithRepetitions(argc, argv, reporter, 7);
    reporter.PrintSummary();
    reporter.PrintRatio("count_aa", "BM_CountAA", "BM_Reference_ReadAndCountLF");
    reporter.PrintRatio("load_aa_last", "BM_LoadAA_Last", "BM_Reference_ReadAndCountLF");
    reporter.PrintRatio("count_anchors_last", "BM_CountAnchors_Last",
                        "BM_Reference_ReadAndCountLF");
    reporter.PrintRatio("page_turn_50mb", "BM_PageTurn", "BM_Reference_ReadAndCountLF");
    reporter.PrintRatio("page_turn_50mb_utf8", "BM_PageTurn_Utf8",
                        "BM_Reference_ReadAndCountLF_Utf8");
    reporter.PrintRatio("page_turn_50mb_utf8_vs_cp932_read", "BM_PageTurn_Utf8",
                        "BM_Reference_ReadAndCountLF");
    reporter.PrintRatio("list_open", "BM_ListOpen", "BM_Reference_ReadAndCountLF");
    reporter.PrintRatio("list_filter_2", "BM_ListFilter2", "BM_Reference_ReadAndCountLF");
    reporter.PrintRatio("list_filter_10", "BM_ListFilter10", "BM_Reference_ReadAndCountLF");
    reporter.PrintRatio("list_filter_width", "BM_ListFilterWidth", "BM_Reference_ReadAndCountLF");
    reporter.PrintRatio("list_filter_letters", "BM_ListFilterLetters",
                        "BM_Reference_ReadAndCountLF");
    reporter.PrintRatio("list_preview", "BM_ListPreview_Last", "BM_Reference_ReadAndCountLF");
    reporter.PrintRatio("list_grid_first_paint", "BM_ListGridFirstPaint",
                        "BM_Reference_ReadAndCountLF");
    reporter.PrintRatio("list_grid_huge_aas", "BM_ListGridHugeAAs", "BM_Reference_ReadAndCountLF");
    theHugeGrid.reset();
    theListWindow.reset();
    thePagingWindow.reset();
    thePagingWindowUtf8.reset();
    std::filesystem::remove(TheLibrary().path);
    std::filesystem::remove(TheLibrary().utf8Path);
    std::filesystem::remove_all(TheLibrary().dir + "huge/");
    return 0;
}
