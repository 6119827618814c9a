/*
 * Finds the running binary's folder by reading the /proc/self/exe link and cutting after its last
 * '/'.
 */
#include "platform/files/exedir.h"

#include <unistd.h>

#include <climits>
#include <vector>

AnsiString ExecutableDir()
{
    std::vector<char> buf(PATH_MAX + 1);
    // readlink writes no terminator, so the string is built from the length n.
    const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0)
        return {};
    AnsiString path(buf.data(), static_cast<size_t>(n));
    const auto slash = path.rfind('/');
    if (slash == AnsiString::npos)
        return {};
    return path.substr(0, slash + 1);
}
