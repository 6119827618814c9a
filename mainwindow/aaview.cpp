#include "mainwindow/aaview.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "platform/qtext.h"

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
