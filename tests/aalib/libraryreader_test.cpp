// The one reader of the definition file: what an action reads once and hands on, what
// adding to a library learns of it, and where the scan puts the separators.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "aalib/aalibrary.h"
#include "aalib/aascan.h"
#include "aalib/libraryreader.h"
#include "aalib/linesplitter.h"
#include "aalib/replynumbers.h"
#include "platform/text/codepage.h"
#include "platform/notices/notices.h"
#include "platform/seams/testseams.h"
#include "support/deflines.h"
#include "support/failureseams.h"
#include "support/fakefields.h"
#include "support/recordingnotifier.h"
#include "support/tempdir.h"

namespace {

// What appending needs, worked out literally: every line split, each compared with the
// separator.
LibraryForAppend LiteralAppend(std::string bytes)
{
    // The expected result of ReadLibraryForAppend, built line by line without any scanning
    // shortcut.
    LibraryForAppend e;
    e.status = ReadStatus::Ok;
    LineSplitter splitter;
    bool afterSeparator = false;
    const auto onLine = [&](std::string_view line) {
        // Set on every line, so after Finish it tells whether the very last line was a separator.
        e.lastIsSeparator = IsSeparator(line);
        if (e.lastIsSeparator) {
            ++e.separators;
            afterSeparator = true;
        } else if (afterSeparator) {
            ++e.count;
            afterSeparator = false;
        }
    };
    splitter.Feed(bytes, onLine);
    // Finish hands on a last line that has no break after it, so the file's final line is also
    // compared with the separator.
    splitter.Finish(onLine);
    // A stopped splitter has met a NUL, and the expected bytes are cut at the first one, since
    // nothing after it is text.
    if (splitter.Stopped())
        bytes.resize(bytes.find('\0'));
    // An empty library counts as ending with a break.
    e.endsWithBreak = bytes.empty() || bytes.back() == '\n' || bytes.back() == '\r';
    e.bytes = bytes;
    return e;
}

void ExpectSame(const LibraryForAppend &got, const LibraryForAppend &want)
{
    EXPECT_EQ(got.status, want.status);
    EXPECT_EQ(got.bytes, want.bytes);
    EXPECT_EQ(got.utf8, want.utf8);
    EXPECT_EQ(got.endsWithBreak, want.endsWithBreak);
    EXPECT_EQ(got.lastIsSeparator, want.lastIsSeparator);
    EXPECT_EQ(got.separators, want.separators);
    EXPECT_EQ(got.count, want.count);
}

struct AppendCase
{
    const char *name;
    std::string bytes;
    bool endsWithBreak;
    bool lastIsSeparator;
    long separators;
    long count;
};

TEST(ReadLibraryForAppend, KnowsTheEndAndTheCounts)
{
    const std::vector<AppendCase> cases = {
        {"empty", "", true, false, 0, 0},
        {"one AA without a break", "A", false, false, 0, 0},
        {"two AAs", "A\r\n" + SEP + "\r\nB\r\n", true, false, 1, 1},
        {"ends on a separator", "A\r\n" + SEP + "\r\n", true, true, 1, 0},
        {"ends on a separator without a break", "A\r\n" + SEP, false, true, 1, 0},
        {"an empty line after the last separator", "A\r\n" + SEP + "\r\n\r\n", true, false, 1, 1},
        {"doubled separators", "A\n" + SEP + "\n" + SEP + "\nB\n", true, false, 2, 1},
        {"a separator then a lone CR", "A\r" + SEP + "\r", true, true, 1, 0},
        {"a separator with a hyphen more", "A\r\n" + SEP + "-\r\n", true, false, 0, 0},
        {"a NUL ends the text", "A\r\n" + SEP + "\r\nB" + std::string(1, '\0') + SEP + "\r\nC",
         false, false, 1, 1},
        {"a NUL right after a separator's break",
         std::string("A\r\n") + SEP + "\r\n" + std::string(1, '\0') + "B", true, true, 1, 0},
    };
    for (const AppendCase &c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.Write("zubrik.txt", c.bytes);
        const LibraryForAppend got = ReadLibraryForAppend(dir.File("zubrik.txt"));
        // Checked twice, against the literal result and against the written numbers, so a mistake
        // in LiteralAppend alone would also show.
        ExpectSame(got, LiteralAppend(c.bytes));
        EXPECT_EQ(got.endsWithBreak, c.endsWithBreak);
        EXPECT_EQ(got.lastIsSeparator, c.lastIsSeparator);
        EXPECT_EQ(got.separators, c.separators);
        EXPECT_EQ(got.count, c.count);
    }
}

// The file is read in chunks of 256 KiB: separators and CR LF pairs cut by a chunk's end.
TEST(ReadLibraryForAppend, AgreesWithTheLinesAcrossTheFileReadersChunks)
{
    const std::size_t chunk = 256 * 1024;
    std::mt19937 rng(38);
    const std::vector<std::string> tails = {"\r\n", "\r", "\n", ""};
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // A separator ends or lies at the first chunk's end, its break maybe cut there.
        const std::size_t at = chunk - SEP.size() - 2 + rng() % 6;
        // at - 1 filler bytes and a LF put the separator line at offset `at`, on a line of its
        // own.
        std::string bytes(at - 1, 'x');
        bytes += '\n';
        bytes += SEP + tails[rng() % tails.size()];
        if (rng() % 2)
            bytes += "B\r\n" + SEP + tails[rng() % tails.size()];
        TempDir dir;
        dir.Write("zubrik.txt", bytes);
        ExpectSame(ReadLibraryForAppend(dir.File("zubrik.txt")), LiteralAppend(bytes));
    }
}

TEST(ReadLibraryForAppend, Utf8LibraryArrivesInTheCodePage)
{
    TempDir dir;
    // The same library as in the file written below, in the code page and without the mark, which
    // is what the reader must hand on.
    const std::string cp932 = "A\x82\xa0\r\n" + SEP + "\r\nB\r\n";
    dir.Write("zubrik.txt", "\xEF\xBB\xBF"
                            "A\xE3\x81\x82\r\n" +
                                SEP + "\r\nB\r\n");
    LibraryForAppend want = LiteralAppend(cp932);
    // Only the utf8 flag tells that the file was converted.
    want.utf8 = true;
    ExpectSame(ReadLibraryForAppend(dir.File("zubrik.txt")), want);
}

TEST(ReadLibraryForAppend, MissingAndUnreadableFilesSaySo)
{
    TempDir dir;
    // No file written yet, so the status is Missing rather than Failed.
    EXPECT_EQ(ReadLibraryForAppend(dir.File("zubrik.txt")).status, ReadStatus::Missing);
    dir.Write("zubrik.txt", "A\r\n" + SEP + "\r\nB\r\n");
    ScopedReadFailure failure(4);
    const LibraryForAppend got = ReadLibraryForAppend(dir.File("zubrik.txt"));
    EXPECT_EQ(got.status, ReadStatus::Failed);
    // A failed read must not hand on any partial bytes.
    EXPECT_TRUE(got.bytes.empty()) << "nothing of a broken read is handed on";
}

// Where every separator line lies, with its break, found literally.
std::vector<AAScan::SeparatorSpan> LiteralSpans(std::string_view bytes)
{
    std::vector<AAScan::SeparatorSpan> spans;
    const char *const base = bytes.data();
    const char *p = base;
    const char *end = base + bytes.size();
    while (p < end) {
        const char *brk = FindLineBreak(p, end);
        // A NUL as the found break ends the text there, so nothing after it is scanned.
        if (brk < end && *brk == '\0')
            end = brk;
        const char *next = brk;
        if (next < end) {
            ++next;
            // A CR followed by LF is one break; a lone CR or LF is one byte.
            if (*brk == '\r' && next < end && *next == '\n')
                ++next;
        }
        if (IsSeparator(std::string_view(p, static_cast<std::size_t>(brk - p))))
            spans.push_back({p - base, next - base});
        p = next;
    }
    return spans;
}

TEST(SeparatorScan, RecordsWhereEverySeparatorLiesForAnyChunks)
{
    const std::vector<std::pair<const char *, std::string>> files = {
        {"CR LF", "A\r\n" + SEP + "\r\nB\r\n" + SEP + "\r\n" + SEP + "\r\nC"},
        {"lone CR and LF", SEP + "\r" + SEP + "\n\n" + SEP},
        {"a hyphen too many", "-" + SEP + "\r\n" + SEP + "-\n" + SEP + "\r\n"},
        {"a NUL", "A\n" + SEP + "\r\n" + std::string(1, '\0') + SEP + "\n"},
    };
    for (const auto &[name, bytes] : files) {
        const std::vector<AAScan::SeparatorSpan> want = LiteralSpans(bytes);
        // Every chunk size from 1 byte to the whole file, so that every possible cut point is met.
        for (std::size_t size = 1; size <= bytes.size(); ++size) {
            SCOPED_TRACE(std::string(name) + ", chunks of " + std::to_string(size));
            AAScan scan;
            // Asked for before any Feed, so the spans of every separator are kept.
            scan.RecordSeparators();
            for (std::size_t at = 0; at < bytes.size(); at += size)
                scan.Feed(std::string_view(bytes).substr(at, size));
            scan.Finish();
            ASSERT_EQ(scan.Separators().size(), want.size());
            // SeparatorLines must agree with the number of recorded spans.
            EXPECT_EQ(scan.SeparatorLines(), static_cast<long long>(want.size()));
            for (std::size_t k = 0; k < want.size(); ++k) {
                EXPECT_EQ(scan.Separators()[k].start, want[k].start) << "separator " << k;
                EXPECT_EQ(scan.Separators()[k].end, want[k].end) << "separator " << k;
            }
        }
    }
}

// AA 0 has two anchors, AA 1 one.
const std::string kTwoAAs = "a>>b\r\n>>c\r\n" + SEP + "\r\nx>>y\r\n";

struct ActionCase
{
    const char *name;
    std::function<void(AALibrary &, FakeFields &, RecordingNotifier &)> action;
};

TEST(ActionReads, EachActionReadsTheFileOnce)
{
    const std::vector<ActionCase> cases = {
        {"a page turn: its reading shown, its anchors counted and refilled",
         [](AALibrary &library, FakeFields &fields, RecordingNotifier &notifier) {
             const AAReading reading = library.Read(0);
             VectorLineList view;
             // The one reading taken first is handed to every later call, which is how the whole
             // action stays at one read.
             EXPECT_EQ(library.CountAA(reading), 1);
             EXPECT_TRUE(library.LoadAA(reading, view));
             EXPECT_EQ(library.CountAnchors(reading), 2);
             // The first anchor's field; the second stays empty, so the fill below only changes
             // "a>>b".
             fields.texts[1] = "12";
             RefillAnchors(reading, library, view, fields, notifier);
             EXPECT_EQ(view.Lines(), (Lines{"a>>12b", ">>c"}));
             // False because the second anchor's field is empty.
             EXPECT_FALSE(AllAnchorsFilled(reading, library, fields));
         }},
        {"the count", [](AALibrary &library, FakeFields &,
                         RecordingNotifier &) { EXPECT_EQ(library.CountAA(), 1); }},
        {"one AA's lines",
         [](AALibrary &library, FakeFields &, RecordingNotifier &) {
             VectorLineList view;
             EXPECT_TRUE(library.LoadAA(1, view));
             EXPECT_EQ(view.Lines(), (Lines{"x>>y"}));
         }},
        {"one AA's anchors", [](AALibrary &library, FakeFields &,
                                RecordingNotifier &) { EXPECT_EQ(library.CountAnchors(0), 2); }},
        {"the copy's question",
         [](AALibrary &library, FakeFields &fields, RecordingNotifier &) {
             fields.texts[1] = "1";
             // AA 1 has a single anchor, so filling field 1 fills all of them.
             EXPECT_TRUE(AllAnchorsFilled(1, library, fields));
         }},
        {"the refill of an AA by its number",
         [](AALibrary &library, FakeFields &fields, RecordingNotifier &notifier) {
             VectorLineList view;
             view.Append("x>>y");
             fields.texts[1] = "5";
             RefillAnchors(1, library, view, fields, notifier);
             EXPECT_EQ(view.Lines(), (Lines{"x>>5y"}));
         }},
    };
    for (const ActionCase &c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.Write("zubrik.txt", kTwoAAs);
        RecordingNotifier notifier;
        AALibrary library(dir.Dir(), notifier);
        FakeFields fields;
        // Counting starts only after the library is made, so just the action's own reads are
        // counted.
        testseams::CountReadsOf("zubrik.txt");
        c.action(library, fields, notifier);
        EXPECT_EQ(testseams::CountedReads(), 1);
        // Counting is turned off before the next row, so rows do not add to each other.
        testseams::CountReadsOf(std::nullopt);
        // None of the actions may raise a notice on a library that reads well.
        EXPECT_TRUE(notifier.notices.empty());
    }
}

// A reader that hands out what a test gives it, counting the reads.
class GivenReader final : public LibraryReader
{
public:
    // reads is held by reference, so the test sees every Read and must keep the counter alive as
    // long as the reader.
    explicit GivenReader(AAReading reading, int &reads)
        : reading_(std::move(reading)), reads_(reads)
    {
    }
    // The index is ignored: the same reading is returned for any AA.
    AAReading Read(long long) override
    {
        ++reads_;
        return reading_;
    }

private:
    AAReading reading_;
    int &reads_;
};

struct ReadingCase
{
    const char *name;
    AAReading reading;
    int count;
    bool loaded;
    Lines lines;
    int anchors;
    std::vector<std::string> notices;
};

TEST(ActionReads, TheLibraryAnswersFromWhatItsReaderGives)
{
    // The notifier's record is compared with the notice text in its converted form.
    const std::string failed = AnsiFromUtf8(notices::kCountAAFailed);
    const std::vector<ReadingCase> cases = {
        {"read", {ReadStatus::Ok, 7, "a>>b\r\n>>"}, 7, true, {"a>>b", ">>"}, 2, {}},
        {"missing", {ReadStatus::Missing, 0, {}}, -1, true, {}, 0, {}},
        {"failed", {ReadStatus::Failed, 0, {}}, -1, false, {}, 0, {failed}},
    };
    for (const ReadingCase &c : cases) {
        SCOPED_TRACE(c.name);
        RecordingNotifier notifier;
        int reads = 0;
        AALibrary library("zubrik.txt", std::make_unique<GivenReader>(c.reading, reads), notifier);
        EXPECT_EQ(library.CountAA(), c.count);
        VectorLineList lines;
        EXPECT_EQ(library.LoadAA(3, lines), c.loaded);
        EXPECT_EQ(lines.Lines(), c.lines);
        EXPECT_EQ(library.CountAnchors(3), c.anchors);
        // Three calls by index (count, load and anchors) made three reads.
        EXPECT_EQ(reads, 3) << "each call by index reads for itself";
        EXPECT_EQ(notifier.notices, c.notices);

        // The same answers from one reading handed to each call.
        RecordingNotifier handed;
        // Shares the same counter, which stands at 3 from the first library.
        AALibrary same("zubrik.txt", std::make_unique<GivenReader>(c.reading, reads), handed);
        const AAReading reading = same.Read(3);
        VectorLineList sameLines;
        EXPECT_EQ(same.CountAA(reading), c.count);
        EXPECT_EQ(same.LoadAA(reading, sameLines), c.loaded);
        EXPECT_EQ(sameLines.Lines(), c.lines);
        EXPECT_EQ(same.CountAnchors(reading), c.anchors);
        // One Read on top of the earlier three, with the three calls below it adding none.
        EXPECT_EQ(reads, 4) << "one reading served all three";
        EXPECT_EQ(handed.notices, c.notices);
    }
}

} // namespace
