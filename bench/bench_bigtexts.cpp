// Big inputs on the real windows (offscreen), each against putting the same text into a view
// of the same kind in one operation: an AA of 100,000 lines, a word file of 100,000 lines,
// and pasting and judging 10 MB in the checker.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <limits>
#include <memory>
#include <string>

#include "bench/benchapp.h"
#include "bench/checkerpair.h"
#include "bench/ratioreporter.h"
#include "bench/threadtext.h"
#include "checker/Unit2.h"
#include "mainwindow/Unit1.h"
#include "platform/text/codepage.h"
#include "platform/text/qtext.h"
#include "support/recordingnotifier.h"
#include "support/tempdir.h"

namespace {

constexpr int kAALines = 100000;
constexpr int kWords = 100000;
// 10u << 20 is 10 × 1,048,576 = 10,485,760 bytes, the size asked of PastedThread for the text the
// 10 MB benchmarks share.
constexpr size_t kPastedBytes = 10u << 20;
constexpr int kRepetitions = 5;

// --- the AA view ---

struct HugeAA
{
    // Writes one library file holding the one-line AA 0, then the 100,000-line AA 1, then "last",
    // with lines of 38 dashes between them and CRLF endings. It then opens the main window on that
    // folder and, beside it, a plain text edit that is given the same text in one call.
    HugeAA()
    {
        AnsiString file = "small>>\r\n" + std::string(38, '-') + "\r\n";
        AnsiString joined;
        for (int i = 0; i < kAALines; ++i) {
            // Line i gets i % 40 padding characters, spaces when i is odd and '|' when it is even.
            // For example, i = 41 ends with one space and i = 2 with "||", so line widths differ.
            AnsiString line = AnsiFromUtf8("（´・ω・｀）") + std::to_string(i) + " >>";
            line += std::string(static_cast<size_t>(i % 40), i % 2 ? ' ' : '|');
            file += line + "\r\n";
            // The same lines joined with LF and with no line break at the end. ToQString below
            // turns this into the text the reference view is given.
            joined += (i ? "\n" : "") + line;
        }
        file += std::string(38, '-') + "\r\nlast\r\n";
        dir.Write("zubrik.txt", file);
        shown = ToQString(joined);
        form = std::make_unique<TForm1>(dir.Dir());
        form->show();
        // The reference copies Memo1's font and size and does not wrap, so it lays out the same
        // lines in the same space as the real view.
        reference = std::make_unique<QPlainTextEdit>();
        reference->setFont(form->Memo1->font());
        reference->setLineWrapMode(QPlainTextEdit::NoWrap);
        reference->resize(form->Memo1->size());
        reference->show();
        // Lets both windows show and lay out before any benchmark starts timing.
        QApplication::processEvents();
    }

    TempDir dir;
    std::unique_ptr<TForm1> form;
    QString shown; // AA 1 as the view shows it
    std::unique_ptr<QPlainTextEdit> reference;
};

SharedSetup<HugeAA> TheHugeAA;

void BM_ShowHugeAA(benchmark::State &state)
{
    // Both AA benchmarks share this one setup, and main releases it before the application object
    // goes away.
    HugeAA &s = *TheHugeAA;
    for (auto _ : state) {
        state.PauseTiming();
        // The switch back to AA 0 is untimed, so every timed step starts from the small AA and
        // loads all 100,000 lines again.
        s.form->Button2Click(); // back to the small AA 0
        QApplication::processEvents();
        state.ResumeTiming();
        s.form->Button3Click(); // AA 1: 100,000 lines
        // This runs inside the timed part, so the work queued by the switch counts toward the
        // time.
        QApplication::processEvents();
    }
    // Checked after the loop, so a view that did not end on AA 1 reports an error instead of a
    // time.
    if (s.form->View().Count() != kAALines)
        state.SkipWithError("AA 1 is not shown");
}

void BM_Reference_SetPlainTextHugeAA(benchmark::State &state)
{
    HugeAA &s = *TheHugeAA;
    for (auto _ : state) {
        state.PauseTiming();
        // The clear is untimed, so each timed setPlainText fills an empty view.
        s.reference->clear();
        QApplication::processEvents();
        state.ResumeTiming();
        s.reference->setPlainText(s.shown);
        QApplication::processEvents();
    }
}

// --- the word list ---

struct WordFiles
{
    // many holds a search.txt of 100,000 words and one holds a single word. notices is handed to
    // every checker window that is created.
    TempDir many;
    TempDir one;
    RecordingNotifier notices;
};

// Writes both files on the first call only. Later calls return the same static folders unchanged.
WordFiles &TheWordFiles()
{
    static WordFiles s;
    static bool written = false;
    if (!written) {
        AnsiString words;
        for (int i = 0; i < kWords; ++i)
            words += AnsiFromUtf8("ことば") + std::to_string(i) + "\r\n";
        s.many.Write("search.txt", words);
        s.one.Write("search.txt", AnsiFromUtf8("ことば") + "\r\n");
        written = true;
    }
    return s;
}

// Each pass times building and showing a checker window on dir's word file, with its events
// processed. Destroying the window is untimed.
void CreateAndShowChecker(benchmark::State &state, const TempDir &dir)
{
    WordFiles &s = TheWordFiles();
    for (auto _ : state) {
        auto form = std::make_unique<TForm2>(dir.Dir(), s.notices);
        form->show();
        QApplication::processEvents();
        state.PauseTiming();
        form.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_Words100k(benchmark::State &state)
{
    // Compared with BM_Reference_Words1, this shows what the 99,999 extra words cost when the
    // window opens.
    CreateAndShowChecker(state, TheWordFiles().many);
}

void BM_Reference_Words1(benchmark::State &state)
{
    CreateAndShowChecker(state, TheWordFiles().one);
}

// --- pasting and judging 10 MB ---

struct BigText
{
    CheckerPair pair{"", {0}}; // the default word ticked
    // Built once and shared by the paste, judge and reference benchmarks below.
    QString text = ToQString(PastedThread(kPastedBytes, 3, 40, 120));
};

SharedSetup<BigText> TheBigText;

void BM_Paste10MB(benchmark::State &state)
{
    BigText &s = *TheBigText;
    // The clipboard is filled once before the loop, so Button2Click pastes the same 10 MB text
    // each time.
    QApplication::clipboard()->setText(s.text);
    for (auto _ : state) {
        state.PauseTiming();
        s.pair.judged->View().ClearViewText();
        QApplication::processEvents();
        state.ResumeTiming();
        s.pair.judged->Button2Click();
        QApplication::processEvents();
    }
}

// The resident memory in MB ("VmRSS:") or its peak since the last reset ("VmHWM:").
double StatusMB(const char *key)
{
    // Reads the file one word at a time. When a word equals key, the number after it is taken as
    // kB: "VmRSS: 204800 kB" gives 200.0. Any other word has the rest of its line skipped. If the
    // key is never found, or the file cannot be opened, the result is 0.
    std::ifstream status("/proc/self/status");
    std::string name;
    while (status >> name) {
        double kb = 0;
        if (name == key && status >> kb)
            return kb / 1024.0;
        status.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    return 0;
}

// Starts the peak resident memory over from the memory resident now.
void ResetPeakMemory()
{
    // On Linux, writing 5 to clear_refs sets VmHWM back to the current resident size.
    std::ofstream("/proc/self/clear_refs") << "5";
}

double JudgeMemoryMB = 0; // the largest peak over the memory just before a judge

void BM_Judge10MB(benchmark::State &state)
{
    BigText &s = *TheBigText;
    // The text is put in once before the loop, so every judge runs on the same 10 MB.
    s.pair.judged->View().ReplaceViewText(s.text);
    QApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        // Reading the status file and resetting the peak both happen while timing is paused.
        const double before = StatusMB("VmRSS:");
        ResetPeakMemory();
        state.ResumeTiming();
        s.pair.judged->Button3Click();
        QApplication::processEvents();
        state.PauseTiming();
        // For example, 300 MB resident before and a 420 MB peak give 120 MB. The largest such
        // value over the iterations is kept for main to print.
        JudgeMemoryMB = std::max(JudgeMemoryMB, StatusMB("VmHWM:") - before);
        state.ResumeTiming();
    }
}

void BM_Reference_Put10MB(benchmark::State &state)
{
    BigText &s = *TheBigText;
    for (auto _ : state) {
        state.PauseTiming();
        s.pair.reference->View().ClearViewText();
        QApplication::processEvents();
        state.ResumeTiming();
        // The reference writes straight into the reference window's RichEdit1, which is the same
        // amount of text put in with one call.
        s.pair.reference->RichEdit1->setPlainText(s.text);
        QApplication::processEvents();
    }
}

// The iteration counts are fixed: 3 for the 100,000-line and 100,000-word cases, and 1 for each 10
// MB case.
BENCHMARK(BM_ShowHugeAA)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Reference_SetPlainTextHugeAA)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Words100k)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Reference_Words1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Paste10MB)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Judge10MB)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Reference_Put10MB)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    // The application object is made before any window and lives until main returns.
    const auto app = MakeBenchApplication(argc, argv);
    std::printf("AA of %d lines, %d words, %zu bytes pasted\n", kAALines, kWords, kPastedBytes);
    RatioReporter reporter;
    RunWithRepetitions(argc, argv, reporter, kRepetitions);
    reporter.PrintSummary();
    reporter.PrintRatio("show_huge_aa", "BM_ShowHugeAA", "BM_Reference_SetPlainTextHugeAA");
    reporter.PrintRatio("words_100k", "BM_Words100k", "BM_Reference_Words1");
    // Both 10 MB cases are set against the same reference: putting the text in with one call.
    reporter.PrintRatio("paste_10mb", "BM_Paste10MB", "BM_Reference_Put10MB");
    reporter.PrintRatio("judge_10mb", "BM_Judge10MB", "BM_Reference_Put10MB");
    std::printf("memory judge_10mb %.1f MB: the peak resident memory during a judge less the "
                "memory resident just before it\n",
                JudgeMemoryMB);
    // Every window goes before the application object does.
    TheHugeAA.Release();
    // Runs after TheHugeAA.Release(), which matches the rule above that windows go before the
    // application object.
    TheBigText.Release();
    return 0;
}
