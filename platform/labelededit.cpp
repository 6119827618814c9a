#include "platform/labelededit.h"

#include <QEvent>
#include <limits>

TLabeledEdit::TLabeledEdit(QWidget *parent) : QLineEdit(parent), label_(new QLabel(parent))
{
    setMaxLength(std::numeric_limits<int>::max()); // any length, not the toolkit's 32767
    label_->installEventFilter(this);
    label_->setVisible(true);
    connect(this, &QLineEdit::textChanged, this, &TLabeledEdit::TextChanged);
}

void TLabeledEdit::TextChanged(const QString &text)
{
    // The toolkit's signal may also come for an unchanged text; only real changes count.
    if (text == lastText_)
        return;
    lastText_ = text;
    if (OnChange)
        OnChange(this);
}

void TLabeledEdit::PlaceLabel()
{
    label_->adjustSize();
    const QRect field = geometry();
    label_->move(field.left() - label_->width() - LabelSpacing(),
                 field.top() + (field.height() - label_->height()) / 2);
}

void TLabeledEdit::moveEvent(QMoveEvent *event)
{
    QLineEdit::moveEvent(event);
    PlaceLabel();
}

void TLabeledEdit::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    PlaceLabel();
}

void TLabeledEdit::showEvent(QShowEvent *event)
{
    QLineEdit::showEvent(event);
    label_->show();
}

void TLabeledEdit::hideEvent(QHideEvent *event)
{
    QLineEdit::hideEvent(event);
    // A hide because the whole window is hidden must not hide the label for good.
    if (!isHidden())
        return;
    label_->hide();
}

bool TLabeledEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == label_ && event->type() == QEvent::Resize)
        PlaceLabel();
    return QLineEdit::eventFilter(watched, event);
}
