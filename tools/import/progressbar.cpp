/*
 * Draws a progress bar on the error stream, throttled by time, and erases it before other
 * messages.
 */
#include "import/progressbar.h"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>

void ProgressBar::Update(std::uintmax_t bytes, std::size_t files, std::size_t aas, bool force)
{
    if (!on_)
        return;
    const auto now = std::chrono::steady_clock::now();
    // A forced update draws even within 100 ms, for the final state.
    if (!force && now - last_ < std::chrono::milliseconds(100))
        return;
    last_ = now;
    const double fraction =
        totalBytes_ == 0
            ? 1.0
            : std::min(1.0, static_cast<double>(bytes) / static_cast<double>(totalBytes_));
    const double seconds = std::chrono::duration<double>(now - start_).count();
    const double rate = seconds > 0 ? static_cast<double>(bytes) / seconds / 1e6 : 0.0;
    constexpr int kWidth = 30;
    // Truncation: halfway gives 15 '#' and 15 '.' of the 30 cells.
    const int filled = static_cast<int>(fraction * kWidth);
    char line[160];
    std::snprintf(line, sizeof line, "\r[%s%s] %3d%%  %zu/%zu files  %zu AAs  %.1f MB/s",
                  std::string(static_cast<std::size_t>(filled), '#').c_str(),
                  std::string(static_cast<std::size_t>(kWidth - filled), '.').c_str(),
                  static_cast<int>(fraction * 100), files, totalFiles_, aas, rate);
    err_ << line << std::flush;
    drawn_ = true;
}

void ProgressBar::Clear()
{
    if (drawn_)
        err_ << "\r\033[K" << std::flush;
    drawn_ = false;
}
