#include <benchmark/benchmark.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QTextBlock>
#include <QTextDocument>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "aalib/linelist.h"
#include "bench/benchapp.h"
#include "bench/checkerpair.h"
#include "bench/ratioreporter.h"
#include "bench/threadtext.h"
#include "checker/Unit2.h"
#include "platform/text/codepage.h"
#include "platform/controls/windowfont.h"
#include "support/tempdir.h"

namespace {

constexpr size_t kTextBytes = 1 << 20;
constexpr int kRepetitions = 9;

// A word of 100 different characters, some of which the thread holds.
AnsiString HundredCharacterWord()
{
    return AnsiFromUtf8("あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめも"
                        "やゆよらりるれろわをんがぎぐげござじずぜぞだぢづでどばびぶべぼぱぴぷ"
                        "ぺぽ名無しさ日月火水木金土ABCDEFGHIJKLMNOPQ");
}

struct Setup
{
    Setup()
    {
        for (int i = 0; i < pair.judged->CheckListBox1->count(); ++i)
            pair.judged->CheckListBox1->SetChecked(i, true);
        pair.judged->View().ReplaceViewText(text);
        QApplication::processEvents();
    }

    CheckerPair pair{"abc\r\n" + HundredCharacterWord() + "\r\n", {}};
    AnsiString text = PastedThread(kTextBytes, 2, 800, 2400); // about 1 MB
};

SharedSetup<Setup> TheSetup;

// Asks the document's layout for its last block, on both sides alike. The checker's view
// lays out only the lines it shows, so this lays out the last line and no more.
void LayOutAll(TForm2 &form)
{
    QTextDocument *document = form.RichEdit1->document();
    benchmark::DoNotOptimize(document->documentLayout()->blockBoundingRect(document->lastBlock()));
}

void BM_Judge(benchmark::State &state)
{
    Setup &s = *TheSetup;
    for (auto _ : state) {
        s.pair.judged->Button3Click();
        LayOutAll(*s.pair.judged);
    }
}

void BM_Reference_ReplaceIntoEmpty(benchmark::State &state)
{
    Setup &s = *TheSetup;
    for (auto _ : state) {
        state.PauseTiming();
        s.pair.reference->View().ClearViewText();
        LayOutAll(*s.pair.reference);
        state.ResumeTiming();
        s.pair.reference->View().ReplaceViewText(s.text);
        LayOutAll(*s.pair.reference);
    }
}

BENCHMARK(BM_Judge)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_Reference_ReplaceIntoEmpty)->Unit(benchmark::kMillisecond)->MinTime(0.5);

} // namespace

int main(int argc, char **argv)
{
    const auto app = MakeBenchApplication(argc, argv);
    Setup &s = *TheSetup;
    std::printf("text %zu bytes in %d blocks, %zu ticked words\n", s.text.size(),
                s.pair.judged->RichEdit1->document()->blockCount(),
                s.pair.judged->TickedWords().size());
    // The first judge of a run builds what every later one reuses; it must cost little more.
    const auto timeJudge = [&s] {
        QElapsedTimer timer;
        timer.start();
        s.pair.judged->Button3Click();
        LayOutAll(*s.pair.judged);
        return static_cast<double>(timer.nsecsElapsed()) / 1e6;
    };
    const double first = timeJudge();
    const double second = timeJudge();
    std::printf("first judge %.3f ms, second %.3f ms\n", first, second);
    std::printf("ratio first_vs_second_judge %.3f\n", first / second);
    RatioReporter reporter;
    RunWithRepetitions(argc, argv, reporter, kRepetitions);
    reporter.PrintSummary();
    reporter.PrintRatio("judge_vs_replace", "BM_Judge", "BM_Reference_ReplaceIntoEmpty");
    TheSetup.Release();
    return 0;
}
