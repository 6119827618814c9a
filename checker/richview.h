#pragma once

#include <QColor>
#include <QFlags>
#include <QObject>
#include <QTextEdit>
#include <vector>

#include "checker/marks.h"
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
    explicit RichView(QTextEdit *edit);

    // The whole text as code page 932 bytes, every line break as CR LF.
    const AnsiString &ReadViewText();
    void SelectAllText();
    void SetSelectionStyle(FontStyles styles);
    void SetSelectionColor(const QColor &colour);
    // An empty selection before the character that holds byte `offset`.
    void SetSelectionStart(int offset);
    // Extends the selection over the characters holding the next `count` bytes, then
    // scrolls the caret into view.
    void SetSelectionLength(int count);
    void ClearViewText();
    // Replaces the text only when it differs from what the view holds.
    void ReplaceViewText(const AnsiString &text);
    // The same for text as the clipboard gives it: characters the code page cannot hold
    // stay visible (they are never marked).
    void ReplaceViewText(const QString &text);

    // Gives the view exactly what SelectAllText, SetSelectionStyle({}), SetSelectionColor(
    // clBlack) and then, per mark of the word-by-word walk in order, SetSelectionStart,
    // SetSelectionLength, SetSelectionStyle(Bold), SetSelectionColor(clRed) would give it,
    // in one edit of the document without undo recording. `marks` are those of the ticked
    // `words` on ReadViewText(); the view ends scrolled as the mark-by-mark walk leaves it.
    void ApplyMarks(const CharacterMarks &marks, const std::vector<AnsiString> &words);

private:
    const ViewText &Current();
    int PositionOfByte(int offset);
    int EndPosition() const;
    void MergeFormat(const QTextCharFormat &format);
    void ScrollAsTheWalkDoes(const std::vector<AnsiString> &words);
    void OnContentsChange();

    QTextEdit *edit_;
    ViewText text_;
    bool stale_ = true;       // the text changed since text_ was built
    bool formatting_ = false; // our own format changes leave the text as it is
    int selectionStart_ = 0;  // byte offset of the last SetSelectionStart
};

// The character format of a style set, or of an explicit colour.
QTextCharFormat StyleFormat(FontStyles styles);
QTextCharFormat ColourFormat(const QColor &colour);
