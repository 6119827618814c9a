#include "platform/desktop/outerbounds.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <algorithm>

#include "platform/desktop/windowsystem.h"

namespace {

// Smaller windows cannot be used, larger ones than the desktop cannot be reached.
constexpr QSize kSmallestOuter(120, 60);

QRect VirtualDesktop()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->virtualGeometry() : QRect();
}

int FitSize(int size, int smallest, int largest)
{
    return std::clamp(size, smallest, std::max(smallest, largest));
}

// A position farther off than this lies off every screen all the same, and keeps the
// toolkit's sums (position plus size, plus the frame, times the pixel ratio) inside an int.
constexpr int kFarthest = 1 << 24;

int WithinReach(int position)
{
    return std::clamp(position, -kFarthest, kFarthest);
}

// Where a window of `size` that starts at `at` is brought to keep it inside [first, last].
int Inside(qint64 at, qint64 size, qint64 first, qint64 last)
{
    return static_cast<int>(std::clamp(at, first, std::max(first, last + 1 - size)));
}

} // namespace

OuterBounds::OuterBounds(QWidget *window)
    : QObject(window), window_(window), wanted_(window->frameGeometry()),
      reportsPosition_(WindowSystemPlacesWindows()), setPosition_(wanted_.topLeft())
{
    window->installEventFilter(this);
}

QRect OuterBounds::Reported() const
{
    // While the window is on the screen, the window system's own account counts; a hidden
    // one has lost its frame there, and keeps the bounds it had.
    const QWindow *handle = window_->windowHandle();
    if (window_->isVisible() && handle != nullptr && handle->handle() != nullptr)
        return handle->frameGeometry();
    return window_->frameGeometry();
}

int OuterBounds::Height() const
{
    return Reported().height();
}
int OuterBounds::Width() const
{
    return Reported().width();
}
int OuterBounds::Top() const
{
    return reportsPosition_ ? Reported().top() : setPosition_.y();
}
int OuterBounds::Left() const
{
    return reportsPosition_ ? Reported().left() : setPosition_.x();
}

void OuterBounds::SetHeight(int height)
{
    wanted_ = window_->frameGeometry();
    wanted_.setHeight(FitSize(height, kSmallestOuter.height(), VirtualDesktop().height()));
    Apply();
}
void OuterBounds::SetWidth(int width)
{
    wanted_ = window_->frameGeometry();
    wanted_.setWidth(FitSize(width, kSmallestOuter.width(), VirtualDesktop().width()));
    Apply();
}
void OuterBounds::SetTop(int top)
{
    wanted_ = window_->frameGeometry();
    wanted_.moveTop(WithinReach(top));
    setPosition_.setY(top);
    Apply();
}
void OuterBounds::SetLeft(int left)
{
    wanted_ = window_->frameGeometry();
    wanted_.moveLeft(WithinReach(left));
    setPosition_.setX(left);
    Apply();
}

void OuterBounds::BringOnScreen()
{
    const QRect outer = wanted_;
    for (const QScreen *screen : QGuiApplication::screens()) {
        if (screen->geometry().intersects(outer))
            return;
    }
    const QScreen *primary = QGuiApplication::primaryScreen();
    if (primary == nullptr)
        return;
    const QRect p = primary->geometry();
    SetLeft(Inside(outer.left(), outer.width(), p.left(), p.right()));
    SetTop(Inside(outer.top(), outer.height(), p.top(), p.bottom()));
}

QMargins FrameMargins(const QWidget *window)
{
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                    outer.right() - inner.right(), outer.bottom() - inner.bottom());
}

void OuterBounds::Apply()
{
    applied_ = FrameMargins(window_);
    window_->resize(std::max(1, wanted_.width() - applied_.left() - applied_.right()),
                    std::max(1, wanted_.height() - applied_.top() - applied_.bottom()));
    window_->move(wanted_.topLeft()); // a window's position is its frame's
}

bool OuterBounds::eventFilter(QObject *watched, QEvent *event)
{
    // Once the window manager has framed the window, make the frame fit what was asked.
    if (watched == window_ && !framed_ &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        const QMargins frame = FrameMargins(window_);
        if (!frame.isNull() && frame != applied_) {
            framed_ = true;
            Apply();
        }
    }
    return QObject::eventFilter(watched, event);
}
