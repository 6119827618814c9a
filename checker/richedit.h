#pragma once

#include <QMimeData>
#include <QTextEdit>

// The checker's editable text view: both scroll bars, no wrapping, and whatever is pasted
// or dropped into it arrives as plain text, so formatting only ever comes from the judge.
class TRichEdit : public QTextEdit
{
public:
    explicit TRichEdit(QWidget *parent = nullptr);

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
};
