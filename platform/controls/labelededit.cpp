#include "platform/controls/labelededit.h"

#include <QEvent>
#include <algorithm>
#include <limits>

TLabeledEdit::TLabeledEdit(QWidget *parent) : QLineEdit(parent), label_(new QLabel(parent))
{
    setMaxLength(std::numeric_limits<int>::max()); // any length, not the toolkit's 32767
    label_->installEventFilter(this);
    label_->setVisible(true);
    connect(this, &QLineEdit::textChanged, this, &TLabeledEdit::TextChanged);
}

namespace {

qsizetype FirstLineBreak(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == '\r' || c == '\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return i;
    }
    return -1;
}

} // namespace

QString SingleLineEdit(const QString &before, const QString &after)
{
    if (FirstLineBreak(after) < 0)
        return after;
    // What changed lies between the longest common start and end of the two texts.
    const qsizetype most = std::min(before.size(), after.size());
    qsizetype head = 0;
    while (head < most && before[head] == after[head])
        ++head;
    qsizetype tail = 0;
    while (tail < most - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    QString inserted = after.mid(head, after.size() - head - tail);
    const qsizetype cut = FirstLineBreak(inserted);
    if (cut >= 0)
        inserted.truncate(cut);
    QString kept = after.left(head) + inserted + after.right(tail);
    // Only when the text before held a break already can one be left outside the insert.
    const qsizetype stray = FirstLineBreak(kept);
    if (stray >= 0)
        kept.truncate(stray);
    return kept;
}

void TLabeledEdit::TextChanged(const QString &text)
{
    // The toolkit's signal may also come for an unchanged text; only real changes count.
    if (text == lastText_)
        return;
    // A single-line field keeps what was pasted or set up to its first line break.
    const QString single = SingleLineEdit(lastText_, text);
    if (single != text) {
        // The caret keeps its distance to the end, which the cut did not touch.
        const qsizetype fromEnd = text.size() - cursorPosition();
        const qsizetype caret = std::clamp<qsizetype>(single.size() - fromEnd, 0, single.size());
        setText(single); // comes back here with the single line
        setCursorPosition(static_cast<int>(caret));
        return;
    }
    lastText_ = text;
    emit Changed();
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
