#pragma once

#include <QFlags>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <vector>

// Which edges of its parent a control keeps its designed distance to.
enum class Anchor { Left = 1, Top = 2, Right = 4, Bottom = 8 };
Q_DECLARE_FLAGS(Anchors, Anchor)
Q_DECLARE_OPERATORS_FOR_FLAGS(Anchors)

// Lays out a parent's controls as designed, then keeps each control's distance to the
// edges it is anchored to when the parent is resized; anchored to both opposite edges,
// it stretches.
class AnchorLayout : public QObject
{
public:
    AnchorLayout(QWidget *parent, QSize designedClient);

    // Places `control` at `designed` (in the designed client area) and anchors it.
    void Place(QWidget *control, QRect designed, Anchors anchors);

    // Where a control designed at `designed` goes when the parent measures `now`.
    static QRect Arrange(QRect designed, Anchors anchors, QSize designedClient, QSize now);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Relayout();

    struct Item
    {
        QWidget *control;
        QRect designed;
        Anchors anchors;
    };
    QWidget *parent_;
    QSize designedClient_;
    std::vector<Item> items_;
};
