#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "platform/seams/testseams.h"

// Makes every file read fail once `bytes` bytes were delivered, for one scope.
class ScopedReadFailure
{
public:
    explicit ScopedReadFailure(std::size_t bytes) { testseams::SetReadFailureAfterBytes(bytes); }
    ~ScopedReadFailure() { testseams::SetReadFailureAfterBytes(std::nullopt); }
    ScopedReadFailure(const ScopedReadFailure &) = delete;
    ScopedReadFailure &operator=(const ScopedReadFailure &) = delete;
};

// Makes the `update`-th profile update from now fail part-way, for one scope.
class ScopedWriteFailure
{
public:
    explicit ScopedWriteFailure(int update) { testseams::SetProfileWriteFailure(update); }
    ~ScopedWriteFailure() { testseams::SetProfileWriteFailure(std::nullopt); }
    ScopedWriteFailure(const ScopedWriteFailure &) = delete;
    ScopedWriteFailure &operator=(const ScopedWriteFailure &) = delete;
};

// Makes every clipboard write be dropped, as when another program keeps the clipboard,
// for one scope.
class ScopedClipboardRefusal
{
public:
    ScopedClipboardRefusal() { testseams::SetClipboardWriteRefused(true); }
    ~ScopedClipboardRefusal() { testseams::SetClipboardWriteRefused(false); }
    ScopedClipboardRefusal(const ScopedClipboardRefusal &) = delete;
    ScopedClipboardRefusal &operator=(const ScopedClipboardRefusal &) = delete;
};

// Makes the next guarded event handler fail, for one scope.
class ScopedHandlerFailure
{
public:
    ScopedHandlerFailure() { testseams::SetHandlerFailure(true); }
    ~ScopedHandlerFailure() { testseams::SetHandlerFailure(false); }
    ScopedHandlerFailure(const ScopedHandlerFailure &) = delete;
    ScopedHandlerFailure &operator=(const ScopedHandlerFailure &) = delete;
};

// Counts the reads of the file named `name` for one scope.
class ScopedReadCounter
{
public:
    explicit ScopedReadCounter(std::string name) : name_(std::move(name))
    {
        testseams::CountReadsOf(name_);
    }
    ~ScopedReadCounter() { testseams::CountReadsOf(std::nullopt); }
    ScopedReadCounter(const ScopedReadCounter &) = delete;
    ScopedReadCounter &operator=(const ScopedReadCounter &) = delete;
    int Reads() const { return testseams::CountedReads(); }
    // Counts from 0 again.
    void Restart() { testseams::CountReadsOf(name_); }

private:
    std::string name_;
};
