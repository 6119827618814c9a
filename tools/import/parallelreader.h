#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "import/importer.h"

// Reads collection files on worker threads and hands them back in input order, a run of
// finished files at a time. Workers stay at most `window` files ahead of the taker and,
// past the file it needs next, at most `heldBytes` of finished text, so that memory stays
// bounded however large the files are: that, spare storage of at most `heldBytes`, and the
// one file each worker is reading. One hand-over per run rather than per file: a wake-up
// costs more than reading a small file.
class ParallelReader
{
public:
    struct Limits
    {
        std::size_t window = 256; // files claimed ahead of the taker
        std::size_t run = 32;     // files the taker waits for at once
        std::size_t heldBytes = 8u << 20;
    };

    // Starts the workers; throws std::system_error when not one thread can be started.
    ParallelReader(const std::vector<std::string> &paths, bool titles, unsigned workers,
                   Limits limits);
    ~ParallelReader();
    ParallelReader(const ParallelReader &) = delete;
    ParallelReader &operator=(const ParallelReader &) = delete;

    // The next files in input order, at least one; empty once every file was taken.
    std::vector<FileResult> TakeRun();
    // Storage of a text taken and written out, to be read into again: a large text grown
    // anew costs a page fault for every 4 KiB, and its copies as it grows.
    void GiveBack(ImportText &&text);
    // The storage kept to be read into again: never more than heldBytes.
    std::size_t SpareBytes();

private:
    static constexpr std::size_t kWorthKeeping = 64u << 10; // smaller storage is cheap to get

    bool Full() const { return heldBytes_ >= limits_.heldBytes; }
    // With the lock held; false, and `text` left as it was, when it is not kept.
    bool KeepSpare(ImportText &&text);
    void Work();

    const std::vector<std::string> &paths_;
    const bool titles_;
    const Limits limits_;
    std::mutex mutex_;
    std::condition_variable workerWake_;
    std::condition_variable takerWake_;
    std::vector<std::optional<FileResult>> slots_; // file i in slot i % window
    std::size_t claimed_ = 0;                      // files handed to a worker
    std::size_t ready_ = 0;                        // files finished, and all of those before them
    std::size_t taken_ = 0;                        // files handed to the taker
    std::size_t takerWants_ = 0;
    std::size_t heldBytes_ = 0;      // text of files finished and not yet taken
    std::vector<ImportText> spares_; // storage given back, at most heldBytes of it
    std::size_t spareBytes_ = 0;
    bool stop_ = false;
    std::vector<std::thread> threads_; // last: they start once the rest is set up
};
