#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// XXH64 with seed 0, fed in pieces cut anywhere: the same value as one call over all the
// bytes, so a file's AAs can be hashed as its chunks come. Fast enough to hash a library of
// gigabytes at about the speed it is read; not meant to resist anyone choosing collisions.
class Hash64
{
public:
    Hash64() { Reset(); }
    void Reset();
    void Update(std::string_view bytes);
    // The hash of everything fed since the last Reset; feeding may go on afterwards.
    std::uint64_t Digest() const;

    static std::uint64_t Of(std::string_view bytes)
    {
        Hash64 h;
        h.Update(bytes);
        return h.Digest();
    }

private:
    void Stripe(const unsigned char *p);

    std::uint64_t acc_[4] = {};
    std::uint64_t total_ = 0;
    unsigned char buffer_[32] = {};
    std::size_t buffered_ = 0;
};
