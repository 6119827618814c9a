#pragma once

// What the fuzz targets share: how a broken invariant ends the run, how an input is cut
// into chunks of the sizes the fuzzer chose, and the folder for the files a target reads.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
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

// The run's own folder under the temporary one, with its trailing separator; empty until
// MakeFuzzDir (from LLVMFuzzerInitialize) made it.
inline std::string &FuzzDir()
{
    static std::string dir;
    return dir;
}

// Makes FuzzDir, removed with what it holds when the run ends.
inline void MakeFuzzDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "zubrik-fuzz-XXXXXX").string();
    Check(mkdtemp(pattern.data()) != nullptr, "a temporary directory");
    FuzzDir() = pattern + "/";
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(FuzzDir(), ec);
    });
}

inline void WriteFile(const std::string &path, std::string_view bytes)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    Check(f != nullptr, "the file can be written");
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    Check(std::fclose(f) == 0 && written, "the file is written");
}
