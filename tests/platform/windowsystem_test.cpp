/*
 * Checks which platform names let the program place its windows itself: xcb and offscreen do, and
 * both Wayland names do not.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/desktop/windowsystem.h"

namespace {

TEST(WindowSystem, OnlyWaylandKeepsPlacementToItself)
{
    const std::vector<std::pair<const char *, bool>> rows = {
        {"xcb", true}, {"offscreen", true}, {"wayland", false}, {"wayland-egl", false}};
    for (const auto &[name, places] : rows) {
        SCOPED_TRACE(name);
        EXPECT_EQ(WindowSystemPlacesWindows(QString::fromLatin1(name)), places);
    }
}

} // namespace
