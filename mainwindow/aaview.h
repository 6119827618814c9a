#pragma once

#include <QPlainTextEdit>
#include <vector>

#include "aalib/linelist.h"

// The AA view's widget. An AA's strokes reach out of their line's room ("＿" below it,
// "￣" above), and the widget draws a selected line's text clipped to its room and
// repaints a changed line without its neighbours' strokes: unless a selection shows (the
// view focused), every line that reaches into the room repainted is drawn whole.
// Its own Copy (Ctrl+C, the menu) gives the stored bytes of the selection, references as
// they are written, not the characters they are drawn as.
class AAView;
class AAMemo final : public QPlainTextEdit
{
public:
    explicit AAMemo(QWidget *parent) : QPlainTextEdit(parent) {}

    // The lines whose drawn form the widget shows; the view sets itself here.
    void SetLines(const AAView *lines) { lines_ = lines; }

protected:
    void paintEvent(QPaintEvent *event) override;
    QMimeData *createMimeDataFromSelection() const override;

private:
    const AAView *lines_ = nullptr;
};

// The AA view's lines. The bytes are kept here and only their drawn form is shown
// (ToDisplayQString: references as their characters, undefined bytes as U+FFFD), because
// drawing loses the bytes: the widget's text is never read back.
class AAView final : public LineList
{
public:
    explicit AAView(QPlainTextEdit *memo);

    int Count() const override;
    AnsiString Get(int index) const override;
    void Append(std::string_view line) override;
    void Replace(int index, const AnsiString &line) override;
    // All lines go into the widget in one operation, however many there are.
    void AppendAll(const std::vector<AnsiString> &lines) override;

    void Clear();
    const std::vector<AnsiString> &Lines() const { return lines_; }
    // Every line followed by CR LF, the last one included: what goes to the clipboard.
    AnsiString Text() const;
    // The bytes behind a stretch of the drawn text, from drawn position `firstPosition` of
    // line `firstLine` to `lastPosition` of `lastLine` (positions as the widget counts them
    // in a block), the lines joined by LF.
    AnsiString Bytes(int firstLine, int firstPosition, int lastLine, int lastPosition) const;

    // True when the widget shows exactly one block per line (an empty list shows one empty
    // block): what is seen is what is copied.
    bool AgreesWithWidget() const;

private:
    void CheckAgreesWithWidget() const;

    QPlainTextEdit *memo_;
    std::vector<AnsiString> lines_;
};
