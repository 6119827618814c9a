#include "platform/testseams.h"

namespace {

std::optional<std::size_t> g_readFailureAfter;
std::optional<int> g_profileWriteFailure;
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
    if (!g_profileWriteFailure || --*g_profileWriteFailure > 0)
        return false;
    g_profileWriteFailure.reset();
    return true;
}

void SetHandlerFailure(bool fail)
{
    g_handlerFailure = fail;
}

bool TakeHandlerFailure()
{
    const bool fail = g_handlerFailure;
    g_handlerFailure = false;
    return fail;
}

} // namespace testseams
