#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

// Collects every repetition's real time and prints, per benchmark, median, min and max,
// then `ratio <name> <value>` lines: the median of a benchmark over the median of its
// reference, both measured in the same run.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // Plain text, so that scripts can read every line.
    RatioReporter() : benchmark::ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times_[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
        }
        ConsoleReporter::ReportRuns(runs);
    }

    bool Ran(const std::string &name) const
    {
        const auto it = times_.find(name);
        return it != times_.end() && !it->second.empty();
    }

    // The median of a benchmark that ran (see Ran).
    double Median(const std::string &name) const
    {
        std::vector<double> t = times_.at(name);
        std::sort(t.begin(), t.end());
        const size_t n = t.size();
        return n % 2 ? t[n / 2] : (t[n / 2 - 1] + t[n / 2]) / 2;
    }

    void PrintSummary() const
    {
        for (const auto &[name, t] : times_) {
            const auto [lo, hi] = std::minmax_element(t.begin(), t.end());
            std::printf("time %s median %.3f min %.3f max %.3f (%s, %zu runs)\n", name.c_str(),
                        Median(name), *lo, *hi,
                        benchmark::GetTimeUnitString(benchmark::kMillisecond), t.size());
        }
    }

    // Says so, without a ratio line, when a filter (or an error) left one of the two out.
    void PrintRatio(const std::string &ratioName, const std::string &name,
                    const std::string &reference) const
    {
        if (!Ran(name) || !Ran(reference)) {
            std::printf("no ratio %s: %s did not run\n", ratioName.c_str(),
                        Ran(name) ? reference.c_str() : name.c_str());
            std::fflush(stdout);
            return;
        }
        // The spread: each repetition over the reference's repetition of the same number.
        const std::vector<double> &a = times_.at(name);
        const std::vector<double> &b = times_.at(reference);
        double lo = 0;
        double hi = 0;
        for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
            const double r = a[i] / b[i];
            lo = i == 0 ? r : std::min(lo, r);
            hi = i == 0 ? r : std::max(hi, r);
        }
        std::printf("range %s min %.3f max %.3f (paired repetitions)\n", ratioName.c_str(), lo, hi);
        std::printf("ratio %s %.3f\n", ratioName.c_str(), Median(name) / Median(reference));
        std::fflush(stdout);
    }

private:
    std::map<std::string, std::vector<double>> times_;
};

// Runs every registered benchmark with `repetitions` repetitions into `reporter`.
inline void RunWithRepetitions(int argc, char **argv, RatioReporter &reporter, int repetitions)
{
    std::vector<char *> args(argv, argv + argc);
    std::string reps = "--benchmark_repetitions=" + std::to_string(repetitions);
    args.push_back(reps.data());
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
