#include "import/parallelreader.h"

#include <algorithm>
#include <exception>
#include <system_error>

namespace {

// A window of at least one file, and a run that fits in it: the taker never waits for
// more than the workers may read ahead.
ParallelReader::Limits Normal(ParallelReader::Limits limits)
{
    limits.window = std::max<std::size_t>(limits.window, 1);
    limits.run = std::clamp<std::size_t>(limits.run, 1, limits.window);
    return limits;
}

} // namespace

ParallelReader::ParallelReader(const std::vector<std::string> &paths, bool titles, unsigned workers,
                               Limits limits)
    : paths_(paths), titles_(titles), limits_(Normal(limits)), slots_(limits_.window)
{
    workers = std::max(workers, 1u);
    threads_.reserve(workers); // no growth once a thread runs: a failure then is only theirs
    try {
        for (unsigned w = 0; w < workers; ++w)
            threads_.emplace_back([this] { Work(); });
    } catch (const std::system_error &) {
        if (threads_.empty())
            throw; // the caller reads the files itself
    }
}

ParallelReader::~ParallelReader()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    workerWake_.notify_all();
    for (std::thread &t : threads_)
        t.join();
}

std::vector<FileResult> ParallelReader::TakeRun()
{
    std::vector<FileResult> run;
    std::unique_lock<std::mutex> lock(mutex_);
    if (taken_ == paths_.size())
        return run;
    const std::size_t want = std::min(taken_ + limits_.run, paths_.size());
    takerWants_ = want;
    takerWake_.wait(lock, [&] { return ready_ >= want || (ready_ > taken_ && Full()); });
    for (; taken_ < ready_; ++taken_) {
        std::optional<FileResult> &slot = slots_[taken_ % slots_.size()];
        heldBytes_ -= slot->text.capacity();
        run.push_back(std::move(*slot));
        slot.reset();
    }
    lock.unlock();
    workerWake_.notify_all();
    return run;
}

void ParallelReader::GiveBack(ImportText &&text)
{
    if (text.capacity() < kWorthKeeping)
        return;
    const std::lock_guard<std::mutex> lock(mutex_);
    KeepSpare(std::move(text));
}

std::size_t ParallelReader::SpareBytes()
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return spareBytes_;
}

bool ParallelReader::KeepSpare(ImportText &&text)
{
    // Small storage kept would also stand before the large: the next file takes the
    // spare on top.
    const std::size_t capacity = text.capacity();
    if (capacity < kWorthKeeping || spareBytes_ + capacity > limits_.heldBytes)
        return false;
    spareBytes_ += capacity;
    spares_.push_back(std::move(text));
    return true;
}

void ParallelReader::Work()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // The file the taker needs next is always read; others wait for room.
        workerWake_.wait(lock, [&] {
            return stop_ || claimed_ == paths_.size() ||
                   (claimed_ < taken_ + slots_.size() && (!Full() || claimed_ == taken_));
        });
        if (stop_ || claimed_ == paths_.size())
            return;
        const std::size_t i = claimed_++;
        ImportText buffer;
        if (!spares_.empty()) {
            buffer = std::move(spares_.back());
            spares_.pop_back();
            spareBytes_ -= buffer.capacity();
        }
        lock.unlock();
        FileResult result;
        try {
            result = ReadCollectionFile(paths_[i], FormatOf(paths_[i]), titles_, std::move(buffer));
        } catch (const std::exception &) { // out of memory outside the read itself
            result.path = paths_[i];
            result.why = "cannot be read: out of memory";
        }
        // A spare far larger than the text read into it goes back to the spares, and the
        // text keeps storage of its own size: what is held is what is counted.
        ImportText oversized;
        if (result.text.capacity() >= kWorthKeeping &&
            result.text.size() < result.text.capacity() / 4) {
            oversized = std::move(result.text);
            result.text.assign(oversized);
        }
        lock.lock();
        const bool kept = KeepSpare(std::move(oversized));
        heldBytes_ += result.text.capacity();
        slots_[i % slots_.size()] = std::move(result);
        while (ready_ < claimed_ && slots_[ready_ % slots_.size()])
            ++ready_;
        if (ready_ >= takerWants_ || (ready_ > taken_ && Full()))
            takerWake_.notify_one();
        if (!kept && oversized.capacity() >= kWorthKeeping) {
            lock.unlock(); // megabytes are given back without holding up the others
            ImportText().swap(oversized);
            lock.lock();
        }
    }
}
