#include "mainwindow/aaview.h"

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
        const QRectF reach = room.adjusted(0, -room.height(), 0, room.height());
        if (reach.top() > exposed.bottom())
            break;
        if (block.isVisible() && reach.bottom() >= exposed.top())
            block.layout()->draw(&painter, offset, {}, exposed);
        offset.ry() += room.height();
    }
}

AAView::AAView(QPlainTextEdit *memo) : memo_(memo) {}

int AAView::Count() const
{
    return static_cast<int>(lines_.size());
}

AnsiString AAView::Get(int index) const
{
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
    cursor.insertText(ToQString(line));
}

void AAView::Replace(int index, const AnsiString &line)
{
    lines_.at(static_cast<size_t>(index)) = line;
    const int h = memo_->horizontalScrollBar()->value();
    const int v = memo_->verticalScrollBar()->value();
    QTextCursor cursor(memo_->document()->findBlockByNumber(index));
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(ToQString(line));
    memo_->horizontalScrollBar()->setValue(h);
    memo_->verticalScrollBar()->setValue(v);
    CheckAgreesWithWidget();
}

namespace {

// True when the line's last byte is a lead byte that starts a two-byte character: decoded
// together with the next line it could take the line break for its second byte.
bool EndsInsideACharacter(std::string_view line)
{
    std::size_t i = 0;
    while (i < line.size())
        i += IsLeadByte(static_cast<unsigned char>(line[i])) ? 2 : 1;
    return i > line.size();
}

// The lines as the view shows them, joined by line feeds: each line decodes as it would
// alone, but runs of lines go through the decoder in one call.
QString ShownText(const std::vector<AnsiString> &lines)
{
    QString text;
    AnsiString run; // lines joined by LF, none of them ending inside a character
    const auto flush = [&] {
        if (!run.empty())
            text += ToQString(run);
        run.clear();
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const bool last = i + 1 == lines.size();
        if (EndsInsideACharacter(lines[i])) {
            flush();
            text += ToQString(lines[i]);
            if (!last)
                text += QChar('\n');
            continue;
        }
        run += lines[i];
        if (!last)
            run += '\n';
    }
    flush();
    return text;
}

} // namespace

void AAView::AppendAll(const std::vector<AnsiString> &lines)
{
    if (lines.empty())
        return;
    const QString text = ShownText(lines);
    if (lines_.empty()) {
        memo_->setPlainText(text);
    } else {
        QTextCursor cursor(memo_->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QChar('\n') + text);
    }
    lines_.insert(lines_.end(), lines.begin(), lines.end());
    CheckAgreesWithWidget();
}

bool AAView::AgreesWithWidget() const
{
    const QTextDocument *document = memo_->document();
    if (document->blockCount() != std::max<int>(static_cast<int>(lines_.size()), 1))
        return false;
    int index = 0;
    for (QTextBlock block = document->begin(); block.isValid() && index < Count();
         block = block.next(), ++index) {
        if (block.text() != ToQString(lines_[static_cast<size_t>(index)]))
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
