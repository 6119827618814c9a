#include "platform/controls/statusbar.h"

#include <QPainter>
#include <qdrawutil.h>

TStatusBar::TStatusBar(QWidget *parent) : QStatusBar(parent) {}

void TStatusBar::AddPanel(QLabel *panel, int stretch)
{
    panels_.push_back(panel);
    addWidget(panel, stretch);
}

void TStatusBar::paintEvent(QPaintEvent *event)
{
    QStatusBar::paintEvent(event);
    QPainter painter(this);
    const QRect bar = rect();
    for (const QLabel *panel : panels_) {
        if (!panel->isVisible())
            continue;
        // One pixel around the panel, kept inside the bar so that no edge is cut off.
        const QRect frame = panel->geometry().adjusted(-1, -1, 1, 1).intersected(bar);
        qDrawShadeRect(&painter, frame, palette(), true, 1, 0, nullptr);
    }
}
