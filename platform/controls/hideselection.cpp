#include "platform/controls/hideselection.h"

#include <QPalette>

void HideSelectionWhileUnfocused(QWidget *view)
{
    // Qt's text views paint an unfocused selection in the inactive colour group.
    QPalette hidden = view->palette();
    hidden.setBrush(QPalette::Inactive, QPalette::Highlight, QBrush(Qt::NoBrush));
    hidden.setBrush(QPalette::Inactive, QPalette::HighlightedText, QBrush(Qt::NoBrush));
    view->setPalette(hidden);
}
