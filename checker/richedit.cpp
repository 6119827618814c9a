#include "checker/richedit.h"

TRichEdit::TRichEdit(QWidget *parent) : QTextEdit(parent)
{
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::NoWrap);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The selection is hidden while the view has no focus: after a judge the last mark
    // stays selected yet shows bold red, not in highlight colours.
    QPalette hidden = palette();
    hidden.setBrush(QPalette::Inactive, QPalette::Highlight, QBrush(Qt::NoBrush));
    hidden.setBrush(QPalette::Inactive, QPalette::HighlightedText, QBrush(Qt::NoBrush));
    setPalette(hidden);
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
