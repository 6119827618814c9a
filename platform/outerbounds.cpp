/*
 * Gets and sets a top-level window's size and position as its outer frame, decorations included,
 * while QWidget::resize takes the inner size. Each setter starts from the current frame rectangle,
 * changes one edge or size into wanted_, and Apply subtracts the current frame margins. Before the
 * window manager frames the window those margins may be zero, so the event filter reapplies
 * wanted_ once, on the first Move or Resize whose margins are non-null and differ from the
 * applied_ margins.
 */
#include "platform/outerbounds.h"

#include <QEvent>
#include <algorithm>

OuterBounds::OuterBounds(QWidget *window)
    : QObject(window), window_(window), wanted_(window->frameGeometry())
{
    window->installEventFilter(this);
}

int OuterBounds::Height() const
{
    return window_->frameGeometry().height();
}
int OuterBounds::Width() const
{
    return window_->frameGeometry().width();
}
int OuterBounds::Top() const
{
    return window_->frameGeometry().top();
}
int OuterBounds::Left() const
{
    return window_->frameGeometry().left();
}

void OuterBounds::SetHeight(int height)
{
    // Starts from the current frame, not the last wanted_, so a move or resize made since is kept.
    wanted_ = window_->frameGeometry();
    wanted_.setHeight(height);
    Apply();
}
void OuterBounds::SetWidth(int width)
{
    wanted_ = window_->frameGeometry();
    wanted_.setWidth(width);
    Apply();
}
void OuterBounds::SetTop(int top)
{
    wanted_ = window_->frameGeometry();
    wanted_.moveTop(top);
    Apply();
}
void OuterBounds::SetLeft(int left)
{
    wanted_ = window_->frameGeometry();
    wanted_.moveLeft(left);
    Apply();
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
    // Wanted 800x600 with margins 1, 30, 1, 1 (left, top, right, bottom) gives resize(798, 569).
    // std::max keeps each side at least 1 when the margins exceed the wanted size.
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
            // Set before Apply, so this correction happens once, even though Apply itself sends
            // Move and Resize events.
            framed_ = true;
            Apply();
        }
    }
    return QObject::eventFilter(watched, event);
}
