#pragma once

#include <QMimeData>
#include <QPlainTextEdit>
#include <functional>
#include <vector>

#include "checker/formatruns.h"

class RunsLayout;

// The checker's editable text view: both scroll bars, no wrapping, and whatever is pasted
// or dropped into it arrives as plain text, so formatting only ever comes from the judge.
// A plain-text view lays out only the lines it shows: without wrapping every line is one
// line high, so the view scrolls to any line of a 10 MB text without laying out the ones
// above it. The formats are kept beside the text as runs, and a line takes its own when
// it is laid out; edits of the text move them along with it.
class TRichEdit : public QPlainTextEdit
{
public:
    explicit TRichEdit(QWidget *parent = nullptr);

    // The view's font for the window's font `font`.
    static QFont TextFont(QFont font);
    // Has the glyphs of `text` measured in `font` with each of `formats`, as a judge that
    // marks them will need them.
    static void PrepareGlyphs(const QString &text, const QFont &font,
                              const std::vector<QTextCharFormat> &formats);

    // Changes the formats; `from` and `to` bound the positions changed, so that only
    // their lines are laid out again (the whole text when `to` is negative).
    void ChangeFormats(int from, int to, const std::function<void(FormatRuns &)> &change);
    // The format a position is drawn in, over the document's own.
    QTextCharFormat FormatAt(int position) const;
    // The format text typed at the cursor takes.
    QTextCharFormat InsertionFormat() const;

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    void Invalidate(int from, int to);

    FormatRuns formats_;
    RunsLayout *layout_;
    bool composing_ = false; // an input method's event is under way
};
