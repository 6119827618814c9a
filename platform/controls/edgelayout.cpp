/*
 * Keeps controls at their designed places relative to chosen parent edges. Place records each
 * control and positions it at once. A filter on the parent's resize events then runs Arrange again
 * for every recorded control against the parent's current size.
 */
#include "platform/controls/edgelayout.h"

#include <QEvent>

EdgeLayout::EdgeLayout(QWidget *parent, QSize designedClient)
    : QObject(parent), parent_(parent), designedClient_(designedClient)
{
    parent->installEventFilter(this);
}

void EdgeLayout::Place(QWidget *control, QRect designed, Edges edges)
{
    items_.push_back({control, designed, edges});
    control->setGeometry(Arrange(designed, edges, designedClient_, parent_->size()));
}

// With a designed client of 400x300 and a current size of 500x280, dw is 100. A control at x=10
// and 80 wide that is bound to Left and Right widens to 180; bound to Right alone, it moves to
// x=110.
QRect EdgeLayout::Arrange(QRect designed, Edges edges, QSize designedClient, QSize now)
{
    const int dw = now.width() - designedClient.width();
    const int dh = now.height() - designedClient.height();
    int left = designed.left();
    int width = designed.width();
    if (edges.testFlag(Edge::Right)) {
        if (edges.testFlag(Edge::Left))
            width += dw;
        else
            left += dw;
    }
    int top = designed.top();
    int height = designed.height();
    if (edges.testFlag(Edge::Bottom)) {
        if (edges.testFlag(Edge::Top))
            height += dh;
        else
            top += dh;
    }
    return QRect(left, top, std::max(0, width), std::max(0, height));
}

bool EdgeLayout::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent_ && event->type() == QEvent::Resize)
        Relayout();
    return QObject::eventFilter(watched, event);
}

void EdgeLayout::Relayout()
{
    for (const Item &item : items_)
        item.control->setGeometry(
            Arrange(item.designed, item.edges, designedClient_, parent_->size()));
}
