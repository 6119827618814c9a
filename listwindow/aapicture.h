#pragma once

#include <QCache>
#include <QPixmap>
#include <QStyledItemDelegate>

#include "aalib/aaindex.h"
#include "listwindow/aalistmodel.h"

// A cell of the AA list's grid: the AA drawn small, from the lines the preview shows in the
// font it shows them in, with the row's text below it. A picture is made only when its cell
// is painted, so only the cells on the screen cost anything; the pictures made are kept a
// while and dropped when the library is read again.
class AAPictureDelegate final : public QStyledItemDelegate
{
public:
    AAPictureDelegate(const AAIndex &index, const AAListModel &model, QObject *parent);

    // The size of every cell.
    static QSize CellSize();
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

    // Drops the pictures made: the library was read again.
    void Forget();
    // The AAs whose pictures were made since the last Forget, for seeing what was drawn.
    int PicturesMade() const { return made_; }

private:
    QPixmap PictureOf(int aa) const;

    const AAIndex &index_;
    const AAListModel &model_;
    mutable QCache<int, QPixmap> pictures_; // by AA number, cost in kilobytes
    mutable int made_ = 0;
};
