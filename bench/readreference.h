#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

// The least any reader of a whole file can do, the reference of the file benchmarks: one
// read() into a buffer allocated (and touched) beforehand and a memchr count of its LF bytes.
inline void ReadAndCountLF(benchmark::State &state, const std::string &path)
{
    struct stat st
    {
    };
    stat(path.c_str(), &st);
    std::vector<char> buffer(static_cast<size_t>(st.st_size) + 1, 1);
    for (auto _ : state) {
        const int fd = open(path.c_str(), O_RDONLY);
        const ssize_t n = read(fd, buffer.data(), buffer.size());
        close(fd);
        size_t lf = 0;
        const char *p = buffer.data();
        const char *end = p + n;
        while (
            (p = static_cast<const char *>(std::memchr(p, '\n', static_cast<size_t>(end - p))))) {
            ++lf;
            ++p;
        }
        benchmark::DoNotOptimize(lf);
    }
}
