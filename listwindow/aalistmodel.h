#pragma once

#include <QAbstractListModel>
#include <QCache>
#include <QString>
#include <QVariant>
#include <vector>

#include "aalib/aaindex.h"
#include "aalib/headings.h"

// The rows of the AA list over the index: one AA number a row, shown with its first
// line that holds a word (never a bare stroke). Nothing is made per AA; a row's text is read from
// the file when asked for, and the rows last shown are kept so that scrolling reads nothing again.
class AAListModel final : public QAbstractListModel
{
public:
    explicit AAListModel(const AAIndex &index, QObject *parent = nullptr);

    // Shows these AA numbers, in this order (ascending).
    void SetRows(std::vector<int> rows);
    // A row for an AA remembered elsewhere (a favourite, a recent copy): its AA number, or
    // -1 when it is gone from the library, then shown greyed by the title it had, with
    // `note` (how often it was copied, say) after the title.
    struct Entry
    {
        int aa = -1;
        QString goneTitle;
        QString note;
    };
    // Shows these entries, in this order; rows may repeat or be out of order.
    void SetEntries(const std::vector<Entry> &entries);
    // Adds these AA numbers after the rows shown (all greater than the last of them).
    void AppendRows(const std::vector<int> &rows);
    // After each AA's text, the place its library's headings put it in (when they make any):
    // the path, and the group's heading. Null: none.
    void ShowPlaces(const PlaceTree *places) { places_ = places; }
    // Drops the titles kept: the index was read again.
    void ForgetTitles() { titles_.clear(); }
    int AAOfRow(int row) const;
    // The row showing AA `aa`, or -1.
    int RowOfAA(int aa) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QString PlaceNote(int aa) const;

    const AAIndex &index_;
    std::vector<int> rows_;
    std::vector<Entry> entries_; // the rows' entries, when SetEntries made them
    const PlaceTree *places_ = nullptr;
    mutable QCache<int, QString> titles_{512}; // by AA number, the least recently shown go
};
