#pragma once

#include "platform/desktop/screen.h"
#include "settings/settingswindow.h"

// Bounds that are only numbers, for a main window tested without the program's other
// windows: given as the checker's, so that its FormDestroy writes the whole file. They
// start as the checker's designed bounds.
class StandInBounds final : public SettingsWindow
{
public:
    int Height() const override { return h; }
    int Width() const override { return w; }
    int Top() const override { return t; }
    int Left() const override { return l; }
    void SetHeight(int v) override { h = v; }
    void SetWidth(int v) override { w = v; }
    void SetTop(int v) override { t = v; }
    void SetLeft(int v) override { l = v; }
    ScreenSize PrimaryScreenSize() const override
    {
        const QSize s = ::PrimaryScreenSize();
        return {s.width(), s.height()};
    }
    int h = 260, w = 417, t = 543, l = 460;
};
