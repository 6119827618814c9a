#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <iosfwd>

// A one-line bar over the inputs' bytes, redrawn at most ten times a second.
class ProgressBar
{
public:
    ProgressBar(std::ostream &err, bool on)
        : err_(err), on_(on), start_(std::chrono::steady_clock::now())
    {
    }

    bool On() const { return on_; }

    void SetTotals(std::uintmax_t bytes, std::size_t files)
    {
        totalBytes_ = bytes;
        totalFiles_ = files;
    }

    void Update(std::uintmax_t bytes, std::size_t files, std::size_t aas, bool force = false);

    // Takes the bar off its line, so that a message can be printed there.
    void Clear();

private:
    std::ostream &err_;
    bool on_;
    std::uintmax_t totalBytes_ = 0;
    std::size_t totalFiles_ = 0;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point last_{};
    bool drawn_ = false;
};
