#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <climits>
#include <vector>

#include "platform/desktop/outerbounds.h"

namespace {

// The start-up rule on a window's saved place, for every value an int can hold: a window
// wholly off every screen comes onto the primary one, title bar first, whole where it fits.
TEST(OuterBounds, EveryPositionAnIntHoldsIsBroughtIntoReach)
{
    const QRect p = QGuiApplication::primaryScreen()->geometry();
    constexpr int kH = 300, kW = 400;
    struct Row
    {
        const char *name;
        int top;
        int left;
        int wantTop;
        int wantLeft;
    };
    const std::vector<Row> rows = {
        {"top at the largest int", INT_MAX, 10, p.bottom() + 1 - kH, 10},
        {"top at the smallest int", INT_MIN, 10, p.top(), 10},
        {"left at the largest int", 10, INT_MAX, 10, p.right() + 1 - kW},
        {"left at the smallest int", 10, INT_MIN, 10, p.left()},
        {"both at the largest", INT_MAX, INT_MAX, p.bottom() + 1 - kH, p.right() + 1 - kW},
        {"both at the smallest", INT_MIN, INT_MIN, p.top(), p.left()},
        {"one past the reach", (1 << 24) + 1, -(1 << 24) - 1, p.bottom() + 1 - kH, p.left()},
        {"far below, as before", 40000, 10, p.bottom() + 1 - kH, 10},
        {"far above, as before", -40000, 10, p.top(), 10},
        {"on the screen: applied exactly", 17, 30, 17, 30},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QWidget window;
        OuterBounds bounds(&window);
        bounds.SetHeight(kH);
        bounds.SetWidth(kW);
        bounds.SetTop(row.top);
        bounds.SetLeft(row.left);
        bounds.BringOnScreen();
        window.show();
        EXPECT_EQ(bounds.Top(), row.wantTop);
        EXPECT_EQ(bounds.Height(), kH);
        EXPECT_EQ(bounds.Width(), kW);
        if (row.wantLeft > p.left()) {
            EXPECT_EQ(bounds.Left(), row.wantLeft);
        } else {
            // The offscreen platform shifts a window at the screen's left edge by its frame.
            EXPECT_GE(bounds.Left(), p.left() - 20);
            EXPECT_LE(bounds.Left(), p.left());
        }
        const QRect outer(bounds.Left(), bounds.Top(), bounds.Width(), bounds.Height());
        EXPECT_TRUE(p.contains(outer.topLeft() + QPoint(20, 0)) || p.intersects(outer))
            << "the title bar can be reached";
        EXPECT_EQ(outer, window.windowHandle()->frameGeometry()) << "as the window system says";
    }
}

} // namespace
