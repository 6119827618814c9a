#pragma once

#include <functional>
#include <optional>

#include "favorites/aahash.h"

// Where the favourites find the hashes of the library's AAs, numbered 0 to Count() - 1:
// one AA at a time, for an entry's remembered number, or all of them in one pass.
class AAHashSource
{
public:
    virtual ~AAHashSource() = default;
    virtual int Count() const = 0;
    // The hash of AA `aa` alone; nullopt when it cannot be told (no such AA, a read failed).
    virtual std::optional<AAHash> HashOf(int aa) = 0;
    // Every AA's number and hash in order, in one pass. False when the pass could not be
    // made whole, or the AAs it met are not the ones counted: then nothing it handed on
    // may be trusted.
    virtual bool ForEachHash(const std::function<void(int aa, AAHash hash)> &each) = 0;
};
