#include "checker/richedit.h"

#include <QPlainTextDocumentLayout>
#include <QTextDocument>
#include <algorithm>

#include "platform/controls/hideselection.h"

namespace {

// The plain-text layout knows the width only of the lines it has laid out, and when the
// widest of them is laid out again narrower it takes the widest of those still laid out:
// the horizontal scroll range would shrink and grow with what happens to have been shown.
// Here the widest line seen stays the width until the text itself changes; a change of
// formats alone (the judge's marks) keeps it, so the horizontal bar stands where the marks
// put it however few lines were laid out on the way.
class SteadyWidthLayout final : public QPlainTextDocumentLayout
{
public:
    explicit SteadyWidthLayout(QTextDocument *document) : QPlainTextDocumentLayout(document)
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

private:
    mutable qreal widest_ = 0;
};

} // namespace

TRichEdit::TRichEdit(QWidget *parent) : QPlainTextEdit(parent)
{
    auto *document = new QTextDocument(this);
    document->setDocumentLayout(new SteadyWidthLayout(document));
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
    QFont unshaped = font();
    unshaped.setStyleStrategy(
        QFont::StyleStrategy(unshaped.styleStrategy() | QFont::PreferNoShaping));
    setFont(unshaped);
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
