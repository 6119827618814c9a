#pragma once

#include <QPlainTextEdit>
#include <vector>

#include "aalib/linelist.h"

// The AA view's widget. An AA's strokes reach out of their line's room ("＿" below it,
// "￣" above), and the widget draws a selected line's text clipped to its room and
// repaints a changed line without its neighbours' strokes: unless a selection shows (the
// view focused), every line that reaches into the room repainted is drawn whole.
class AAMemo final : public QPlainTextEdit
{
public:
    explicit AAMemo(QWidget *parent) : QPlainTextEdit(parent) {}

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The AA view's lines. The bytes are kept here and only their code page 932 decoding is
// shown, because decoding loses bytes the code page does not define: the widget's text is
// never read back.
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
    // Every line followed by CR LF, the last one included: what goes to the clipboard.
    AnsiString Text() const;

    // True when the widget shows exactly one block per line (an empty list shows one empty
    // block): what is seen is what is copied.
    bool AgreesWithWidget() const;

private:
    void CheckAgreesWithWidget() const;

    QPlainTextEdit *memo_;
    std::vector<AnsiString> lines_;
};
