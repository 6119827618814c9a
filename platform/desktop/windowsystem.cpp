/*
 * Decides from the Qt platform name whether windows may place themselves; a value set through the
 * test seam overrides the running platform's.
 */
#include "platform/desktop/windowsystem.h"

#include <QGuiApplication>

#include "platform/seams/testseams.h"

bool WindowSystemPlacesWindows(const QString &platformName)
{
    // "wayland", "wayland-egl" and the like.
    return !platformName.startsWith(QLatin1String("wayland"));
}

bool WindowSystemPlacesWindows()
{
    if (const auto places = testseams::WindowSystemPlacesWindows())
        return *places;
    return WindowSystemPlacesWindows(QGuiApplication::platformName());
}
