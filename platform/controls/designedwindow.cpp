/*
 * Sets up a top-level window as designed: its caption, the window font, a filled button-face
 * background and the client size.
 */
#include "platform/controls/designedwindow.h"

#include "platform/controls/windowfont.h"

OuterBounds *SetUpDesignedWindow(QWidget *window, const QString &caption, QSize client,
                                 QPoint position)
{
    window->setWindowTitle(caption);
    window->setFont(WindowFont());
    window->setBackgroundRole(QPalette::Button);
    window->setAutoFillBackground(true);
    window->resize(client);
    // The designed position belongs to the outer frame, so it is set through OuterBounds rather
    // than by moving the window.
    auto *bounds = new OuterBounds(window);
    bounds->SetLeft(position.x());
    bounds->SetTop(position.y());
    return bounds;
}
