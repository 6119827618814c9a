#pragma once

#include <QEvent>
#include <QObject>
#include <string>

#include "platform/trace/starttrace.h"

// True once: for the first event telling that a window is now on the screen.
bool TakeFirstExposure(QObject *receiver, const QEvent *event);
// The window system's id of a window (a QWindow), in hexadecimal, for a launcher to close it.
std::string WindowIdText(QObject *window);

// For an application object's notify(): with the trace on, marks when the first window is
// exposed ("mapped") and when the handling of that exposure, which paints the whole window
// and hands the frame to the window system, has ended ("first-paint-ended"). `notify`
// delivers the event.
template <typename Notify>
bool NotifyTracingFirstFrame(QObject *receiver, QEvent *event, Notify notify)
{
    if (!TraceOn() || event->type() != QEvent::Expose || !TakeFirstExposure(receiver, event))
        return notify();
    TracePhase("mapped", "window=" + WindowIdText(receiver));
    const bool handled = notify();
    TracePhase("first-paint-ended", "maxrss_kib=" + std::to_string(PeakResidentKiB()));
    return handled;
}
