// The display decoding (references drawn, undefined bytes as U+FFFD) against the code page's
// own decoder on the same AA lines, one call a line as the view, the list's rows and its
// preview decode them: what drawing references costs over plain decoding.
#include <benchmark/benchmark.h>

#include <QString>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "bench/ratioreporter.h"
#include "bench/threadtext.h"
#include "platform/text/qtext.h"

namespace {

constexpr int kRepetitions = 5;
constexpr size_t kBytes = 4 << 20;

// AA lines of our own: full-width and half-width strokes, kana, faces, some references.
std::vector<std::string> Lines(bool references)
{
    std::vector<const char *> pieces = {"　", " ", "＿", "／", "＼", "(",  ")",  "´",  "∀", "｀",
                                        "ﾉ",  "ｰ", "ヽ", "人", "ぴ", "け", "ら", ">>", "|", "ω"};
    if (references) {
        for (const char *ref : {"&#x2009;", "&#x200A;", "&#x2005;", "&#8198;"})
            pieces.push_back(ref);
    }
    const AnsiString text = ThreadText(pieces, kBytes, 24, 20, 60);
    std::vector<std::string> lines;
    for (size_t from = 0; from < text.size();) {
        const size_t end = text.find("\r\n", from);
        lines.push_back(text.substr(from, end - from));
        from = end + 2;
    }
    return lines;
}

const std::vector<std::string> &Plain()
{
    static const std::vector<std::string> lines = Lines(false);
    return lines;
}

const std::vector<std::string> &WithReferences()
{
    static const std::vector<std::string> lines = Lines(true);
    return lines;
}

template <QString (*Decode)(std::string_view)>
void DecodeLines(benchmark::State &state, const std::vector<std::string> *lines)
{
    for (auto _ : state) {
        qsizetype units = 0;
        for (const std::string &line : *lines)
            units += Decode(line).size();
        benchmark::DoNotOptimize(units);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(kBytes));
}

} // namespace

int main(int argc, char **argv)
{
    std::printf("%zu lines without references, %zu with, about %zu bytes each\n", Plain().size(),
                WithReferences().size(), kBytes);
    // The decoding table is built at the first call; no timed run pays for it.
    benchmark::DoNotOptimize(ToDisplayQString("\x82\xa0"));
    benchmark::RegisterBenchmark("reference_to_qstring", DecodeLines<ToQString>, &Plain())
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("display_plain", DecodeLines<ToDisplayQString>, &Plain())
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("reference_to_qstring_refs", DecodeLines<ToQString>,
                                 &WithReferences())
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("display_references", DecodeLines<ToDisplayQString>,
                                 &WithReferences())
        ->Unit(benchmark::kMillisecond);
    RatioReporter reporter;
    RunWithRepetitions(argc, argv, reporter, kRepetitions);
    reporter.PrintSummary();
    reporter.PrintRatio("display_plain_vs_to_qstring", "display_plain", "reference_to_qstring");
    reporter.PrintRatio("display_references_vs_to_qstring", "display_references",
                        "reference_to_qstring_refs");
    return 0;
}
