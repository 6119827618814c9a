/*
 * Paints each cell of the AA list's grid: the item's panel, a thumbnail of the AA centred in a
 * fixed picture area, and the row's display text below it. paint asks the model which AA a row
 * stands for and gets its thumbnail from PictureOf. PictureOf draws the AA's lines in the window
 * font, shrinks the image when it exceeds the picture area, and caches the result by AA number.
 * Forget empties that cache and resets the count of pictures made.
 */
#include "listwindow/aapicture.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>

#include "aalib/linelist.h"
#include "platform/controls/windowfont.h"
#include "platform/text/qtext.h"

namespace {

constexpr QSize kPicture(160, 120);
constexpr int kTextHeight = 18;
constexpr int kMargin = 4;
// Past these an AA is drawn cut: its picture is a thumbnail, not a reading copy.
constexpr int kMaxLines = 90;
constexpr int kMaxWidth = 1600;

} // namespace

AAPictureDelegate::AAPictureDelegate(const AAIndex &index, const AAListModel &model,
                                     QObject *parent)
    : QStyledItemDelegate(parent), index_(index), model_(model), pictures_(16 * 1024)
{
}

QSize AAPictureDelegate::CellSize()
{
    // With the constants above every cell is 160 + 2·4 = 168 wide and 120 + 18 + 2·4 = 146 tall.
    return {kPicture.width() + 2 * kMargin, kPicture.height() + kTextHeight + 2 * kMargin};
}

QSize AAPictureDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return CellSize();
}

void AAPictureDelegate::Forget()
{
    pictures_.clear();
    made_ = 0;
}

QPixmap AAPictureDelegate::PictureOf(int aa) const
{
    // A cache hit returns a copy and is not counted in made_.
    if (const QPixmap *kept = pictures_.object(aa))
        return *kept;
    ++made_;
    VectorLineList lines;
    index_.AppendLines(aa, lines);
    const QFont font = WindowFont();
    const QFontMetrics metrics(font);
    const int count = std::min(lines.Count(), kMaxLines);
    std::vector<QString> shown;
    // Starting at 1 keeps an AA with no lines a valid 1×1 image; each line's width is capped at
    // kMaxWidth.
    int width = 1;
    for (int i = 0; i < count; ++i) {
        shown.push_back(ToQString(lines.Lines()[static_cast<std::size_t>(i)]));
        width = std::max(width, std::min(kMaxWidth, metrics.horizontalAdvance(shown.back())));
    }
    const int height = std::max(1, count * metrics.lineSpacing());
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        for (int i = 0; i < count; ++i)
            painter.drawText(0, i * metrics.lineSpacing() + metrics.ascent(),
                             shown[static_cast<std::size_t>(i)]);
    }
    // Small AAs keep their real size; big ones shrink to the cell.
    const QImage fitted =
        image.width() <= kPicture.width() && image.height() <= kPicture.height()
            ? image
            : image.scaled(kPicture, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    auto *picture = new QPixmap(QPixmap::fromImage(fitted));
    const QPixmap result = *picture;
    // QCache may delete an object on insert when its cost exceeds the capacity, so the result was
    // copied first. The cost is the ARGB byte size in kilobytes, for example 160×120×4/1024 = 75.
    pictures_.insert(aa, picture, std::max(1, picture->width() * picture->height() * 4 / 1024));
    return result;
}

void AAPictureDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    painter->save();
    // Keeps the picture and the text from drawing into neighbouring cells.
    painter->setClipRect(option.rect, Qt::IntersectClip);
    QStyleOptionViewItem frame(option);
    initStyleOption(&frame, index);
    // The style draws only the background and selection; the text is drawn under the picture
    // instead.
    frame.text.clear();
    QStyle *style = option.widget != nullptr ? option.widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &frame, painter, option.widget);
    const QRect pictureRoom(option.rect.left() + kMargin, option.rect.top() + kMargin,
                            kPicture.width(), kPicture.height());
    // A row that maps to no AA (negative) gets the panel and text but no picture.
    const int aa = model_.AAOfRow(index.row());
    if (aa >= 0) {
        const QPixmap picture = PictureOf(aa);
        // A 100×60 picture sits at offset ((160−100)/2, (120−60)/2) = (30, 30) inside the picture
        // area.
        const QPoint at(pictureRoom.left() + (pictureRoom.width() - picture.width()) / 2,
                        pictureRoom.top() + (pictureRoom.height() - picture.height()) / 2);
        painter->fillRect(pictureRoom, Qt::white);
        painter->drawPixmap(at, picture);
    }
    const QRect textRoom(option.rect.left() + kMargin, pictureRoom.bottom() + 1,
                         option.rect.width() - 2 * kMargin, kTextHeight);
    const QString text = index.data(Qt::DisplayRole).toString();
    const QVariant colour = index.data(Qt::ForegroundRole);
    // A colour from the model wins; otherwise the palette colour is chosen by whether the cell is
    // selected.
    painter->setPen(colour.isValid() ? colour.value<QColor>()
                                     : option.palette.color((option.state & QStyle::State_Selected)
                                                                ? QPalette::HighlightedText
                                                                : QPalette::Text));
    painter->drawText(textRoom, Qt::AlignLeft | Qt::AlignVCenter,
                      option.fontMetrics.elidedText(text, Qt::ElideRight, textRoom.width()));
    painter->restore();
}
