#pragma once

#include <string>
#include <vector>

// Definition-file text for the tests: the separator line, and lines joined with CR LF.
using Lines = std::vector<std::string>;
inline const std::string SEP(38, '-');

inline std::string CrLf(const Lines &lines)
{
    std::string out;
    for (const std::string &line : lines)
        out += line + "\r\n";
    return out;
}
