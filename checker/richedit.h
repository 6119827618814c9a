#pragma once

#include <QMimeData>
#include <QPlainTextEdit>

// The checker's editable text view: both scroll bars, no wrapping, and whatever is pasted
// or dropped into it arrives as plain text, so formatting only ever comes from the judge.
// A plain-text view lays out only the lines it shows: without wrapping every line is one
// line high, so the view scrolls to any line of a 10 MB text without laying out the ones
// above it.
class TRichEdit : public QPlainTextEdit
{
public:
    explicit TRichEdit(QWidget *parent = nullptr);

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
};
