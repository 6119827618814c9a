/*
 * Times FindCharacterMarks on a generated thread of about 1 MB, once with a word of 100 characters
 * and once with a one-character word, and prints the ratio of the two. No character of either word
 * occurs in the text. FindMarks first checks that the word finds no marks, so both runs search
 * without a match. main makes the upper-casing table and the text before registering the two
 * benchmarks, so no timed run pays for either.
 */
#include <benchmark/benchmark.h>

#include <ctime>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench/ratioreporter.h"
#include "bench/threadtext.h"
#include "checker/marks.h"
#include "platform/text/codepage.h"

namespace {

constexpr size_t kTextBytes = 1 << 20;
constexpr size_t kLineBytes = 2000;
constexpr int kRepetitions = 15;

// A thread of about 1 MB: Japanese phrases mixed with ASCII, some 500 lines.
AnsiString Thread()
{
    return ThreadText({"ぴけら", "名無しさん", "書き込み", "ありがとう！", "今日は晴れ", "スレッド",
                       "ｷﾀ━(ﾟ∀ﾟ)━!!", "ＡＡを貼る", "。", ">>123 ", "abc ", "http://example.jp/ ",
                       "2024/06/05 ", "ID:xyzXYZ0 ", "(^^) "},
                      kTextBytes, 5, kLineBytes, 1);
}

// 100 Cyrillic and Greek letters: characters a Japanese thread does not hold.
AnsiString HundredAbsentCharacters()
{
    const char *letters = "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"
                          "абвгдеёжзийклмнопрстуфхцчшщъыьэюя"
                          "ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩ"
                          "αβγδεζηθικ";
    return AnsiFromUtf8(letters);
}

const AnsiString &Text()
{
    static const AnsiString text = Thread();
    return text;
}

void FindMarks(benchmark::State &state, const AnsiString &word)
{
    const std::vector<AnsiString> words = {word};
    // This check runs once, untimed. If any mark is found, the benchmark reports an error instead
    // of a time.
    if (!FindCharacterMarks(Text(), words).empty()) {
        state.SkipWithError("the word's characters occur in the text");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(FindCharacterMarks(Text(), words));
}

} // namespace

int main(int argc, char **argv)
{
    const AnsiString hundred = HundredAbsentCharacters();
    const AnsiString one = AnsiFromUtf8("Ж");
    // The first call builds the upper-casing table once; no timed run should pay for it.
    const std::clock_t started = std::clock();
    benchmark::DoNotOptimize(FindCharacterMarks("x", {"x"}));
    // std::clock counts processor time. Multiplying by 1000 and dividing by CLOCKS_PER_SEC gives
    // milliseconds.
    const double table = 1000.0 * static_cast<double>(std::clock() - started) / CLOCKS_PER_SEC;
    std::printf("upper-case table built in %.3f ms of processor time\n", table);
    // The first call to Text() builds the thread here, so building it is not timed.
    benchmark::DoNotOptimize(FindCharacterMarks(Text(), {one}));
    std::printf("text %zu bytes, words of %zu and %zu bytes\n", Text().size(), hundred.size(),
                one.size());

    benchmark::RegisterBenchmark("find_marks_100_chars", FindMarks, hundred)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("find_marks_1_char", FindMarks, one)
        ->Unit(benchmark::kMillisecond);
    RatioReporter reporter;
    RunWithRepetitions(argc, argv, reporter, kRepetitions);
    reporter.PrintSummary();
    reporter.PrintRatio("find_marks_100_vs_1", "find_marks_100_chars", "find_marks_1_char");
    return 0;
}
