/*
 * Checks ChooseQtPlatform, which takes two raw settings, null when unset, and returns the platform
 * list to ask Qt for. An empty result leaves the choice to Qt. The rows ask for "xcb;wayland" only
 * when a Wayland display name is set and non-empty and the user named no platform; an empty choice
 * counts as none.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files/platformchoice.h"

namespace {

struct PlatformCase
{
    const char *name;
    const char *waylandDisplay; // null: unset
    const char *qtQpaPlatform;  // null: unset
    const char *asked;          // empty: Qt's own choice
};

void PrintTo(const PlatformCase &c, std::ostream *os)
{
    *os << c.name;
}

class PlatformChoice : public ::testing::TestWithParam<PlatformCase>
{
};

TEST_P(PlatformChoice, XWaylandFirstUnlessTheUserChose)
{
    const PlatformCase &c = GetParam();
    EXPECT_EQ(ChooseQtPlatform(c.waylandDisplay, c.qtQpaPlatform), c.asked);
}

// Each row's name becomes the test's suffix, so names must stay unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Environments, PlatformChoice,
                         ::testing::ValuesIn(std::vector<PlatformCase>{
                             {"X11Only", nullptr, nullptr, ""},
                             {"X11OnlyUserChoseOffscreen", nullptr, "offscreen", ""},
                             {"WaylandNoChoice", "wayland-0", nullptr, "xcb;wayland"},
                             {"WaylandEmptyChoiceIsNoChoice", "wayland-0", "", "xcb;wayland"},
                             {"WaylandUserChoseWayland", "wayland-0", "wayland", ""},
                             {"WaylandUserChoseXcb", "wayland-0", "xcb", ""},
                             {"WaylandDisplayEmpty", "", nullptr, ""},
                         }),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
