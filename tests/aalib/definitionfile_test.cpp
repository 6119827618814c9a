/*
 * Checks how AALibrary reads its definition file. Lines split at CR LF, LF or CR, a line of
 * exactly 38 hyphens parts one AA from the next, and nothing after the first NUL is read. CountAA
 * gives the number of separators that are followed by a line which is not a separator, and -1 when
 * the file is missing or cannot be read. LoadAA appends the lines of AA k to a LineList and tells
 * a missing file apart from a failed read or append. A UTF-8 file reads as its code page 932 twin,
 * and ReadFileLines splits any file the same way.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "aalib/aalibrary.h"
#include "platform/notices/notices.h"
#include "platform/text/codepage.h"
#include "support/deflines.h"
#include "support/failureseams.h"
#include "support/filekinds.h"
#include "support/recordingnotifier.h"
#include "support/tempdir.h"
#include "support/unixsocket.h"

namespace {

class DefinitionFile : public ::testing::Test
{
protected:
    // Overwrites the file, so each case in a loop starts from its own bytes. The library rereads
    // the file at every call.
    void Write(const std::string &bytes) { dir.Write("zubrik.txt", bytes); }
    // Expects LoadAA to succeed, then returns what it appended to an empty list.
    Lines Load(int index)
    {
        VectorLineList lines;
        EXPECT_TRUE(library.LoadAA(index, lines));
        return lines.Lines();
    }
    // The count-failure notice in the code page form in which notices are compared.
    std::string CountAAFailed() const { return AnsiFromUtf8(notices::kCountAAFailed); }

    TempDir dir;
    RecordingNotifier notifier;
    // Declared after dir and notifier, which it takes, because members are built in the order they
    // are declared.
    AALibrary library{dir.Dir(), notifier};
};

struct CountCase
{
    const char *name;
    std::string bytes;
    int count;
};

TEST_F(DefinitionFile, CountsSeparatorsFollowedByAnAALine)
{
    // A separator counts only when the line after it is not itself a separator. In {SEP, SEP, "X"}
    // only the second counts, giving 1. A separator with no line after it counts nothing. Three
    // AAs give 2, so the count is of separators, not of AAs. Only the 38 hyphens alone make a
    // separator.
    const std::vector<CountCase> cases = {
        {"three AAs", CrLf({"A", SEP, "B", SEP, "C"}), 2},
        {"separator first", CrLf({SEP, "A", SEP, "B"}), 2},
        {"doubled separator counts once", CrLf({SEP, SEP, "X"}), 1},
        {"separator on the last line adds nothing", CrLf({"A", SEP}), 0},
        {"no separator", CrLf({"A", "B"}), 0},
        {"empty file", "", 0},
        {"only separators", CrLf({SEP, SEP, SEP}), 0},
        {"an empty line after a separator is an AA line", CrLf({SEP, ""}), 1},
        {"37 hyphens are no separator", CrLf({"A", std::string(37, '-'), "B"}), 0},
        {"39 hyphens are no separator", CrLf({"A", std::string(39, '-'), "B"}), 0},
        {"trailing space makes an ordinary line", CrLf({"A", SEP + " ", "B"}), 0},
        {"leading tab makes an ordinary line", CrLf({"A", "\t" + SEP, "B"}), 0},
        {"LF breaks count alike", "A\n" + SEP + "\nB\n" + SEP + "\nC", 2},
        {"CR breaks count alike", "A\r" + SEP + "\rB", 1},
        {"NUL hides the rest", "A\r\n" + SEP + "\r\nB" + std::string(1, '\0') + SEP + "\r\nC", 1},
        {"separator with no break at the end of the file", "A\r\n" + SEP, 0},
    };
    for (const CountCase &c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.bytes);
        EXPECT_EQ(library.CountAA(), c.count);
    }
    EXPECT_TRUE(notifier.notices.empty());
}

struct LoadCase
{
    const char *name;
    std::string bytes;
    int index;
    Lines lines;
};

TEST_F(DefinitionFile, LoadsTheLinesOfOneAA)
{
    const std::string threeAAs = CrLf({"A", SEP, "B1", "B2", SEP, "C"});
    // AA k is the lines after the k-th separator, with every separator counted, doubled ones too.
    // In {SEP, SEP, "X"}, AAs 0 and 1 are empty and AA 2 is "X". An index below 0 or past the last
    // separator loads nothing, yet still succeeds. In "A\r\n\nB" the CR LF and the LF are two
    // breaks, so an empty line stays.
    const std::vector<LoadCase> cases = {
        {"first AA", threeAAs, 0, {"A"}},
        {"middle AA keeps its order", threeAAs, 1, {"B1", "B2"}},
        {"last AA", threeAAs, 2, {"C"}},
        {"index past the separators", threeAAs, 3, {}},
        {"negative index", threeAAs, -1, {}},
        {"empty AA 0 before a leading separator", CrLf({SEP, "A", SEP, "B"}), 0, {}},
        {"AA after a doubled separator", CrLf({SEP, SEP, "X"}), 2, {"X"}},
        {"empty AA between doubled separators", CrLf({SEP, SEP, "X"}), 1, {}},
        {"no separator: AA 0 is the whole file", CrLf({"A", "", "B"}), 0, {"A", "", "B"}},
        {"no separator: AA 1 is empty", CrLf({"A", "B"}), 1, {}},
        {"38 hyphens and a space belong to the AA", CrLf({"A", SEP + " "}), 0, {"A", SEP + " "}},
        {"empty lines inside an AA stay", "A\r\n\nB\r\n" + SEP + "\r\nC", 0, {"A", "", "B"}},
        {"empty file", "", 0, {}},
    };
    for (const LoadCase &c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.bytes);
        EXPECT_EQ(Load(c.index), c.lines);
    }
}

TEST_F(DefinitionFile, KeepsEveryByteOfALine)
{
    std::string garbage;
    // Every byte value except NUL, which ends the text, and CR and LF, which end a line.
    for (int b = 1; b < 256; ++b) {
        if (b != '\r' && b != '\n')
            garbage += static_cast<char>(b);
    }
    // No byte is dropped or joined: a lead byte at a line's end stays alone, and a CR after a lead
    // byte still breaks the line. Bytes 1 to 255 in a row are not valid UTF-8 and come back
    // unchanged. A leading UTF-8 mark is dropped, but a mark later in a valid UTF-8 file becomes
    // "&#xFEFF;".
    const std::vector<LoadCase> cases = {
        {"lone lead byte at the end of a line",
         "\x82\r\n\x82\xa0\x82",
         0,
         {"\x82", "\x82\xa0\x82"}},
        {"bytes that are no code page 932", "\x80\xa0\xfd\xfe\xff", 0, {"\x80\xa0\xfd\xfe\xff"}},
        {"trail byte that looks like a break stays a break", "\x82\r\x82\n", 0, {"\x82", "\x82"}},
        {"binary garbage", garbage, 0, {garbage}},
        {"UTF-8 byte-order mark is no part of the first line",
         "\xef\xbb\xbf"
         "A",
         0,
         {"A"}},
        {"a mark later in a UTF-8 line is a character the code page lacks",
         "A\xef\xbb\xbf",
         0,
         {"A&#xFEFF;"}},
    };
    for (const LoadCase &c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.bytes);
        EXPECT_EQ(Load(c.index), c.lines);
    }
}

TEST_F(DefinitionFile, ReadsATenMegabyteLine)
{
    // Ten megabytes of one lead byte closed by a trail byte, read as one whole line; the separator
    // after it still counts.
    std::string longLine(10 * 1024 * 1024, '\x82');
    longLine += "\xa0";
    Write(CrLf({longLine, SEP, "B"}));
    EXPECT_EQ(library.CountAA(), 1);
    EXPECT_EQ(Load(0), Lines{longLine});
}

TEST_F(DefinitionFile, LoadAAAppendsWithoutClearing)
{
    Write(CrLf({"A", SEP, "B"}));
    VectorLineList lines({"kept"});
    EXPECT_TRUE(library.LoadAA(1, lines));
    EXPECT_EQ(lines.Lines(), (Lines{"kept", "B"}));
}

TEST_F(DefinitionFile, EditsTakeEffectAtTheNextCall)
{
    Write(CrLf({"A", SEP, "B"}));
    EXPECT_EQ(library.CountAA(), 1);
    // The second write is seen at once, so no count or AA is kept from the earlier read.
    Write(CrLf({"A", SEP, "B2", SEP, "C"}));
    EXPECT_EQ(library.CountAA(), 2);
    EXPECT_EQ(Load(1), Lines{"B2"});
}

TEST_F(DefinitionFile, MissingFileIsNoAAWithoutNotice)
{
    // A missing file is no error: CountAA gives -1, LoadAA succeeds with nothing, and no notice is
    // recorded.
    EXPECT_EQ(library.CountAA(), -1);
    VectorLineList lines;
    EXPECT_TRUE(library.LoadAA(0, lines));
    EXPECT_EQ(lines.Count(), 0);
    EXPECT_TRUE(notifier.notices.empty());
}

TEST_F(DefinitionFile, DirectoryNamedLikeTheFileIsNoFile)
{
    std::filesystem::create_directory(dir.File("zubrik.txt"));
    EXPECT_EQ(library.CountAA(), -1);
    VectorLineList lines;
    EXPECT_TRUE(library.LoadAA(0, lines));
    EXPECT_TRUE(notifier.notices.empty());
}

TEST_F(DefinitionFile, FileThatCannotBeOpenedIsReported)
{
    // A socket bound at the path exists but cannot be read as a file. CountAA reports it once, and
    // LoadAA fails without touching the list.
    BoundSocket socket(dir.File("zubrik.txt"));
    EXPECT_EQ(library.CountAA(), -1);
    EXPECT_EQ(notifier.notices, Lines{CountAAFailed()});

    VectorLineList lines({"kept"});
    EXPECT_FALSE(library.LoadAA(0, lines));
    EXPECT_EQ(lines.Lines(), Lines{"kept"});
    EXPECT_EQ(notifier.notices.size(), 1u) << "LoadAA reports nothing itself";
}

TEST_F(DefinitionFile, ReadFailingPartWayIsReportedAndAppendsNothing)
{
    Write(CrLf({"A", SEP, "B", SEP, "C"}));
    // Failing at the first byte, in the first line or after a whole line all give -1 with one
    // notice. LoadAA then appends nothing, not even the "A" that was complete before the failure.
    for (size_t failAfter : {size_t{0}, size_t{1}, size_t{5}}) {
        SCOPED_TRACE("read fails after " + std::to_string(failAfter) + " bytes");
        notifier.notices.clear();
        ScopedReadFailure failure(failAfter);
        EXPECT_EQ(library.CountAA(), -1);
        EXPECT_EQ(notifier.notices, Lines{CountAAFailed()});
        VectorLineList lines;
        EXPECT_FALSE(library.LoadAA(0, lines));
        EXPECT_EQ(lines.Count(), 0);
    }
}

// A view whose append fails on the second line, as a full widget might.
class FailingAppendList final : public LineList
{
public:
    int Count() const override { return static_cast<int>(lines.size()); }
    AnsiString Get(int index) const override { return lines.at(static_cast<size_t>(index)); }
    // Throws on the second line whatever it holds; the first line goes in.
    void Append(std::string_view line) override
    {
        if (lines.size() == 1)
            throw std::bad_alloc();
        lines.emplace_back(line);
    }
    void Replace(int, const AnsiString &) override {}
    Lines lines;
};

// A UTF-8 library splits into the same AAs as its code page 932 twin, with the same bytes.
TEST_F(DefinitionFile, Utf8LibraryReadsAsItsCodePageTwin)
{
    const Lines utf8 = {"ぴけら>>", SEP, "(´･ω･`)>>", "　＿＿", SEP, SEP, "〜 \U0001F600", SEP};
    const Lines cp932 = {AnsiFromUtf8("ぴけら>>"), SEP, AnsiFromUtf8("(´･ω･`)>>"),
                         AnsiFromUtf8("　＿＿"),   SEP, SEP,
                         "\x81\x60 &#x1F600;",     SEP};
    // Built by hand, with the mark first and a CR after every line.
    std::string crOnly = "\xEF\xBB\xBF";
    for (const std::string &line : utf8)
        crOnly += line + "\r";
    const std::vector<std::pair<const char *, std::string>> files = {
        {"CR LF with a mark", "\xEF\xBB\xBF" + CrLf(utf8)},
        {"CR LF", CrLf(utf8)},
        {"CR with a mark", crOnly},
    };
    for (const auto &[name, file] : files) {
        SCOPED_TRACE(name);
        Write(file);
        EXPECT_EQ(library.CountAA(), 2);
        EXPECT_EQ(Load(0), Lines{cp932[0]});
        EXPECT_EQ(Load(1), (Lines{cp932[2], cp932[3]}));
        EXPECT_EQ(Load(2), Lines{});
        EXPECT_EQ(Load(3), Lines{cp932[6]});
        EXPECT_EQ(library.CountAnchors(1), 1);
    }
    EXPECT_TRUE(notifier.notices.empty());
}

TEST_F(DefinitionFile, FailedAppendIsFalseAndKeepsEarlierLines)
{
    // There is no separator, so all three lines belong to AA 0, and the failing append stops the
    // load at the second line.
    Write(CrLf({"A1", "A2", "A3"}));
    FailingAppendList lines;
    EXPECT_FALSE(library.LoadAA(0, lines));
    EXPECT_EQ(lines.lines, Lines{"A1"});
    EXPECT_TRUE(notifier.notices.empty());
}

// Only a regular file is read: anything else cannot hang, flood or block the start. A
// directory is no file at all; everything else is a file that cannot be read.
TEST_F(DefinitionFile, WhatIsNoRegularFileIsNeverRead)
{
    // A directory counts as missing: CountAA is -1 without a notice and LoadAA succeeds empty. Any
    // other kind is a failed read, reported once, with LoadAA false. In both cases nothing is
    // appended, no anchors are counted, and ReadFileLines gives the matching status.
    for (const FileKind kind : NonRegularKinds()) {
        SCOPED_TRACE(KindName(kind));
        notifier.notices.clear();
        PlacedFile placed(kind, dir.File("zubrik.txt"));
        const bool missing = kind == FileKind::Directory;
        EXPECT_EQ(library.CountAA(), -1);
        EXPECT_EQ(notifier.notices, missing ? Lines{} : Lines{CountAAFailed()});
        VectorLineList lines;
        EXPECT_EQ(library.LoadAA(0, lines), missing);
        EXPECT_EQ(lines.Count(), 0);
        EXPECT_EQ(library.CountAnchors(0), 0);

        VectorLineList words;
        EXPECT_EQ(ReadFileLines(dir.File("zubrik.txt"), words),
                  missing ? ReadStatus::Missing : ReadStatus::Failed);
    }
}

TEST_F(DefinitionFile, ReadsNothingAfterTheFirstNul)
{
    // Whatever follows the NUL is never read: a read past the first chunk would fail here.
    Write("A\r\n" + SEP + "\r\nB" + std::string(1, '\0') + SEP + "\r\nC" +
          std::string(3 << 20, 'x'));
    ScopedReadFailure failure(300 * 1024);
    EXPECT_EQ(library.CountAA(), 1);
    EXPECT_EQ(Load(1), Lines{"B"});
    EXPECT_TRUE(notifier.notices.empty());

    VectorLineList words;
    // ReadFileLines stops at the same NUL and gives the three lines before it.
    EXPECT_EQ(ReadFileLines(dir.File("zubrik.txt"), words), ReadStatus::Ok);
    EXPECT_EQ(words.Lines(), (Lines{"A", SEP, "B"}));
}

TEST(SearchWordLines, SplitAsTheDefinitionFileIs)
{
    TempDir dir;
    const std::string pikera = AnsiFromUtf8("ぴけら");
    // The list already holds one word and keeps it first, since ReadFileLines appends. CR LF, CR
    // and LF each end a line, the empty line stays, and the spaces around " def " are kept.
    dir.Write("search.txt", "abc\r\n\r\n def \r" + pikera + "\n");
    VectorLineList lines({pikera});
    EXPECT_EQ(ReadFileLines(dir.File("search.txt"), lines), ReadStatus::Ok);
    EXPECT_EQ(lines.Lines(), (Lines{pikera, "abc", "", " def ", pikera}));
    EXPECT_EQ(ReadFileLines(dir.File("missing.txt"), lines), ReadStatus::Missing);
    {
        // A failure after 3 bytes gives Failed and leaves the list empty.
        ScopedReadFailure failure(3);
        VectorLineList none;
        EXPECT_EQ(ReadFileLines(dir.File("search.txt"), none), ReadStatus::Failed);
        EXPECT_EQ(none.Count(), 0) << "lines arrive only after the whole file was read";
    }
}

// A UTF-8 word list reads as the same words in code page 932, its mark not in the first.
TEST(SearchWordLines, Utf8FileGivesCodePageWords)
{
    TempDir dir;
    struct Row
    {
        const char *name;
        std::string file;
    };
    // Each form gives the same five lines. A trailing break adds no empty line, the mark is
    // dropped, and the emoji, which has no code page 932 form, becomes "&#x1F600;".
    const std::vector<Row> rows = {
        {"with a byte-order mark", "\xEF\xBB\xBF"
                                   "ぴけら\r\n ｱ \r\n\r\n〜\r\n\U0001F600"},
        {"without a mark, LF", "ぴけら\n ｱ \n\n〜\n\U0001F600\n"},
        {"without a mark, CR", "ぴけら\r ｱ \r\r〜\r\U0001F600\r"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        dir.Write("search.txt", row.file);
        VectorLineList lines;
        EXPECT_EQ(ReadFileLines(dir.File("search.txt"), lines), ReadStatus::Ok);
        EXPECT_EQ(lines.Lines(),
                  (Lines{"\x82\xd2\x82\xaf\x82\xe7", " \xb1 ", "", "\x81\x60", "&#x1F600;"}));
    }
}

} // namespace
