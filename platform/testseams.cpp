/*
 * Keeps the test switches in file-static globals, set and read only through these functions, with
 * no locking. The profile-write and handler failures are taken, so each fires once and then turns
 * itself off.
 */
#include "platform/testseams.h"

namespace {

std::optional<std::size_t> g_readFailureAfter;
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

void SetProfileWriteFailure(std::optional<int> update)
{
    g_profileWriteFailure = update;
}

bool TakeProfileWriteFailure()
{
    // Set to 2: the first call leaves 1 and returns false, the second reaches 0, resets the seam
    // and returns true. Set to 0 or less: the next call fires.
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
    // Cleared on reading, so SetHandlerFailure(true) fails exactly one handler.
    const bool fail = g_handlerFailure;
    g_handlerFailure = false;
    return fail;
}

} // namespace testseams
