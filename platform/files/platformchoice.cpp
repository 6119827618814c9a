/*
 * Sets QT_QPA_PLATFORM to "xcb;wayland" when WAYLAND_DISPLAY is set and the user has chosen no
 * platform.
 */
#include "platform/files/platformchoice.h"

#include <cstdlib>

namespace {

bool IsSet(const char *value)
{
    return value != nullptr && value[0] != '\0';
}

} // namespace

AnsiString ChooseQtPlatform(const char *waylandDisplay, const char *qtQpaPlatform)
{
    // Qt itself reads an empty QT_QPA_PLATFORM as no choice.
    if (!IsSet(waylandDisplay) || IsSet(qtQpaPlatform))
        return {};
    return "xcb;wayland";
}

void ApplyQtPlatformChoice()
{
    const AnsiString choice =
        ChooseQtPlatform(std::getenv("WAYLAND_DISPLAY"), std::getenv("QT_QPA_PLATFORM"));
    if (!choice.empty())
        setenv("QT_QPA_PLATFORM", choice.c_str(), 1);
}
