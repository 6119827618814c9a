#pragma once

#include <QPoint>
#include <QSize>
#include <QString>
#include <QWidget>

#include "platform/desktop/outerbounds.h"

// Gives a top-level window its caption, the window font, the button-face background, the
// designed client size and the designed place of its frame; returns its outer bounds.
OuterBounds *SetUpDesignedWindow(QWidget *window, const QString &caption, QSize client,
                                 QPoint position);
