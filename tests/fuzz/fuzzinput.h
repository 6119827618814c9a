#pragma once

// What the fuzz targets share: how a broken invariant ends the run, and how an input is cut
// into chunks of the sizes the fuzzer chose.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

inline void Check(bool holds, const char *what)
{
    if (!holds) {
        std::fprintf(stderr, "broken invariant: %s\n", what);
        std::abort();
    }
}

// Up to 16 chunk sizes of 0 to 64 bytes.
inline std::vector<std::size_t> ConsumeChunkSizes(FuzzedDataProvider &input)
{
    std::vector<std::size_t> sizes(input.ConsumeIntegralInRange<std::size_t>(0, 16));
    for (std::size_t &size : sizes)
        size = input.ConsumeIntegralInRange<std::size_t>(0, 64);
    return sizes;
}

// Hands `bytes` to `feed` in chunks of `sizes`; when the sizes run out the rest goes as one
// last chunk, and a zero size feeds an empty chunk.
template <typename Feed>
void FeedInChunks(std::string_view bytes, const std::vector<std::size_t> &sizes, Feed &&feed)
{
    std::size_t next = 0;
    while (!bytes.empty()) {
        const std::size_t n = next < sizes.size() ? sizes[next++] : bytes.size();
        const std::size_t taken = std::min(n, bytes.size());
        feed(bytes.substr(0, taken));
        bytes.remove_prefix(taken);
    }
}
