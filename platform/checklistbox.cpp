#include "platform/checklistbox.h"

#include <QProxyStyle>
#include <QStyledItemDelegate>
#include <algorithm>

namespace {

class FixedHeightDelegate final : public QStyledItemDelegate
{
public:
    FixedHeightDelegate(int height, QObject *parent) : QStyledItemDelegate(parent), height_(height) {}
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

} // namespace

void SetCheckListItemHeight(QListWidget *list, int height)
{
    list->setItemDelegate(new FixedHeightDelegate(height, list));
    list->setUniformItemSizes(true);
    // One pixel above and below the box, so that its frame shows on all four sides.
    auto *style = new FittedTickBoxStyle(std::max(1, height - 2));
    style->setParent(list);
    list->setStyle(style);
}
