#pragma once

#include <QWidget>

// Puts the window in the window system's stay-on-top band, or takes it out, without
// hiding, moving or resizing it. Only this window is affected.
void SetStayOnTop(QWidget *window, bool on);
bool IsStayOnTop(const QWidget *window);
