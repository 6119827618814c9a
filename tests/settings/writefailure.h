#pragma once

#include <optional>

#include "platform/privateprofile.h"

// Makes the `update`-th profile update from now fail part-way, for one scope.
class ScopedWriteFailure
{
public:
    explicit ScopedWriteFailure(int update) { SetProfileWriteFailureForTesting(update); }
    ~ScopedWriteFailure() { SetProfileWriteFailureForTesting(std::nullopt); }
    ScopedWriteFailure(const ScopedWriteFailure &) = delete;
    ScopedWriteFailure &operator=(const ScopedWriteFailure &) = delete;
};
