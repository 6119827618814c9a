/*
 * Computes a 64-bit hash incrementally. Update passes bytes through a 32-byte buffer into four
 * lanes, one 8-byte word each per 32-byte stripe. Digest folds the lanes, the buffered tail and
 * the total length together without changing any state. The constructor calls Reset, which must
 * run before any feeding.
 */
#include "favorites/hash64.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

constexpr std::uint64_t kP1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t kP2 = 0xC2B2AE3D27D4EB4Full;
constexpr std::uint64_t kP3 = 0x165667B19E3779F9ull;
constexpr std::uint64_t kP4 = 0x85EBCA77C2B2AE63ull;
constexpr std::uint64_t kP5 = 0x27D4EB2F165667C5ull;

// r must be 1 to 63, since r 0 would shift by 64, which is undefined; the calls here use 1 to 31.
constexpr std::uint64_t Rotl(std::uint64_t x, int r)
{
    return (x << r) | (x >> (64 - r));
}

// A little-endian load, whatever the machine's order.
template <class T> std::uint64_t Load(const unsigned char *p)
{
    T v = 0;
    std::memcpy(&v, p, sizeof v);
    // Swaps bytes on big-endian machines so both byte orders read the same words; the swap
    // functions are GCC and Clang builtins.
    if constexpr (std::endian::native == std::endian::big) {
        if constexpr (sizeof v == 8)
            v = __builtin_bswap64(v);
        else
            v = __builtin_bswap32(v);
    }
    return v;
}

constexpr std::uint64_t Round(std::uint64_t acc, std::uint64_t input)
{
    acc += input * kP2;
    acc = Rotl(acc, 31);
    return acc * kP1;
}

constexpr std::uint64_t Merge(std::uint64_t h, std::uint64_t acc)
{
    h ^= Round(0, acc);
    return h * kP1 + kP4;
}

} // namespace

void Hash64::Reset()
{
    acc_[0] = kP1 + kP2;
    acc_[1] = kP2;
    acc_[2] = 0;
    // Unsigned arithmetic wraps, so this is kP1 negated modulo 2^64.
    acc_[3] = 0 - kP1;
    total_ = 0;
    buffered_ = 0;
}

void Hash64::Stripe(const unsigned char *p)
{
    acc_[0] = Round(acc_[0], Load<std::uint64_t>(p));
    acc_[1] = Round(acc_[1], Load<std::uint64_t>(p + 8));
    acc_[2] = Round(acc_[2], Load<std::uint64_t>(p + 16));
    acc_[3] = Round(acc_[3], Load<std::uint64_t>(p + 24));
}

void Hash64::Update(std::string_view bytes)
{
    auto p = reinterpret_cast<const unsigned char *>(bytes.data());
    std::size_t n = bytes.size();
    total_ += n;
    // A partly filled buffer is topped up first, and new bytes that do not fill it just wait
    // there. With 20 buffered and 20 new, 12 complete a stripe and 8 are carried on.
    if (buffered_ > 0) {
        const std::size_t take = std::min(n, sizeof buffer_ - buffered_);
        std::memcpy(buffer_ + buffered_, p, take);
        buffered_ += take;
        p += take;
        n -= take;
        if (buffered_ < sizeof buffer_)
            return;
        Stripe(buffer_);
        buffered_ = 0;
    }
    if (n >= 32) {
        // The four lanes in locals, so that they stay in registers over a long run.
        std::uint64_t a0 = acc_[0], a1 = acc_[1], a2 = acc_[2], a3 = acc_[3];
        for (; n >= 32; p += 32, n -= 32) {
            a0 = Round(a0, Load<std::uint64_t>(p));
            a1 = Round(a1, Load<std::uint64_t>(p + 8));
            a2 = Round(a2, Load<std::uint64_t>(p + 16));
            a3 = Round(a3, Load<std::uint64_t>(p + 24));
        }
        acc_[0] = a0;
        acc_[1] = a1;
        acc_[2] = a2;
        acc_[3] = a3;
    }
    // Fewer than 32 bytes remain here; they wait for the next Update or for Digest.
    std::memcpy(buffer_, p, n);
    buffered_ = n;
}

std::uint64_t Hash64::Digest() const
{
    std::uint64_t h = 0;
    // With under 32 bytes in all, no stripe was ever taken, so the lanes are left out.
    if (total_ >= 32) {
        h = Rotl(acc_[0], 1) + Rotl(acc_[1], 7) + Rotl(acc_[2], 12) + Rotl(acc_[3], 18);
        for (const std::uint64_t acc : acc_)
            h = Merge(h, acc);
    } else {
        h = kP5; // the seed, 0, plus the fifth prime
    }
    h += total_;
    const unsigned char *p = buffer_;
    std::size_t n = buffered_;
    // The tail of 0 to 31 bytes goes in as 8-byte words, then one 4-byte word, then single bytes:
    // 13 bytes are taken as 8 + 4 + 1.
    for (; n >= 8; p += 8, n -= 8) {
        h ^= Round(0, Load<std::uint64_t>(p));
        h = Rotl(h, 27) * kP1 + kP4;
    }
    if (n >= 4) {
        h ^= Load<std::uint32_t>(p) * kP1;
        h = Rotl(h, 23) * kP2 + kP3;
        p += 4;
        n -= 4;
    }
    for (; n > 0; ++p, --n) {
        h ^= *p * kP5;
        h = Rotl(h, 11) * kP1;
    }
    // A final mix spreads every input bit across the result.
    h ^= h >> 33;
    h *= kP2;
    h ^= h >> 29;
    h *= kP3;
    h ^= h >> 32;
    return h;
}
