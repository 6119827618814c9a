#include "checker/richview.h"

#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

#include "platform/text/qtext.h"

namespace {

// What a document turns the line breaks of inserted plain text into.
QString AsDocumentText(QString text)
{
    text.replace(QStringLiteral("\r\n"), QString(QChar::ParagraphSeparator));
    text.replace(QChar('\r'), QChar::ParagraphSeparator);
    text.replace(QChar('\n'), QChar::ParagraphSeparator);
    return text;
}

} // namespace

QTextCharFormat StyleFormat(FontStyles styles)
{
    QTextCharFormat format;
    format.setFontWeight(styles.testFlag(FontStyle::Bold) ? QFont::Bold : QFont::Normal);
    format.setFontItalic(styles.testFlag(FontStyle::Italic));
    format.setFontUnderline(styles.testFlag(FontStyle::Underline));
    format.setFontStrikeOut(styles.testFlag(FontStyle::StrikeOut));
    return format;
}

QTextCharFormat ColourFormat(const QColor &colour)
{
    QTextCharFormat format;
    format.setForeground(QBrush(colour));
    return format;
}

RichView::RichView(QTextEdit *edit) : QObject(edit), edit_(edit)
{
    connect(edit_->document(), &QTextDocument::contentsChange, this, &RichView::OnContentsChange);
}

void RichView::OnContentsChange()
{
    if (!formatting_)
        stale_ = true;
}

const ViewText &RichView::Current()
{
    if (stale_) {
        text_ = BuildViewText(edit_->document()->toRawText());
        stale_ = false;
    }
    return text_;
}

const AnsiString &RichView::ReadViewText()
{
    return Current().bytes;
}

int RichView::EndPosition() const
{
    return edit_->document()->characterCount() - 1; // the document's closing separator
}

int RichView::PositionOfByte(int offset)
{
    const ViewText &text = Current();
    if (offset < 0)
        return 0;
    if (static_cast<size_t>(offset) >= text.positions.size())
        return EndPosition();
    return text.positions[static_cast<size_t>(offset)];
}

void RichView::SelectAllText()
{
    edit_->selectAll();
}

void RichView::MergeFormat(const QTextCharFormat &format)
{
    formatting_ = true;
    edit_->mergeCurrentCharFormat(format);
    formatting_ = false;
}

void RichView::SetSelectionStyle(FontStyles styles)
{
    MergeFormat(StyleFormat(styles));
}

void RichView::SetSelectionColor(const QColor &colour)
{
    MergeFormat(ColourFormat(colour));
}

void RichView::SetSelectionStart(int offset)
{
    selectionStart_ = std::max(offset, 0);
    QTextCursor cursor = edit_->textCursor();
    cursor.setPosition(PositionOfByte(selectionStart_));
    edit_->setTextCursor(cursor);
}

void RichView::SetSelectionLength(int count)
{
    const int start = PositionOfByte(selectionStart_);
    int end = start;
    if (count > 0) {
        const int last = selectionStart_ + count - 1;
        // Every character the view holds takes one position, the separators included.
        end = static_cast<size_t>(last) < Current().positions.size() ? PositionOfByte(last) + 1
                                                                     : EndPosition();
    }
    QTextCursor cursor = edit_->textCursor();
    cursor.setPosition(start);
    cursor.setPosition(std::max(start, end), QTextCursor::KeepAnchor);
    edit_->setTextCursor(cursor);
    edit_->ensureCursorVisible();
}

void RichView::ClearViewText()
{
    edit_->clear();
}

void RichView::ReplaceViewText(const AnsiString &text)
{
    ReplaceViewText(ToQString(text));
}

void RichView::ReplaceViewText(const QString &wanted)
{
    if (AsDocumentText(wanted) == edit_->document()->toRawText())
        return;
    edit_->setPlainText(wanted);
}

void RichView::ApplyMarks(const CharacterMarks &marks, const std::vector<AnsiString> &words)
{
    SelectAllText();
    const ViewText &text = Current();

    // A mark applied twice looks as applied once, so only the marked positions matter,
    // and consecutive ones take one format change.
    std::vector<unsigned char> marked(static_cast<size_t>(std::max(EndPosition(), 0)), 0);
    for (const int32_t offset : marks.offsets) {
        if (offset < 0 || static_cast<size_t>(offset) >= text.positions.size())
            continue;
        marked[static_cast<size_t>(text.positions[static_cast<size_t>(offset)])] = 1;
    }

    QTextDocument *document = edit_->document();
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    formatting_ = true;
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    QTextCharFormat regular = StyleFormat({});
    regular.merge(ColourFormat(clBlack));
    QTextCharFormat bold = StyleFormat(FontStyle::Bold);
    bold.merge(ColourFormat(clRed));
    if (document->isEmpty())
        edit_->mergeCurrentCharFormat(regular); // with nothing selected the caret takes it
    // The reset and the marks set the same properties, so the reset followed by the marks
    // leaves each position as one merge of its own final format does: the text is walked
    // once, in runs that are all marked or all not.
    for (size_t p = 0; p < marked.size();) {
        const unsigned char kind = marked[p];
        const size_t runStart = p;
        while (p < marked.size() && marked[p] == kind)
            ++p;
        cursor.setPosition(static_cast<int>(runStart));
        cursor.setPosition(static_cast<int>(p), QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(kind ? bold : regular);
    }
    cursor.endEditBlock();
    formatting_ = false;
    document->setUndoRedoEnabled(undo);

    if (!marks.last)
        return;
    ScrollAsTheWalkDoes(words);
}

namespace {

// The scroll positions along one axis that a run of "scroll until the caret shows" steps
// can still end in, read from the last step backwards: each step clamps the position into
// an interval, so the run clamps into the overlap of theirs, until two do not overlap and
// the run ends in one position whatever came before it.
class ClampRun
{
public:
    // A step that clamps into [lo, hi], taken before every step seen so far.
    void Before(int lo, int hi)
    {
        same_ = (seen_ && lo == lastLo_ && hi == lastHi_) ? same_ + 1 : 0;
        lastLo_ = lo;
        lastHi_ = hi;
        if (lo > hi) {
            undecidable_ = true; // a caret larger than the view: no interval to go by
            return;
        }
        if (!seen_) {
            lo_ = lo;
            hi_ = hi;
            seen_ = true;
        } else if (hi < lo_ || lo > hi_) {
            settled_ = true;
        } else {
            lo_ = std::max(lo_, lo);
            hi_ = std::min(hi_, hi);
        }
    }
    bool Settled() const { return settled_ && !undecidable_; }
    // The last steps all clamped into one interval (marks along one line, for the axis
    // across it): more of them change nothing, from wherever the view stands.
    bool Steady() const { return same_ >= kSteadySteps; }

private:
    static constexpr int kSteadySteps = 256;
    int lastLo_ = 0;
    int lastHi_ = 0;
    int same_ = 0;
    int lo_ = 0;
    int hi_ = 0;
    bool seen_ = false;
    bool settled_ = false;
    bool undecidable_ = false;
};

} // namespace

void RichView::ScrollAsTheWalkDoes(const std::vector<AnsiString> &words)
{
    // Every mark of the walk moves the caret and scrolls it into view, so where the view
    // ends depends on the marks before the last one too. Read backwards, the walk stops
    // mattering at the first mark after which the view ends in the same place whatever it
    // showed before; the marks from there on are applied as the walk applies them. The
    // intervals are widened by a margin, so a mark is never left out that could count.
    // An axis along which the last marks all clamp into one interval (one long line holding
    // them, say) is taken as decided too, and the marks read back are bounded: past that,
    // applying the last ones from where the view stands ends where the whole walk does
    // unless marks further back clamp that axis into other, overlapping intervals.
    constexpr size_t kMostMarksReadBack = 4096;
    constexpr int kMargin = 16;
    constexpr int kCaretMargin = 5; // the text control's own widening of the caret
    const QSize view = edit_->viewport()->size();
    const QPoint scrolled(edit_->horizontalScrollBar()->value(),
                          edit_->verticalScrollBar()->value());
    ClampRun across;
    ClampRun down;
    std::vector<int32_t> tail; // the marks that decide, from the last one back
    QTextCursor probe(edit_->document());
    WalkMarksBackward(Current().bytes, words, [&](int32_t offset) {
        tail.push_back(offset);
        const int start = PositionOfByte(offset);
        const int end =
            static_cast<size_t>(offset) < Current().positions.size() ? start + 1 : EndPosition();
        probe.setPosition(end);
        const QRect caret = edit_->cursorRect(probe).translated(scrolled);
        const int left = caret.left() - kCaretMargin;
        const int right = caret.right() + 1 + kCaretMargin;
        across.Before(right - view.width() - kMargin, left + kMargin);
        down.Before(caret.bottom() + 1 - view.height() - kMargin, caret.top() + kMargin);
        const bool decided =
            (across.Settled() || across.Steady()) && (down.Settled() || down.Steady());
        return !decided && tail.size() < kMostMarksReadBack;
    });
    for (auto mark = tail.rbegin(); mark != tail.rend(); ++mark) {
        SetSelectionStart(*mark);
        SetSelectionLength(1);
    }
}
