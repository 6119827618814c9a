#pragma once

#include <QColor>
#include <QFlags>
#include <QObject>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <vector>

#include "checker/marks.h"
#include "checker/richedit.h"
#include "checker/viewtext.h"
#include "platform/text/ansistring.h"

// The styles a selection can be given; the others of the four are switched off.
enum class FontStyle { Bold = 1, Italic = 2, Underline = 4, StrikeOut = 8 };
Q_DECLARE_FLAGS(FontStyles, FontStyle)
Q_DECLARE_OPERATORS_FOR_FLAGS(FontStyles)

// Explicit colours, never the view's automatic text colour.
inline const QColor clBlack(0, 0, 0);
inline const QColor clRed(255, 0, 0);

// The only way the checker touches its text view. Offsets and counts are byte offsets into
// the text as ReadViewText returns it; they are translated to the view's positions here.
class RichView : public QObject
{
public:
    explicit RichView(TRichEdit *edit);

    // The whole text as code page 932 bytes, every line break as CR LF.
    const AnsiString &ReadViewText();
    void SelectAllText();
    void SetSelectionStyle(FontStyles styles);
    void SetSelectionColor(const QColor &colour);
    // An empty selection before the character that holds byte `offset`.
    void SetSelectionStart(int offset);
    // Extends the selection over the characters holding the next `count` bytes, then
    // scrolls the caret into view: each scroll bar moves the least that shows the caret,
    // the vertical one in lines, the horizontal one in pixels.
    void SetSelectionLength(int count);
    void ClearViewText();
    // Replaces the text only when it differs from what the view holds.
    void ReplaceViewText(const AnsiString &text);
    // The same for text as the clipboard gives it: characters the code page cannot hold
    // stay visible (they are never marked).
    void ReplaceViewText(const QString &text);

    // Gives the view exactly what SelectAllText, SetSelectionStyle({}), SetSelectionColor(
    // clBlack) and then, per mark of the word-by-word walk in order, SetSelectionStart,
    // SetSelectionLength, SetSelectionStyle(Bold), SetSelectionColor(clRed) would give it:
    // the formats in one change of the view's runs, which leaves the document and its undo
    // history as they are, and the selection and both scroll bars where the walk leaves
    // them. `marks` are those of the ticked `words` on ReadViewText().
    void ApplyMarks(const CharacterMarks &marks, const std::vector<AnsiString> &words);

private:
    // Where the caret at a view position stands, and the scroll positions that show it.
    struct Caret
    {
        int line = 0;      // the vertical bar's value with the caret's line on top
        int lowestTop = 0; // the vertical bar's value with the caret's line at the bottom
        qreal x = 0;       // the caret's left edge in the text, in pixels
    };
    Caret CaretAt(int position);
    QTextLayout *LaidOut(const QTextBlock &block) const;
    // The width of one character alone in the view's font with `format`.
    qreal WidthOf(const QString &character, const QTextCharFormat &format) const;
    int TopShowingAtTheBottom(QTextBlock block, int lineInBlock) const;
    void ScrollCaretIntoView();
    void SetCursor(const QTextCursor &cursor);
    const ViewText &Current();
    int PositionOfByte(int offset);
    int EndPosition() const;
    void MergeFormat(const QTextCharFormat &format);
    // The last marks of the walk, in its order, from the first one that decides where the
    // view ends, and the carets after each of them with every mark bold.
    std::vector<int32_t> TailToReplay(const std::vector<AnsiString> &words,
                                      std::vector<Caret> &carets);
    void OnContentsChange();

    TRichEdit *edit_;
    ViewText text_;
    bool stale_ = true;      // the text changed since text_ was built
    int selectionStart_ = 0; // byte offset of the last SetSelectionStart
};

// The character format of a style set, or of an explicit colour.
QTextCharFormat StyleFormat(FontStyles styles);
QTextCharFormat ColourFormat(const QColor &colour);
