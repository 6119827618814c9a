#pragma once

#include <QWidget>

// A text view that shows its selection only while it has the keyboard focus: the
// selection stays, but without the focus it is drawn in the text's own colours.
void HideSelectionWhileUnfocused(QWidget *view);
