#pragma once

#include <ctime>

// Milliseconds on the monotonic clock, for the launchers that time a program from outside.
inline double MonotonicMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}
