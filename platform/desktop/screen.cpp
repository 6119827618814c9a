/*
 * Returns the primary screen's size, or an empty QSize when there is no primary screen.
 */
#include "platform/desktop/screen.h"

#include <QGuiApplication>
#include <QScreen>

QSize PrimaryScreenSize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize();
}
