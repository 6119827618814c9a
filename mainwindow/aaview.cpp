/*
 * AAView keeps each line's stored bytes in lines_ and mirrors only their drawn form into the
 * QPlainTextEdit, one block per line, so a line's index in lines_ is its block number. Append,
 * AppendAll and Replace change both sides in step, and after AppendAll and Replace debug builds
 * assert that they agree. The constructor hands the view to an AAMemo, whose copy maps the
 * selection's drawn positions back to bytes through Bytes, and whose painting draws neighbouring
 * lines into the repainted room.
 */
#include "mainwindow/aaview.h"

#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <cassert>

#include "platform/text/codepage.h"
#include "platform/text/qtext.h"

void AAMemo::paintEvent(QPaintEvent *event)
{
    // Focused, a selection shows as the widget draws it.
    if (hasFocus() && textCursor().hasSelection()) {
        QPlainTextEdit::paintEvent(event);
        return;
    }
    // A line's strokes reach into the rooms of the lines next to it, so the lines next to
    // the room repainted are drawn into it too.
    QPainter painter(viewport());
    const QRect exposed = event->rect();
    QPointF offset = contentOffset();
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRectF room = blockBoundingRect(block).translated(offset);
        // The reach is the room widened by one room height above and below: a 16-pixel room at y
        // 32 reaches from 16 to 64.
        const QRectF reach = room.adjusted(0, -room.height(), 0, room.height());
        // Blocks run top to bottom, so once one reaches in only below the exposed room, every
        // later one does too.
        if (reach.top() > exposed.bottom())
            break;
        if (block.isVisible() && reach.bottom() >= exposed.top())
            block.layout()->draw(&painter, offset, {}, exposed);
        // The offset moves on for every block, drawn or not, so the next block is placed right
        // below this one.
        offset.ry() += room.height();
    }
}

QMimeData *AAMemo::createMimeDataFromSelection() const
{
    // Without a view set, the widget copies its own drawn characters.
    if (lines_ == nullptr)
        return QPlainTextEdit::createMimeDataFromSelection();
    const QTextCursor cursor = textCursor();
    const QTextBlock first = document()->findBlock(cursor.selectionStart());
    const QTextBlock last = document()->findBlock(cursor.selectionEnd());
    auto *data = new QMimeData;
    data->setText(ToCopiedQString(
        lines_->Bytes(first.blockNumber(), cursor.selectionStart() - first.position(),
                      last.blockNumber(), cursor.selectionEnd() - last.position())));
    return data;
}

AAView::AAView(QPlainTextEdit *memo) : memo_(memo)
{
    // Only an AAMemo is given the view; any other edit keeps its own painting and copying.
    if (auto *aaMemo = dynamic_cast<AAMemo *>(memo))
        aaMemo->SetLines(this);
}

AnsiString AAView::Bytes(int firstLine, int firstPosition, int lastLine, int lastPosition) const
{
    AnsiString bytes;
    // A negative first line starts at 0 and the loop stops at the last held line, so lines out of
    // range add nothing.
    for (int i = std::max(firstLine, 0); i <= lastLine && i < Count(); ++i) {
        const AnsiString &line = lines_[static_cast<std::size_t>(i)];
        const DisplayMap map(line);
        // Only the first and last lines are cut at the positions; lines between them are taken
        // whole, and a one-line stretch is cut at both ends.
        const std::size_t from = i == firstLine ? map.ByteOfPosition(firstPosition) : 0;
        const std::size_t to = i == lastLine ? map.ByteOfPosition(lastPosition) : line.size();
        if (i > firstLine)
            bytes += '\n';
        // When the end maps to a byte at or before the start, the line adds nothing.
        if (to > from)
            bytes.append(line, from, to - from);
    }
    return bytes;
}

int AAView::Count() const
{
    return static_cast<int>(lines_.size());
}

AnsiString AAView::Get(int index) const
{
    // at() throws std::out_of_range for an index outside the held lines.
    return lines_.at(static_cast<size_t>(index));
}

void AAView::Append(std::string_view line)
{
    lines_.emplace_back(line);
    QTextCursor cursor(memo_->document());
    cursor.movePosition(QTextCursor::End);
    // The document always holds one block; the first line goes into it.
    if (lines_.size() > 1)
        cursor.insertBlock();
    cursor.insertText(ToDisplayQString(line));
}

void AAView::Replace(int index, const AnsiString &line)
{
    lines_.at(static_cast<size_t>(index)) = line;
    // Replacing the text can move the scroll bars, so both positions are put back afterwards.
    const int h = memo_->horizontalScrollBar()->value();
    const int v = memo_->verticalScrollBar()->value();
    QTextCursor cursor(memo_->document()->findBlockByNumber(index));
    // The cursor selects the block's whole text up to its end, so the insert overwrites that one
    // line and keeps the block.
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(ToDisplayQString(line));
    memo_->horizontalScrollBar()->setValue(h);
    memo_->verticalScrollBar()->setValue(v);
    CheckAgreesWithWidget();
}

namespace {

// The lines as the view draws them, joined by line feeds.
QString ShownText(const std::vector<AnsiString> &lines)
{
    QString text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += QChar('\n');
        text += ToDisplayQString(lines[i]);
    }
    return text;
}

} // namespace

void AAView::AppendAll(const std::vector<AnsiString> &lines)
{
    if (lines.empty())
        return;
    const QString text = ShownText(lines);
    if (lines_.empty()) {
        // An empty view replaces the widget's single empty block; otherwise the leading line feed
        // starts a new block after the last one.
        memo_->setPlainText(text);
    } else {
        QTextCursor cursor(memo_->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QChar('\n') + text);
    }
    // lines_ grows only after the widget, as the empty test above needs the lines held before.
    lines_.insert(lines_.end(), lines.begin(), lines.end());
    CheckAgreesWithWidget();
}

bool AAView::AgreesWithWidget() const
{
    const QTextDocument *document = memo_->document();
    // An empty document still holds one block, hence at least 1.
    if (document->blockCount() != std::max<int>(static_cast<int>(lines_.size()), 1))
        return false;
    int index = 0;
    for (QTextBlock block = document->begin(); block.isValid() && index < Count();
         block = block.next(), ++index) {
        if (block.text() != ToDisplayQString(lines_[static_cast<size_t>(index)]))
            return false;
    }
    return true;
}

void AAView::CheckAgreesWithWidget() const
{
#ifndef NDEBUG
    assert(AgreesWithWidget() && "the AA view shows other lines than it holds");
#endif
}

void AAView::Clear()
{
    lines_.clear();
    memo_->clear();
}

AnsiString AAView::Text() const
{
    AnsiString text;
    for (const AnsiString &line : lines_) {
        text += line;
        text += "\r\n";
    }
    return text;
}
