#pragma once

#include <QApplication>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/benchapp.h"
#include "listwindow/aalistwindow.h"

// The process's resident memory, in bytes (-1 when /proc does not tell).
inline long long ResidentBytes()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        long long kb = 0;
        if (key == "VmRSS:" && status >> kb)
            return kb * 1024;
        status.ignore(1 << 16, '\n');
    }
    return -1;
}

// What opening the list made by `open`, filtering and previewing the last row add to the
// program's resident memory, printed as `memory <name> ...` with the budget of 64 MB and
// 32 bytes an AA the list may add.
template <typename Open>
void PrintListMemory(const char *name, const std::string &path, long long aas, Open open)
{
    const long long before = ResidentBytes();
    AAListWindow &form = open();
    QTest::keyClicks(form.FilterEdit, "l");
    WaitUntil([&form] { return !form.Filtering(); });
    form.ChooseRow(form.Model().rowCount() - 1);
    QApplication::processEvents();
    const long long after = ResidentBytes();
    const double file = static_cast<double>(std::filesystem::file_size(path));
    const double budget = 64.0 * 1048576.0 + 32.0 * static_cast<double>(aas);
    std::printf("memory %s %.1f MB over a baseline of %.1f MB, file %.1f MB, %lld AAs: %.3f x "
                "the file size, %.3f x the budget of 64 MB + 32 B an AA (index holds %.1f MB)\n",
                name, (after - before) / 1048576.0, before / 1048576.0, file / 1048576.0, aas,
                (after - before) / file, (after - before) / budget,
                form.Index().BytesHeld() / 1048576.0);
    std::fflush(stdout);
    form.FilterEdit->clear();
}
