#include "checker/richedit.h"

#include <QInputMethodEvent>
#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

#include "platform/controls/hideselection.h"

// The plain-text layout, with two changes. A block takes its formats from the runs when it
// is laid out, and lays itself out again once they have changed: a block's state says which
// state of the runs it has taken. And the widest line seen stays the width until the text
// itself changes: the plain-text layout knows the width only of the lines it has laid out,
// and when the widest of them is laid out again narrower it takes the widest of those
// still laid out, so the horizontal range would shrink and grow with what happens to have
// been shown. A change of formats alone (the judge's marks) keeps it, so the horizontal bar
// stands where the marks put it however few lines were laid out on the way.
class RunsLayout final : public QPlainTextDocumentLayout
{
public:
    RunsLayout(QTextDocument *document, const FormatRuns &runs)
        : QPlainTextDocumentLayout(document), runs_(runs)
    {
        connect(document, &QTextDocument::contentsChange, this,
                [this](int, int removed, int added) {
                    if (removed != added)
                        widest_ = 0;
                });
    }

    QSizeF documentSize() const override
    {
        QSizeF size = QPlainTextDocumentLayout::documentSize();
        widest_ = std::max(widest_, size.width());
        size.setWidth(widest_);
        return size;
    }

    QRectF blockBoundingRect(const QTextBlock &block) const override
    {
        if (block.isValid() && block.userState() != state_)
            TakeFormats(block);
        return QPlainTextDocumentLayout::blockBoundingRect(block);
    }

    // Every block takes its formats again.
    void Invalidate() { state_ = state_ == kLastState ? 0 : state_ + 1; }

protected:
    void documentChanged(int from, int removed, int added) override
    {
        if (!takingFormats_)
            QPlainTextDocumentLayout::documentChanged(from, removed, added);
    }

private:
    // A block's state before it took any formats, or after its formats changed.
    static constexpr int kLastState = 0x3FFFFFFF;

    void TakeFormats(QTextBlock block) const
    {
        block.setUserState(state_);
        QTextLayout *layout = block.layout();
        QList<QTextLayout::FormatRange> formats = runs_.Within(block.position(), block.length());
        // A line whose formats stayed as they were (judged again) keeps its layout.
        if (formats == layout->formats())
            return;
        layout->setFormats(formats);
        layout->clearLayout();
        // The layout noted its new formats as a change of the document, which would be
        // reported with the next edit; it is let go here, the block being laid out anyway.
        takingFormats_ = true;
        document()->markContentsDirty(block.position(), block.length());
        takingFormats_ = false;
    }

    const FormatRuns &runs_;
    int state_ = 0;
    mutable bool takingFormats_ = false;
    mutable qreal widest_ = 0;
};

TRichEdit::TRichEdit(QWidget *parent) : QPlainTextEdit(parent)
{
    auto *document = new QTextDocument(this);
    layout_ = new RunsLayout(document, formats_);
    document->setDocumentLayout(layout_);
    // The formats move with the text before the layout hears of the change.
    connect(document, &QTextDocument::contentsChange, this,
            [this](int position, int removed, int added) {
                if (composing_)
                    return;
                // Typed text takes the format a cursor gives it: at the start of a line that
                // of the character after it, elsewhere that of the one before.
                const bool lineStart = this->document()->findBlock(position).position() == position;
                formats_.Edit(position, removed, added,
                              lineStart ? position + removed : position - 1);
                Invalidate(position, position + added);
            });
    setDocument(document);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next control; the text to be judged never gets a tab from it.
    setTabChangesFocus(true);
    // After a judge the last mark stays selected, yet shows bold red while unfocused.
    HideSelectionWhileUnfocused(this);
    // Laid out without shaping, which draws the same pixels for the pasted texts and AAs
    // at the window font (a test holds the two side by side) and costs far less layout.
    setFont(TextFont(font()));
}

QFont TRichEdit::TextFont(QFont font)
{
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
    return font;
}

void TRichEdit::PrepareGlyphs(const QString &text, const QFont &font,
                              const std::vector<QTextCharFormat> &formats)
{
    // A font's glyphs are measured the first time a layout shapes them, and kept.
    for (const QTextCharFormat &format : formats) {
        QTextLayout layout(text, font);
        layout.setFormats({{0, static_cast<int>(text.size()), format}});
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
    }
}

void TRichEdit::Invalidate(int from, int to)
{
    const QTextBlock first = document()->findBlock(from);
    if (to >= 0 && first.isValid() && first.contains(to)) {
        QTextBlock block = first;
        block.setUserState(-1);
    } else {
        layout_->Invalidate();
    }
}

void TRichEdit::ChangeFormats(int from, int to, const std::function<void(FormatRuns &)> &change)
{
    change(formats_);
    Invalidate(from, to);
    viewport()->update();
}

QTextCharFormat TRichEdit::InsertionFormat() const
{
    // As a cursor reads its format: that of the character before it, but at the start of a
    // line that holds any that of the character after it.
    const QTextCursor cursor = textCursor();
    const QTextBlock block = cursor.block();
    const int position = cursor.position();
    return FormatAt(position == block.position() && block.length() > 1 ? position : position - 1);
}

QTextCharFormat TRichEdit::FormatAt(int position) const
{
    const QTextBlock block = document()->findBlock(position);
    QTextCharFormat format;
    if (!block.isValid())
        return formats_.At(position);
    format = block.charFormat();
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.contains(position))
            format = fragment.charFormat();
    }
    format.merge(formats_.At(position));
    return format;
}

bool TRichEdit::canInsertFromMimeData(const QMimeData *source) const
{
    return source->hasText();
}

void TRichEdit::insertFromMimeData(const QMimeData *source)
{
    if (source->hasText())
        insertPlainText(source->text());
}

void TRichEdit::inputMethodEvent(QInputMethodEvent *event)
{
    // The document reports what an input method does as a change of the whole line it
    // composes in, text or not: the formats move by what the text did instead. What was
    // selected goes, and what the method commits comes in its place.
    const QTextCursor before = textCursor();
    const int from = before.selectionStart();
    const int removed = before.selectionEnd() - from;
    const int length = document()->characterCount();
    composing_ = true;
    QPlainTextEdit::inputMethodEvent(event);
    composing_ = false;
    const int added = document()->characterCount() - length + removed;
    if (removed > 0 || added > 0) {
        const QTextBlock block = document()->findBlock(from);
        formats_.Edit(from, removed, added, block.position() == from ? from + removed : from - 1);
        layout_->Invalidate();
    }
    // While the method composes, its formats stand in for those of the line it composes
    // in; once it is done the line takes its own again.
    if (event->preeditString().isEmpty()) {
        QTextBlock block = textCursor().block();
        block.setUserState(-1);
    }
    viewport()->update();
}
