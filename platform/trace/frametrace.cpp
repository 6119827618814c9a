/*
 * Picks out a window's first real exposure, once per process, and formats a window's native id for
 * the trace.
 */
#include "platform/trace/frametrace.h"

#include <QWindow>
#include <cstdio>

bool TakeFirstExposure(QObject *receiver, const QEvent *event)
{
    static bool taken = false;
    // Expose events for windows not yet exposed do not use up the single true answer.
    if (taken || event->type() != QEvent::Expose || !receiver->isWindowType() ||
        !static_cast<QWindow *>(receiver)->isExposed())
        return false;
    taken = true;
    return true;
}

std::string WindowIdText(QObject *window)
{
    char text[32];
    std::snprintf(text, sizeof text, "0x%llx",
                  static_cast<unsigned long long>(static_cast<QWindow *>(window)->winId()));
    return text;
}
