#pragma once

#include <QFlags>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <vector>

// Which edges of its parent a control keeps its designed distance to.
enum class Edge { Left = 1, Top = 2, Right = 4, Bottom = 8 };
Q_DECLARE_FLAGS(Edges, Edge)
Q_DECLARE_OPERATORS_FOR_FLAGS(Edges)

// Lays out a parent's controls as designed, then keeps each control's distance to the
// edges it is bound to when the parent is resized; bound to both opposite edges, it
// stretches.
class EdgeLayout : public QObject
{
public:
    EdgeLayout(QWidget *parent, QSize designedClient);

    // Places `control` at `designed` (in the designed client area) and binds it to `edges`.
    void Place(QWidget *control, QRect designed, Edges edges);

    // Where a control designed at `designed` goes when the parent measures `now`.
    static QRect Arrange(QRect designed, Edges edges, QSize designedClient, QSize now);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Relayout();

    struct Item
    {
        QWidget *control;
        QRect designed;
        Edges edges;
    };
    QWidget *parent_;
    QSize designedClient_;
    std::vector<Item> items_;
};
