#include "platform/controls/checklistbox.h"

#include <QProxyStyle>
#include <QStyledItemDelegate>
#include <algorithm>
#include <utility>

namespace {

class FixedHeightDelegate final : public QStyledItemDelegate
{
public:
    FixedHeightDelegate(int height, QObject *parent) : QStyledItemDelegate(parent), height_(height)
    {
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), height_);
    }

private:
    int height_;
};

// The application's style, with tick boxes no larger than `side`: the item layout, the
// drawing and the hit test of a click all take the box's size from here.
class FittedTickBoxStyle final : public QProxyStyle
{
public:
    explicit FittedTickBoxStyle(int side) : side_(side) {}
    int pixelMetric(PixelMetric metric, const QStyleOption *option,
                    const QWidget *widget) const override
    {
        const int value = QProxyStyle::pixelMetric(metric, option, widget);
        if (metric == PM_IndicatorWidth || metric == PM_IndicatorHeight)
            return std::min(value, side_);
        return value;
    }

private:
    int side_;
};

// Every item `height` pixels high, whatever its font asks for, with each tick box drawn
// whole inside its item: the style's box is scaled down where it would be taller.
void SetItemHeight(QListView *list, int height)
{
    list->setItemDelegate(new FixedHeightDelegate(height, list));
    list->setUniformItemSizes(true);
    // One pixel above and below the box, so that its frame shows on all four sides.
    auto *style = new FittedTickBoxStyle(std::max(1, height - 2));
    style->setParent(list);
    list->setStyle(style);
}

} // namespace

CheckListModel::CheckListModel(LabelOf labelOf, QObject *parent)
    : QAbstractListModel(parent), labelOf_(std::move(labelOf))
{
}

void CheckListModel::Append(int count)
{
    if (count <= 0)
        return;
    const int first = Count();
    beginInsertRows(QModelIndex(), first, first + count - 1);
    ticked_.resize(ticked_.size() + static_cast<size_t>(count), 0);
    endInsertRows();
}

void CheckListModel::SetChecked(int row, bool checked)
{
    unsigned char &tick = ticked_.at(static_cast<size_t>(row));
    if (tick == (checked ? 1 : 0))
        return;
    tick = checked ? 1 : 0;
    const QModelIndex at = index(row);
    emit dataChanged(at, at, {Qt::CheckStateRole});
}

int CheckListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Count();
}

QModelIndex CheckListModel::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || column != 0 || row < 0 || row >= Count())
        return {};
    return createIndex(row, 0);
}

QVariant CheckListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= Count())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return labelOf_(index.row());
    case Qt::CheckStateRole:
        return IsChecked(index.row()) ? Qt::Checked : Qt::Unchecked;
    default:
        return {};
    }
}

bool CheckListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole || !index.isValid() || index.row() >= Count())
        return false;
    // The delegate hands over the state it toggled to; no third state exists.
    SetChecked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags CheckListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable |
           Qt::ItemNeverHasChildren;
}

TCheckListBox::TCheckListBox(CheckListModel *model, int itemHeight, QWidget *parent)
    : QListView(parent), model_(model)
{
    SetItemHeight(this, itemHeight);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setModel(model_);
}

QString TCheckListBox::Text(int row) const
{
    return model_->data(model_->index(row), Qt::DisplayRole).toString();
}

QRect TCheckListBox::ItemRect(int row) const
{
    return visualRect(model_->index(row));
}
