#pragma once

#include <QAbstractListModel>
#include <vector>

#include "aalib/aaindex.h"

// The rows of the AA list over the index: one AA number a row, shown with its first
// line that is not blank. Nothing is made per AA; a row's text is decoded when asked for.
class AAListModel final : public QAbstractListModel
{
public:
    explicit AAListModel(const AAIndex &index, QObject *parent = nullptr);

    // Shows these AA numbers, in this order.
    void SetRows(std::vector<int> rows);
    int AAOfRow(int row) const;
    // The row showing AA `aa`, or -1.
    int RowOfAA(int aa) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    const AAIndex &index_;
    std::vector<int> rows_;
};
