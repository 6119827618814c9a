#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <functional>
#include <vector>

// The items of a list with a tick box per item: how many there are, each one's label and
// whether it is ticked. Labels are made only for the rows a view asks for, so a list of
// 100,000 items costs its tick states and nothing per label until it is drawn.
class CheckListModel final : public QAbstractListModel
{
public:
    using LabelOf = std::function<QString(int row)>;

    explicit CheckListModel(LabelOf labelOf, QObject *parent = nullptr);

    // Adds `count` unticked rows at the end, in one insertion.
    void Append(int count);
    int Count() const { return static_cast<int>(ticked_.size()); }
    bool IsChecked(int row) const { return ticked_.at(static_cast<size_t>(row)) != 0; }
    void SetChecked(int row, bool checked);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    // A view lays its rows out asking for every row's index, twice a row; this answers
    // without the base class's checks through the virtual rowCount.
    QModelIndex index(int row, int column = 0,
                      const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    LabelOf labelOf_;
    std::vector<unsigned char> ticked_;
};

// A list with a tick box per item over a CheckListModel: a click on an item's box or Space
// on the current item toggles it; every item `itemHeight` pixels high.
class TCheckListBox final : public QListView
{
public:
    TCheckListBox(CheckListModel *model, int itemHeight, QWidget *parent = nullptr);

    int count() const { return model_->Count(); }
    bool IsChecked(int row) const { return model_->IsChecked(row); }
    void SetChecked(int row, bool checked) { model_->SetChecked(row, checked); }
    QString Text(int row) const;
    // Where the item stands in the viewport (empty when it is scrolled out of sight).
    QRect ItemRect(int row) const;

private:
    CheckListModel *model_;
};
