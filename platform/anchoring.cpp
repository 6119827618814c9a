/*
 * AnchorLayout places each control from a rectangle designed for a given client size and places
 * every control again whenever the parent is resized, which the event filter catches. Arrange
 * moves an edge by the size change: with Right alone the control shifts, with Left and Right it
 * stretches, and likewise vertically.
 */
#include "platform/anchoring.h"

#include <QEvent>

AnchorLayout::AnchorLayout(QWidget *parent, QSize designedClient)
    : QObject(parent), parent_(parent), designedClient_(designedClient)
{
    parent->installEventFilter(this);
}

void AnchorLayout::Place(QWidget *control, QRect designed, Anchors anchors)
{
    items_.push_back({control, designed, anchors});
    control->setGeometry(Arrange(designed, anchors, designedClient_, parent_->size()));
}

QRect AnchorLayout::Arrange(QRect designed, Anchors anchors, QSize designedClient, QSize now)
{
    // A client designed 400 wide and now 500 gives dw 100: a control at left 10 and width 50
    // anchored Right moves to 110, anchored Left and Right widens to 150.
    const int dw = now.width() - designedClient.width();
    const int dh = now.height() - designedClient.height();
    int left = designed.left();
    int width = designed.width();
    if (anchors.testFlag(Anchor::Right)) {
        if (anchors.testFlag(Anchor::Left))
            width += dw;
        else
            left += dw;
    }
    int top = designed.top();
    int height = designed.height();
    if (anchors.testFlag(Anchor::Bottom)) {
        if (anchors.testFlag(Anchor::Top))
            height += dh;
        else
            top += dh;
    }
    // Shrinking below the designed size can make a stretched size negative, so it stops at 0.
    return QRect(left, top, std::max(0, width), std::max(0, height));
}

bool AnchorLayout::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent_ && event->type() == QEvent::Resize)
        Relayout();
    // The base filter's result is returned, so the resize still reaches the parent.
    return QObject::eventFilter(watched, event);
}

void AnchorLayout::Relayout()
{
    for (const Item &item : items_)
        item.control->setGeometry(
            Arrange(item.designed, item.anchors, designedClient_, parent_->size()));
}
