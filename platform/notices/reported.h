#pragma once

#include <exception>
#include <new>
#include <string_view>

#include "platform/text/codepage.h"
#include "platform/notices/notifier.h"
#include "platform/seams/testseams.h"

// Runs an event handler's work; a failure that escapes it (memory running out on a huge
// text, a failing widget) is reported as the fixed `noticeUtf8` and goes no further, so it
// never reaches the event loop. True when the work finished.
template <class Work> bool RunReported(Notifier &notifier, std::string_view noticeUtf8, Work &&work)
{
    try {
        if (testseams::TakeHandlerFailure())
            throw std::bad_alloc();
        work();
        return true;
    } catch (...) {
        try {
            notifier.ShowNotice(AnsiFromUtf8(noticeUtf8));
        } catch (...) {
            // Not even the notice could be made: the handler still ends quietly.
        }
        return false;
    }
}
