#pragma once

#include "platform/text/ansistring.h"

// The Qt platform plugins to ask for, given $WAYLAND_DISPLAY and $QT_QPA_PLATFORM (null
// when unset). On a Wayland desktop Qt's own choice would be its Wayland plugin, where a
// window can neither place itself nor stay on top; XWayland through the xcb plugin can,
// so that comes first and Wayland second. Empty: leave Qt's own choice alone, as on an X11
// desktop or when the user has chosen a platform.
AnsiString ChooseQtPlatform(const char *waylandDisplay, const char *qtQpaPlatform);

// Puts the choice for this process into $QT_QPA_PLATFORM; call before the application
// object exists. Qt's "-platform" argument still wins over it.
void ApplyQtPlatformChoice();
