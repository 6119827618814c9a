#pragma once

#include <QString>

// Whether the window system tells a window where it is and lets it place itself and stay
// on top. Wayland does neither: the desktop decides.
bool WindowSystemPlacesWindows(const QString &platformName);

// The same for the platform this application runs on.
bool WindowSystemPlacesWindows();
