#include "platform/trace/starttrace.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

double MonotonicMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct Start
{
    double ms = MonotonicMs();
    bool on = [] {
        const char *value = std::getenv("ZUBRIK_TRACE");
        return value != nullptr && *value != '\0';
    }();
    Start()
    {
        if (on) {
            char extra[64];
            std::snprintf(extra, sizeof extra, "monotonic=%.3f", ms);
            const std::string line = TraceLine("start", 0.0, extra) + '\n';
            (void)!write(STDERR_FILENO, line.data(), line.size());
        }
    }
};

// Made before any other static object of the program, so that "start" is the first thing
// the program's own code does.
__attribute__((init_priority(101))) Start gStart;

} // namespace

bool TraceOn()
{
    return gStart.on;
}

std::string TraceLine(const char *phase, double msSinceStart, const std::string &extra)
{
    char time[32];
    std::snprintf(time, sizeof time, "%.3f", msSinceStart);
    std::string line = std::string("zubrik-trace ") + phase + ' ' + time;
    if (!extra.empty())
        line += ' ' + extra;
    return line;
}

void TracePhase(const char *phase, const std::string &extra)
{
    if (!gStart.on)
        return;
    const std::string line = TraceLine(phase, MonotonicMs() - gStart.ms, extra) + '\n';
    // One write a line, so that lines of the trace never mix with other output; a failed
    // write is ignored like any other trace output nobody reads.
    (void)!write(STDERR_FILENO, line.data(), line.size());
}

long PeakResidentKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}
