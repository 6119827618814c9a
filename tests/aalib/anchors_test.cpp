/*
 * Checks the anchor rules for reply numbers. CountAnchorsInLine counts runs of exactly two '>'
 * signs. InsertReplyNumber puts a field's text after that field's anchor, counting anchors across
 * every line of the view, and removes the field's earlier entry (fields.last) only where that
 * entry still follows the anchor. RefillAnchors and AllAnchorsFilled count the anchors of the AA
 * stored in the library, not the anchors in the view. The ReplyNumbers fixture keeps one view, one
 * set of fields and one notifier for a whole test, so the order of the Set calls is part of what
 * each test checks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aalib/replynumbers.h"
#include "platform/notices/notices.h"
#include "platform/text/codepage.h"
#include "support/fakefields.h"
#include "support/failureseams.h"
#include "support/recordingnotifier.h"
#include "support/tempdir.h"

namespace {

using Lines = std::vector<std::string>;
// Thirty-eight hyphens: the line that parts one AA from the next in the library file the second
// fixture writes.
const std::string SEP(38, '-');

struct AnchorCountCase
{
    const char *name;
    std::string line;
    int anchors;
};

TEST(AnchorRule, ExactlyTwoGreaterThanSignsMakeAnAnchor)
{
    // A run counts only when it is exactly two signs long. In ">> >>> >>" the outer runs count and
    // the three-sign run between them does not, giving 2. Whatever follows a run, digits included,
    // makes no difference.
    const std::vector<AnchorCountCase> cases = {
        {"bare anchor", ">>", 1},
        {"lone sign", ">", 0},
        {"three signs", ">>>", 0},
        {"four signs", ">>>>", 0},
        {"two anchors in a line", "a>>b>>c", 2},
        {"space separates runs", "> >>", 1},
        {"digits after the anchor do not matter", ">>12", 1},
        {"full-width signs are no anchor", "＞＞", 0},
        {"anchor at the line end", "abc>>", 1},
        {"runs of two around three", ">> >>> >>", 2},
        {"five signs", ">>>>>", 0},
        {"Shift-JIS text around an anchor", "\x82\xa0>>\x82\xa0", 1},
        {"empty line", "", 0},
    };
    for (const AnchorCountCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CountAnchorsInLine(c.line), c.anchors);
    }
}

class ReplyNumbers : public ::testing::Test
{
protected:
    // The text is stored first because InsertReplyNumber reads it from fields.texts. The call then
    // writes it into the view and records it in fields.last.
    void Set(int field, const std::string &text)
    {
        fields.texts[field] = text;
        InsertReplyNumber(field, view, fields, notifier);
    }

    VectorLineList view;
    FakeFields fields;
    RecordingNotifier notifier;
};

TEST_F(ReplyNumbers, InsertReplaceAndRemoveAfterTheAnchor)
{
    view = VectorLineList({"x>>y"});
    struct Step
    {
        std::string text;
        std::string line;
    };
    // Each step replaces the one before it. "12" goes in after the anchor. "3" then finds "12"
    // right after the anchor and takes its place. The empty text removes "3", and the line is back
    // to how it began.
    for (const Step &step : std::vector<Step>{{"12", "x>>12y"}, {"3", "x>>3y"}, {"", "x>>y"}}) {
        SCOPED_TRACE("field 1 set to '" + step.text + "'");
        Set(1, step.text);
        EXPECT_EQ(view.Get(0), step.line);
        EXPECT_EQ(fields.last[1], step.text);
    }
    EXPECT_TRUE(notifier.notices.empty());
}

TEST_F(ReplyNumbers, AnchorsAreNumberedAcrossLines)
{
    view = VectorLineList({"a>>b>>c", "no anchor", "d>>"});
    // Fields follow the anchors in reading order, so field 3 is the anchor on the third line even
    // though the second line has none. Filling field 3 first does not shift fields 1 and 2.
    Set(3, "30");
    Set(1, "10");
    Set(2, "20");
    EXPECT_EQ(view.Lines(), (Lines{"a>>10b>>20c", "no anchor", "d>>30"}));
}

TEST_F(ReplyNumbers, FieldBeyondTheAnchorsChangesNothing)
{
    view = VectorLineList({">>", ">>"});
    // With two anchors, field 3 has no place to go: the view is unchanged and its stale entry is
    // not overwritten.
    fields.last[3] = "earlier";
    Set(3, "7");
    EXPECT_EQ(view.Lines(), (Lines{">>", ">>"}));
    EXPECT_EQ(fields.last[3], "earlier");
}

TEST_F(ReplyNumbers, OldTextThatNoLongerFollowsIsNotDeleted)
{
    struct Case
    {
        const char *name;
        std::string line;
        std::string last;
        std::string result;
    };
    // An old entry is taken out only when it follows the anchor in full. ">>13z" does not start
    // with "12", so "9" goes in front of it, giving ">>913z". ">>1" has one byte after the anchor,
    // too few to hold "12", giving ">>91".
    const std::vector<Case> cases = {
        {"old text matches", ">>12z", "12", ">>9z"},
        {"old text differs", ">>13z", "12", ">>913z"},
        {"fewer bytes remain than the old text has", ">>1", "12", ">>91"},
        {"old text exactly at the end", ">>12", "12", ">>9"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        view = VectorLineList({c.line});
        fields.last[1] = c.last;
        Set(1, "9");
        EXPECT_EQ(view.Get(0), c.result);
    }
}

TEST_F(ReplyNumbers, NumberWithGreaterThanSignShiftsLaterFields)
{
    view = VectorLineList({"a>>b>>c"});
    // After ">" goes in, the first run reads ">>>" and is no anchor, so "b>>" becomes anchor 1.
    // The text after it, "c", is not the old entry ">", so nothing is removed.
    Set(1, ">");
    EXPECT_EQ(view.Get(0), "a>>>b>>c");
    // The first run now has three signs, so field 1 lands after the remaining anchor.
    Set(1, "5");
    EXPECT_EQ(view.Get(0), "a>>>b>>5c");
}

TEST_F(ReplyNumbers, NumberHoldingAnAnchorAddsOne)
{
    view = VectorLineList({"a>>b>>c"});
    Set(1, "x>>1");
    // The inserted "x>>1" holds an anchor of its own. It becomes anchor 2, so field 2, which has
    // no earlier entry, goes right after it and before the "1".
    Set(2, "7");
    EXPECT_EQ(view.Get(0), "a>>x>>71b>>c");
}

TEST_F(ReplyNumbers, FieldNumberComesFromTheLabel)
{
    view = VectorLineList({">>a>>b"});
    // Label "2" gives field 1 the number 2: its text goes after the second anchor and is recorded
    // under last[2].
    fields.labels[1] = "2";
    Set(1, "N");
    EXPECT_EQ(view.Get(0), ">>a>>Nb");
    EXPECT_EQ(fields.last[2], "N");
}

TEST_F(ReplyNumbers, LabelWithoutANumberIsReported)
{
    view = VectorLineList({">>"});
    // Each label is refused in the same way: empty, not a number, a number followed by a letter,
    // and 0 and 21, which lie outside fields 1 to 20. The view is unchanged and exactly one
    // kInsertFailed notice is recorded, in the code page form that AnsiFromUtf8 gives.
    for (const char *label : {"", "x", "1a", "0", "21"}) {
        SCOPED_TRACE(label);
        notifier.notices.clear();
        fields.labels[1] = label;
        Set(1, "5");
        EXPECT_EQ(view.Get(0), ">>");
        EXPECT_EQ(notifier.notices, Lines{AnsiFromUtf8(notices::kInsertFailed)});
    }
}

TEST_F(ReplyNumbers, NoFieldsMeansNothingIsTouched)
{
    // With no fields there is nothing to number, so this case, unlike a bad label, records no
    // notice.
    fields.count = 0;
    view = VectorLineList({">>"});
    Set(1, "5");
    EXPECT_EQ(view.Get(0), ">>");
    EXPECT_TRUE(notifier.notices.empty());
}

// A view whose write-back fails, as a widget that cannot take the line might.
class ReadOnlyView final : public LineList
{
public:
    // Always one line holding a bare anchor, so field 1 has a place and the failure can come only
    // from Replace.
    int Count() const override { return 1; }
    AnsiString Get(int) const override { return ">>"; }
    void Append(std::string_view) override {}
    void Replace(int, const AnsiString &) override { throw std::runtime_error("no"); }
};

TEST_F(ReplyNumbers, FailedWriteBackIsReported)
{
    ReadOnlyView readOnly;
    fields.texts[1] = "5";
    InsertReplyNumber(1, readOnly, fields, notifier);
    EXPECT_EQ(notifier.notices, Lines{AnsiFromUtf8(notices::kInsertFailed)});
    EXPECT_EQ(fields.last[1], "5") << "the entry was recorded before the failing write";
}

class AnchorsOfTheLibrary : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Four AAs with CR LF breaks. AA 0 has no anchor, AA 1 has three over two lines, AA 2 has
        // two, and AA 3 is one line of 25 anchors, each followed by a space.
        std::string line25;
        for (int i = 0; i < 25; ++i)
            line25 += ">> ";
        dir.Write("zubrik.txt", "none\r\n" + SEP + "\r\na>>b>>c\r\n>>\r\n" + SEP +
                                    "\r\n>>x\r\n>>y\r\n" + SEP + "\r\n" + line25 + "\r\n");
    }
    // Shows AA `index` afresh, as the window does on a page turn, then refills it.
    void Turn(int index)
    {
        // The view starts empty because LoadAA appends. Only the entries of fields the refill will
        // touch are cleared, to match a fresh view that holds none of the earlier numbers; fields
        // above the count keep their entries.
        view = VectorLineList();
        library.LoadAA(index, view);
        const int shown = std::min(library.CountAnchors(index), kMaxAnchorFields);
        for (int k = 1; k <= shown; ++k)
            fields.last[k].clear();
        RefillAnchors(index, library, view, fields, notifier);
    }

    TempDir dir;
    RecordingNotifier notifier;
    // Declared after dir and notifier, which it takes, because members are built in the order they
    // are declared.
    AALibrary library{dir.Dir(), notifier};
    VectorLineList view;
    FakeFields fields;
};

TEST_F(AnchorsOfTheLibrary, CountsTheStoredAANotTheView)
{
    EXPECT_EQ(library.CountAnchors(0), 0);
    EXPECT_EQ(library.CountAnchors(1), 3);
    EXPECT_EQ(library.CountAnchors(2), 2);
    EXPECT_EQ(library.CountAnchors(3), 25);
    EXPECT_EQ(library.CountAnchors(9), 0);
    fields.texts[1] = ">";
    // Field 1's ">" lands after the first anchor of AA 2 and turns that run into three signs, yet
    // CountAnchors still reads the stored AA.
    Turn(2);
    EXPECT_EQ(view.Get(0), ">>>x");
    EXPECT_EQ(library.CountAnchors(2), 2) << "numbers in the view never change the count";
}

TEST_F(AnchorsOfTheLibrary, NumbersFollowAcrossPageTurns)
{
    Turn(1);
    fields.texts[1] = "5";
    InsertReplyNumber(1, view, fields, notifier);
    fields.texts[3] = "123";
    InsertReplyNumber(3, view, fields, notifier);
    EXPECT_EQ(view.Lines(), (Lines{"a>>5b>>c", ">>123"}));

    // Field 2 gets text but no insertion while AA 1 is shown. Turning to AA 2 refills only fields
    // 1 and 2, since AA 2 has two anchors, so field 3 is not cleared. Turning back to AA 1 then
    // puts all three numbers in.
    fields.texts[2] = "6";
    Turn(2);
    EXPECT_EQ(view.Lines(), (Lines{">>5x", ">>6y"}));
    EXPECT_EQ(fields.last[3], "123") << "a hidden field keeps its entry";

    Turn(1);
    EXPECT_EQ(view.Lines(), (Lines{"a>>5b>>6c", ">>123"}));
}

TEST_F(AnchorsOfTheLibrary, RefillStopsAtTwentyFields)
{
    for (int k = 1; k <= kMaxAnchorFields; ++k)
        fields.texts[k] = std::to_string(k);
    // AA 3 has 25 anchors, but the refill stops at field 20, so anchors 21 to 25 stay bare, each
    // still followed by its space.
    Turn(3);
    std::string expected;
    for (int i = 1; i <= 25; ++i)
        expected += ">>" + (i <= 20 ? std::to_string(i) : std::string()) + " ";
    EXPECT_EQ(view.Get(0), expected);
}

TEST_F(AnchorsOfTheLibrary, AllAnchorsFilledLooksAtTheShownFieldsOnly)
{
    struct Case
    {
        const char *name;
        int index;
        std::vector<int> filled;
        bool result;
    };
    std::vector<int> twenty;
    for (int k = 1; k <= 20; ++k)
        twenty.push_back(k);
    // Only fields 1 up to the smaller of the anchor count and twenty are looked at. AA 2 with
    // fields 1 and 2 filled is true, and AA 3's 25 anchors need only twenty fields. No anchors, or
    // an index with no AA, leaves nothing to fill, which gives true.
    const std::vector<Case> cases = {
        {"AA without anchors", 0, {}, true},
        {"three anchors, field 2 empty", 1, {1, 3}, false},
        {"three anchors all filled", 1, {1, 2, 3}, true},
        {"fields above the count are not looked at", 2, {1, 2}, true},
        {"two anchors, only field 3 filled", 2, {3}, false},
        {"25 anchors with 20 fields filled", 3, twenty, true},
        {"25 anchors with field 20 empty", 3, std::vector<int>(twenty.begin(), twenty.end() - 1),
         false},
        {"index with no AA", 9, {}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fields = FakeFields();
        for (int k : c.filled) {
// g++ 12 at -O3 sees this assignment of a one-byte literal, inlined into std::string, as a
// memcpy of absurd size that may overlap itself: a known false positive of -Wrestrict.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
            fields.texts[k] = k == 2 ? " " : "1"; // a lone space counts as filled
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
        }
        EXPECT_EQ(AllAnchorsFilled(c.index, library, fields), c.result);
    }
}

TEST_F(AnchorsOfTheLibrary, AllAnchorsFilledWithoutFieldsIsTrue)
{
    fields.count = 0;
    EXPECT_TRUE(AllAnchorsFilled(1, library, fields));
}

TEST_F(AnchorsOfTheLibrary, UnreadableFileCountsNothingSilently)
{
    // Reads fail after 10 bytes. CountAnchors then gives 0 and, unlike CountAA, records no notice.
    ScopedReadFailure failure(10);
    EXPECT_EQ(library.CountAnchors(1), 0);
    EXPECT_TRUE(notifier.notices.empty());
}

} // namespace
