/*
 * Tells whether the window system places windows, judged by Qt's platform name, unless tests have
 * set an override.
 */
#include "platform/windowsystem.h"

#include <QGuiApplication>

namespace {

std::optional<bool> g_placesForTesting;

} // namespace

bool WindowSystemPlacesWindows(const QString &platformName)
{
    // "wayland", "wayland-egl" and the like.
    return !platformName.startsWith(QLatin1String("wayland"));
}

bool WindowSystemPlacesWindows()
{
    // While set, the override wins; nullopt brings back the platform name's answer.
    if (g_placesForTesting)
        return *g_placesForTesting;
    return WindowSystemPlacesWindows(QGuiApplication::platformName());
}

void SetWindowSystemPlacesWindowsForTesting(std::optional<bool> places)
{
    g_placesForTesting = places;
}
