#include "checker/richview.h"

#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

#include "platform/qtext.h"

namespace {

// What a document turns the line breaks of inserted plain text into.
QString AsDocumentText(QString text)
{
    text.replace(QStringLiteral("\r\n"), QString(QChar::ParagraphSeparator));
    text.replace(QChar('\r'), QChar::ParagraphSeparator);
    text.replace(QChar('\n'), QChar::ParagraphSeparator);
    return text;
}

} // namespace

QTextCharFormat StyleFormat(FontStyles styles)
{
    QTextCharFormat format;
    format.setFontWeight(styles.testFlag(FontStyle::Bold) ? QFont::Bold : QFont::Normal);
    format.setFontItalic(styles.testFlag(FontStyle::Italic));
    format.setFontUnderline(styles.testFlag(FontStyle::Underline));
    format.setFontStrikeOut(styles.testFlag(FontStyle::StrikeOut));
    return format;
}

QTextCharFormat ColourFormat(const QColor &colour)
{
    QTextCharFormat format;
    format.setForeground(QBrush(colour));
    return format;
}

RichView::RichView(QTextEdit *edit) : QObject(edit), edit_(edit)
{
    connect(edit_->document(), &QTextDocument::contentsChange, this, &RichView::OnContentsChange);
}

void RichView::OnContentsChange()
{
    if (!formatting_)
        stale_ = true;
}

const ViewText &RichView::Current()
{
    if (stale_) {
        text_ = BuildViewText(edit_->document()->toRawText());
        stale_ = false;
    }
    return text_;
}

const AnsiString &RichView::ReadViewText()
{
    return Current().bytes;
}

int RichView::EndPosition() const
{
    return edit_->document()->characterCount() - 1; // the document's closing separator
}

int RichView::PositionOfByte(int offset)
{
    const ViewText &text = Current();
    if (offset < 0)
        return 0;
    if (static_cast<size_t>(offset) >= text.positions.size())
        return EndPosition();
    return text.positions[static_cast<size_t>(offset)];
}

void RichView::SelectAllText()
{
    edit_->selectAll();
}

void RichView::MergeFormat(const QTextCharFormat &format)
{
    formatting_ = true;
    edit_->mergeCurrentCharFormat(format);
    formatting_ = false;
}

void RichView::SetSelectionStyle(FontStyles styles)
{
    MergeFormat(StyleFormat(styles));
}

void RichView::SetSelectionColor(const QColor &colour)
{
    MergeFormat(ColourFormat(colour));
}

void RichView::SetSelectionStart(int offset)
{
    selectionStart_ = std::max(offset, 0);
    QTextCursor cursor = edit_->textCursor();
    cursor.setPosition(PositionOfByte(selectionStart_));
    edit_->setTextCursor(cursor);
}

void RichView::SetSelectionLength(int count)
{
    const int start = PositionOfByte(selectionStart_);
    int end = start;
    if (count > 0) {
        const int last = selectionStart_ + count - 1;
        // Every character the view holds takes one position, the separators included.
        end = static_cast<size_t>(last) < Current().positions.size() ? PositionOfByte(last) + 1
                                                                     : EndPosition();
    }
    QTextCursor cursor = edit_->textCursor();
    cursor.setPosition(start);
    cursor.setPosition(std::max(start, end), QTextCursor::KeepAnchor);
    edit_->setTextCursor(cursor);
    edit_->ensureCursorVisible();
}

void RichView::ClearViewText()
{
    edit_->clear();
}

void RichView::ReplaceViewText(const AnsiString &text)
{
    ReplaceViewText(ToQString(text));
}

void RichView::ReplaceViewText(const QString &wanted)
{
    if (AsDocumentText(wanted) == edit_->document()->toRawText())
        return;
    edit_->setPlainText(wanted);
}

void RichView::ApplyMarks(const CharacterMarks &marks)
{
    SelectAllText();
    const ViewText &text = Current();

    // A mark applied twice looks as applied once, so only the marked positions matter,
    // and consecutive ones take one format change.
    std::vector<unsigned char> marked(static_cast<size_t>(std::max(EndPosition(), 0)), 0);
    for (const int32_t offset : marks.offsets) {
        if (offset < 0 || static_cast<size_t>(offset) >= text.positions.size())
            continue;
        marked[static_cast<size_t>(text.positions[static_cast<size_t>(offset)])] = 1;
    }

    QTextDocument *document = edit_->document();
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    formatting_ = true;
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    QTextCharFormat regular = StyleFormat({});
    regular.merge(ColourFormat(clBlack));
    QTextCharFormat bold = StyleFormat(FontStyle::Bold);
    bold.merge(ColourFormat(clRed));
    if (document->isEmpty())
        edit_->mergeCurrentCharFormat(regular); // with nothing selected the caret takes it
    // The reset and the marks set the same properties, so the reset followed by the marks
    // leaves each position as one merge of its own final format does: the text is walked
    // once, in runs that are all marked or all not.
    for (size_t p = 0; p < marked.size();) {
        const unsigned char kind = marked[p];
        const size_t runStart = p;
        while (p < marked.size() && marked[p] == kind)
            ++p;
        cursor.setPosition(static_cast<int>(runStart));
        cursor.setPosition(static_cast<int>(p), QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(kind ? bold : regular);
    }
    cursor.endEditBlock();
    formatting_ = false;
    document->setUndoRedoEnabled(undo);

    if (!marks.last)
        return;
    SetSelectionStart(marks.last->Offset);
    SetSelectionLength(marks.last->Length);
}
