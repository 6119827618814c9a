#include "checker/richview.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <limits>
#include <map>
#include <string_view>

#include "platform/text/codepage.h"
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

RichView::RichView(TRichEdit *edit) : QObject(edit), edit_(edit)
{
    connect(edit_->document(), &QTextDocument::contentsChange, this, &RichView::OnContentsChange);
}

void RichView::OnContentsChange()
{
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
    const QTextCursor cursor = edit_->textCursor();
    const int from = cursor.selectionStart();
    const int to = cursor.selectionEnd();
    edit_->ChangeFormats(from, to, [&](FormatRuns &runs) { runs.Merge(from, to, format); });
}

void RichView::SetSelectionStyle(FontStyles styles)
{
    MergeFormat(StyleFormat(styles));
}

void RichView::SetSelectionColor(const QColor &colour)
{
    MergeFormat(ColourFormat(colour));
}

void RichView::SetCursor(const QTextCursor &cursor)
{
    // The view scrolls its own way when its cursor is set; the operations scroll as
    // SetSelectionLength says, so the bars are put back first.
    QScrollBar *down = edit_->verticalScrollBar();
    QScrollBar *across = edit_->horizontalScrollBar();
    const int top = down->value();
    const int left = across->value();
    edit_->setTextCursor(cursor);
    down->setValue(top);
    across->setValue(left);
}

void RichView::SetSelectionStart(int offset)
{
    selectionStart_ = std::max(offset, 0);
    QTextCursor cursor = edit_->textCursor();
    cursor.setPosition(PositionOfByte(selectionStart_));
    SetCursor(cursor);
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
    SetCursor(cursor);
    ScrollCaretIntoView();
}

QTextLayout *RichView::LaidOut(const QTextBlock &block) const
{
    // The plain-text layout lays a block out the first time its rectangle is asked for.
    edit_->document()->documentLayout()->blockBoundingRect(block);
    return block.layout();
}

int RichView::TopShowingAtTheBottom(QTextBlock block, int lineInBlock) const
{
    const qreal room = edit_->viewport()->height();
    const qreal topMargin = edit_->document()->documentMargin();
    qreal used = 0;
    int top = block.firstLineNumber() + lineInBlock;
    for (;;) {
        const QTextLayout *layout = LaidOut(block);
        for (int l = lineInBlock; l >= 0; --l) {
            const qreal height = layout->lineAt(l).height();
            const qreal margin = block.blockNumber() == 0 && l == 0 ? topMargin : 0;
            if (used > 0 && used + height + margin > room)
                return top;
            used += height;
            top = block.firstLineNumber() + l;
        }
        block = block.previous();
        if (!block.isValid())
            return top;
        lineInBlock = std::max(LaidOut(block)->lineCount() - 1, 0);
    }
}

RichView::Caret RichView::CaretAt(int position)
{
    const QTextBlock block = edit_->document()->findBlock(position);
    Caret caret;
    if (!block.isValid())
        return caret;
    const QTextLayout *layout = LaidOut(block);
    const int inBlock = position - block.position();
    const QTextLine line = layout->lineForTextPosition(inBlock);
    if (!line.isValid())
        return caret;
    caret.line = block.firstLineNumber() + line.lineNumber();
    caret.lowestTop = TopShowingAtTheBottom(block, line.lineNumber());
    caret.x = line.cursorToX(inBlock);
    return caret;
}

void RichView::ScrollCaretIntoView()
{
    const Caret caret = CaretAt(edit_->textCursor().position());
    const int x = static_cast<int>(caret.x);
    QScrollBar *down = edit_->verticalScrollBar();
    QScrollBar *across = edit_->horizontalScrollBar();
    const int width = edit_->viewport()->width();
    // The caret is one pixel wide; a line wider than the view shows from its caret on.
    down->setValue(std::clamp(down->value(), caret.lowestTop, caret.line));
    across->setValue(std::clamp(across->value(), std::max(x + 1 - width, 0), std::max(x, 0)));
}

void RichView::ClearViewText()
{
    edit_->clear();
    edit_->ChangeFormats(0, -1, [](FormatRuns &runs) { runs.Reset(); });
}

void RichView::ReplaceViewText(const AnsiString &text)
{
    ReplaceViewText(ToQString(text));
}

void RichView::ReplaceViewText(const QString &wanted)
{
    // An empty view differs from any text but the empty one, without a copy of either.
    if (edit_->document()->isEmpty() ? wanted.isEmpty()
                                     : AsDocumentText(wanted) == edit_->document()->toRawText())
        return;
    // The new text takes the format the cursor had, as typing over a selection of
    // everything would give it.
    const QTextCharFormat format = edit_->InsertionFormat();
    edit_->setPlainText(wanted);
    edit_->ChangeFormats(0, -1, [&](FormatRuns &runs) { runs.Assign(format, format, {}); });
}

namespace {

// The characters of a word as the walk forms them, from its first byte.
std::vector<std::string_view> CharactersOf(std::string_view word)
{
    std::vector<std::string_view> chars;
    for (size_t i = 0; i < word.size();) {
        const size_t length =
            IsLeadByte(static_cast<unsigned char>(word[i])) && i + 1 < word.size() ? 2 : 1;
        chars.push_back(word.substr(i, length));
        i += length;
    }
    return chars;
}

// The walk's steps go word by word and character by character: one (word, character)
// pair after the other, each through the text. Which pairs a text character matches,
// asked of the marks themselves and remembered.
class Pairs
{
public:
    explicit Pairs(const std::vector<AnsiString> &words)
    {
        for (const AnsiString &word : words)
            for (const std::string_view c : CharactersOf(word))
                pairs_.push_back({AnsiString(c)});
    }
    int Count() const { return static_cast<int>(pairs_.size()); }
    bool Matches(const AnsiString &character, int pair)
    {
        std::vector<signed char> &known = known_[character];
        if (known.empty())
            known.assign(pairs_.size(), -1);
        signed char &answer = known[static_cast<size_t>(pair)];
        if (answer < 0)
            answer =
                FindCharacterMarks(character, pairs_[static_cast<size_t>(pair)]).empty() ? 0 : 1;
        return answer == 1;
    }
    // The last pair at or before `pair` that `character` matches; -1 when none does.
    int LastMatching(const AnsiString &character, int pair)
    {
        for (int p = pair; p >= 0; --p)
            if (Matches(character, p))
                return p;
        return -1;
    }

private:
    std::vector<std::vector<AnsiString>> pairs_;
    std::map<AnsiString, std::vector<signed char>> known_;
};

// The character of `text` that starts at byte `offset`.
AnsiString CharacterAt(const AnsiString &text, int32_t offset)
{
    const auto at = static_cast<size_t>(offset);
    const size_t length =
        IsLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size() ? 2 : 1;
    return text.substr(at, length);
}

} // namespace

void RichView::ApplyMarks(const CharacterMarks &marks, const std::vector<AnsiString> &words)
{
    SelectAllText();
    const ViewText &text = Current();
    const auto positionOf = [&text](int32_t offset) -> int {
        if (offset < 0 || static_cast<size_t>(offset) >= text.positions.size())
            return -1;
        return text.positions[static_cast<size_t>(offset)];
    };

    // A mark applied twice looks as applied once, so only the marked positions matter, and
    // the reset and the marks set the same properties: the reset followed by the marks
    // leaves each position as one merge of its own final format does.
    std::vector<int> marked;
    marked.reserve(marks.offsets.size());
    for (const int32_t offset : marks.offsets)
        if (const int p = positionOf(offset); p >= 0 && (marked.empty() || p > marked.back()))
            marked.push_back(p);
    QTextCharFormat regular = StyleFormat({});
    regular.merge(ColourFormat(clBlack));
    QTextCharFormat bold = StyleFormat(FontStyle::Bold);
    bold.merge(ColourFormat(clRed));
    edit_->ChangeFormats(0, -1, [&](FormatRuns &runs) { runs.Assign(regular, bold, marked); });
    if (!marks.last)
        return;

    // The last marks of the walk decide where the view ends; their carets are read with
    // every mark bold.
    std::vector<Caret> carets;
    const std::vector<int32_t> tail = TailToReplay(words, carets);
    // Which of the tail's characters the walk had not marked before the tail began: the
    // pairs before the tail's first, and the tail's first pair at lower offsets, marked the
    // others. Those stood regular until the tail's step that marks them.
    struct Later
    {
        int position;
        int step; // the first step of the tail that marks it
    };
    std::vector<Later> later;
    {
        Pairs pairs(words);
        std::vector<int> pairOf(tail.size());
        int pair = pairs.Count() - 1;
        int32_t after = std::numeric_limits<int32_t>::max();
        for (size_t i = tail.size(); i-- > 0;) {
            const AnsiString c = CharacterAt(text.bytes, tail[i]);
            int p = pairs.LastMatching(c, pair);
            if (p == pair && tail[i] >= after)
                p = pairs.LastMatching(c, pair - 1);
            pairOf[i] = p;
            pair = std::max(p, 0);
            after = tail[i];
        }
        const int firstPair = pairOf.front();
        const int32_t firstOffset = tail.front();
        for (size_t i = 0; i < tail.size(); ++i) {
            const AnsiString c = CharacterAt(text.bytes, tail[i]);
            const bool before =
                (firstPair > 0 && pairs.LastMatching(c, firstPair - 1) >= 0) ||
                (firstPair >= 0 && tail[i] < firstOffset && pairs.Matches(c, firstPair));
            const int p = positionOf(tail[i]);
            if (before || p < 0)
                continue;
            const bool seen = std::any_of(later.begin(), later.end(),
                                          [p](const Later &l) { return l.position == p; });
            if (!seen)
                later.push_back({p, static_cast<int>(i)});
        }
        std::sort(later.begin(), later.end(),
                  [](const Later &a, const Later &b) { return a.position < b.position; });
    }

    // The walk's steps, one by one: each selects its mark and scrolls its caret into view,
    // the caret standing where the marks made so far put it. A character marked later
    // stands narrower by what bold adds to its width.
    QTextDocument *document = edit_->document();
    std::map<QString, qreal> widening;
    const auto wideningOf = [&](int position) {
        const QString c = document->characterAt(position);
        const auto known = widening.find(c);
        if (known != widening.end())
            return known->second;
        const qreal extra = WidthOf(c, bold) - WidthOf(c, regular);
        widening.emplace(c, extra);
        return extra;
    };
    QScrollBar *down = edit_->verticalScrollBar();
    QScrollBar *across = edit_->horizontalScrollBar();
    const int width = edit_->viewport()->width();
    int top = down->value();
    int left = across->value();
    for (size_t i = 0; i < tail.size(); ++i) {
        const int start = PositionOfByte(tail[i]);
        const int end =
            static_cast<size_t>(tail[i]) < text.positions.size() ? start + 1 : EndPosition();
        Caret caret = carets[i];
        const QTextBlock block = document->findBlock(end);
        const auto first =
            std::lower_bound(later.begin(), later.end(), block.position(),
                             [](const Later &l, int position) { return l.position < position; });
        for (auto l = first; l != later.end() && l->position < end; ++l)
            if (l->step >= static_cast<int>(i))
                caret.x -= wideningOf(l->position);
        const int x = static_cast<int>(caret.x);
        top = std::clamp(std::clamp(top, caret.lowestTop, caret.line), down->minimum(),
                         down->maximum());
        left = std::clamp(std::clamp(left, std::max(x + 1 - width, 0), std::max(x, 0)),
                          across->minimum(), across->maximum());
    }
    SetSelectionStart(tail.back());
    const int start = PositionOfByte(tail.back());
    QTextCursor cursor = edit_->textCursor();
    cursor.setPosition(start);
    cursor.setPosition(static_cast<size_t>(tail.back()) < text.positions.size() ? start + 1
                                                                                : EndPosition(),
                       QTextCursor::KeepAnchor);
    SetCursor(cursor);
    down->setValue(top);
    across->setValue(left);
}

qreal RichView::WidthOf(const QString &character, const QTextCharFormat &format) const
{
    QTextLayout layout(character, edit_->document()->defaultFont());
    layout.setFormats({{0, static_cast<int>(character.size()), format}});
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return line.cursorToX(static_cast<int>(character.size()));
}

namespace {

// A scroll bar's moves while the walk scrolls each mark's caret into view: each move clamps
// the bar's value into an interval, and clamps composed are a clamp again. Read from the
// last mark backwards, the composition so far is a clamp into [lo, hi]; a move into an
// interval wholly apart from that takes every value to one end of it, whatever came before.
class ClampRun
{
public:
    explicit ClampRun(int margin) : margin_(margin) {}
    // A move that clamps into [lo, hi], made before every move seen so far.
    void Before(int lo, int hi)
    {
        same_ = (seen_ && lo == lastLo_ && hi == lastHi_) ? same_ + 1 : 0;
        lastLo_ = lo;
        lastHi_ = hi;
        if (!seen_) {
            lo_ = lo;
            hi_ = hi;
            seen_ = true;
            return;
        }
        if (hi + margin_ < lo_ || lo - margin_ > hi_)
            settled_ = true;
        const int composedLo = std::clamp(lo, lo_, hi_);
        hi_ = std::clamp(hi, lo_, hi_);
        lo_ = composedLo;
    }
    bool Settled() const { return settled_; }
    // The last moves all clamped into one interval (marks along one line, for the axis
    // across it): more of them change nothing, from wherever the view stands.
    bool Steady() const { return same_ >= kSteadySteps; }

private:
    static constexpr int kSteadySteps = 256;
    int lastLo_ = 0;
    int lastHi_ = 0;
    int same_ = 0;
    int lo_ = 0;
    int hi_ = 0;
    int margin_;
    bool seen_ = false;
    bool settled_ = false;
};

} // namespace

std::vector<int32_t> RichView::TailToReplay(const std::vector<AnsiString> &words,
                                            std::vector<Caret> &carets)
{
    // Every mark of the walk moves the caret and scrolls it into view, so where the view
    // ends depends on the marks before the last one too. Each scroll clamps each bar's
    // value, so the marks are read backwards, composing their clamps, until the
    // composition takes every value to one place. The carets are read here with every mark
    // already bold, where the walk had the later ones regular still, so an interval only
    // counts as apart from the others by a margin wider than that difference. The marks
    // read back are bounded, and an axis along which the last marks all clamp into one
    // interval (one long line holding them, say) is taken as decided too.
    constexpr size_t kMostMarksReadBack = 4096;
    constexpr int kMargin = 64;
    const int width = edit_->viewport()->width();
    const int downMost = edit_->verticalScrollBar()->maximum();
    ClampRun acrossRun(kMargin);
    ClampRun downRun(2);
    std::vector<int32_t> tail; // from the last mark back
    int lastLine = -1;
    Caret caret;
    WalkMarksBackward(Current().bytes, words, [&](int32_t offset) {
        tail.push_back(offset);
        const int start = PositionOfByte(offset);
        const int end =
            static_cast<size_t>(offset) < Current().positions.size() ? start + 1 : EndPosition();
        const QTextBlock block = edit_->document()->findBlock(end);
        // Marks along one line share its vertical interval.
        if (block.blockNumber() != lastLine || LaidOut(block)->lineCount() != 1) {
            caret = CaretAt(end);
            lastLine = block.blockNumber();
        } else {
            const QTextLine line = block.layout()->lineAt(0);
            caret.x = line.cursorToX(end - block.position());
        }
        carets.push_back(caret);
        const int x = static_cast<int>(caret.x);
        acrossRun.Before(std::max(x + 1 - width, 0), std::max(x, 0));
        downRun.Before(std::min(caret.lowestTop, downMost), std::min(caret.line, downMost));
        const bool decided =
            (acrossRun.Settled() || acrossRun.Steady()) && (downRun.Settled() || downRun.Steady());
        return !decided && tail.size() < kMostMarksReadBack;
    });
    std::reverse(tail.begin(), tail.end());
    std::reverse(carets.begin(), carets.end());
    return tail;
}
