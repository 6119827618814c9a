#include "checker/richedit.h"

#include "platform/controls/hideselection.h"

TRichEdit::TRichEdit(QWidget *parent) : QTextEdit(parent)
{
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::NoWrap);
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
