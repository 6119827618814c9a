/*
 * Keeps the test switches in file-static globals, set and read only through these functions, with
 * no locking. The read counter matches a file by its last path component. The profile-write and
 * handler failures are taken, so each fires once and then turns itself off.
 */
#include "platform/seams/testseams.h"

#include <utility>

namespace {

std::optional<std::size_t> g_readFailureAfter;
std::optional<std::string> g_countedName;
int g_countedReads = 0;
std::optional<int> g_profileWriteFailure;
std::optional<bool> g_windowSystemPlacesWindows;
bool g_clipboardWriteRefused = false;
bool g_handlerFailure = false;

} // namespace

namespace testseams {

void SetReadFailureAfterBytes(std::optional<std::size_t> bytes)
{
    g_readFailureAfter = bytes;
}

std::optional<std::size_t> ReadFailureAfterBytes()
{
    return g_readFailureAfter;
}

void CountReadsOf(std::optional<std::string> name)
{
    g_countedName = std::move(name);
    // A new name restarts the count from zero.
    g_countedReads = 0;
}

void NoteRead(std::string_view path)
{
    if (!g_countedName)
        return;
    // Only the last component counts: "/a/b/x.ini" compares "x.ini", and a path with no slash is
    // compared whole.
    const std::size_t slash = path.rfind('/');
    if (path.substr(slash == std::string_view::npos ? 0 : slash + 1) == *g_countedName)
        ++g_countedReads;
}

int CountedReads()
{
    return g_countedReads;
}

void SetProfileWriteFailure(std::optional<int> update)
{
    g_profileWriteFailure = update;
}

bool TakeProfileWriteFailure()
{
    // Set to 2: the first update decrements it to 1 and returns false, the second reaches 0, turns
    // the seam off and returns true. A value of 0 or less fires on the next update.
    if (!g_profileWriteFailure || --*g_profileWriteFailure > 0)
        return false;
    g_profileWriteFailure.reset();
    return true;
}

void SetWindowSystemPlacesWindows(std::optional<bool> places)
{
    g_windowSystemPlacesWindows = places;
}

std::optional<bool> WindowSystemPlacesWindows()
{
    return g_windowSystemPlacesWindows;
}

void SetClipboardWriteRefused(bool refused)
{
    g_clipboardWriteRefused = refused;
}

bool ClipboardWriteRefused()
{
    return g_clipboardWriteRefused;
}

void SetHandlerFailure(bool fail)
{
    g_handlerFailure = fail;
}

bool TakeHandlerFailure()
{
    // Read and cleared together, so exactly one guarded handler fails.
    const bool fail = g_handlerFailure;
    g_handlerFailure = false;
    return fail;
}

} // namespace testseams
