#include "platform/desktop/stayontop.h"

#include <QWindow>

void SetStayOnTop(QWidget *window, bool on)
{
    // The native window's flags, not the widget's: changing the widget's flags would
    // hide the window.
    window->winId();
    QWindow *handle = window->windowHandle();
    if (handle == nullptr)
        return;
    Qt::WindowFlags flags = handle->flags();
    flags.setFlag(Qt::WindowStaysOnTopHint, on);
    handle->setFlags(flags);
}

bool IsStayOnTop(const QWidget *window)
{
    const QWindow *handle = window->windowHandle();
    return handle != nullptr && handle->flags().testFlag(Qt::WindowStaysOnTopHint);
}
