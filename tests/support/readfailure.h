#pragma once

#include <cstddef>

#include "platform/filebytes.h"

// Makes every file read fail once `bytes` bytes were delivered, for one scope.
class ScopedReadFailure
{
public:
    explicit ScopedReadFailure(std::size_t bytes) { SetReadFailureAfterBytesForTesting(bytes); }
    ~ScopedReadFailure() { SetReadFailureAfterBytesForTesting(std::nullopt); }
    ScopedReadFailure(const ScopedReadFailure &) = delete;
    ScopedReadFailure &operator=(const ScopedReadFailure &) = delete;
};
