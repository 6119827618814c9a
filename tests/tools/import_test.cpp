/*
 * Tests the import command from end to end by calling RunImport through the Import helper, with
 * temporary input and output folders. Each test checks the exit status, the printed summary and
 * warnings, the exact bytes written, and what AALibrary reads back. Table-driven cases cover the
 * mlt, ast and txt input formats, folder walks with links, unreadable inputs, existing outputs
 * under --force and --append, dry runs and the progress bar. One last test runs the built binary
 * through the shell. ReadBack is the shared check that every written AA lies within the range the
 * program pages through.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "aalib/aalibrary.h"
#include "support/failureseams.h"
#include "support/recordingnotifier.h"
#include "support/tempdir.h"
#include "support/unixsocket.h"
#include "importrun.h"

namespace {

using Lines = std::vector<std::string>;
using AAs = std::vector<Lines>;
// The separator line the output puts between AAs. When the same 38 hyphens appear inside an input
// AA, the rows below expect them to come back with FW appended, so they are not taken as a
// separator.
const std::string SEP(38, '-');
const std::string FW = "\x81\x40"; // full-width space in code page 932
const std::string A = "\x82\xa0";  // あ
const std::string I = "\x82\xa2";  // い

// Reads a library back the way the program does, up to the last AA it pages to, and
// checks on the way that nothing lies beyond that range.
AAs ReadBack(const TempDir &dir)
{
    // Only the library's reading is used here; the notifier just records anything it reports.
    RecordingNotifier notifier;
    AALibrary library(dir.Dir(), notifier);
    const int count = library.CountAA();
    EXPECT_GE(count, 0);
    AAs aas;
    // Indices 0 to count are the AAs the program pages to, and index count+1 must load empty. For
    // example, count 2 loads AAs 0, 1 and 2, then checks that AA 3 is empty and stops.
    for (int i = 0; i <= count + 1; ++i) {
        VectorLineList lines;
        // LoadAA is expected to succeed even past the end; only the line count tells an AA from
        // nothing.
        EXPECT_TRUE(library.LoadAA(i, lines));
        if (i == count + 1) {
            EXPECT_EQ(lines.Count(), 0) << "an AA beyond the range the program pages through";
            break;
        }
        aas.push_back(lines.Lines());
    }
    // A library of one AA has the count 0; its one AA is still AA 0.
    if (count == 0 && aas.size() == 1 && aas[0].empty())
        aas.clear();
    // The result holds every pageable AA in order, or is empty for a library with no AA.
    return aas;
}

// One format case: the file name's extension picks the format, and aas is what ReadBack must
// return before the END AA added by the test. references and warnings are the counts the summary
// must show, and titles adds --titles.
struct FormatRow
{
    const char *name;
    const char *file;
    // A std::string rather than a char pointer, so a row can hold a NUL byte.
    std::string bytes;
    AAs aas;
    std::size_t references = 0;
    std::size_t warnings = 0;
    bool titles = false;
};

// Worked rows: in "mlt empty AAs dropped", the first three AAs hold only blank, space or
// full-width-space lines and vanish. The last AA keeps its leading empty line, while its trailing
// tab, blank and full-width lines are trimmed, leaving {"", "X"}. The emoji row counts one
// reference for the numeric character reference it becomes. The NUL row stops reading at the NUL,
// so "C" is lost and one warning is counted.
std::vector<FormatRow> FormatRows()
{
    // CR LF, LF and CR line ends all give the same AAs, and UTF-8 input comes back as the code
    // page 932 bytes held in A and I.
    return {
        {"mlt CR LF", "a.mlt", "A1\r\nA2\r\n[SPLIT]\r\nB1\r\n", {{"A1", "A2"}, {"B1"}}},
        {"mlt LF", "a.mlt", "A1\nA2\n[SPLIT]\nB1\n", {{"A1", "A2"}, {"B1"}}},
        {"mlt CR", "a.mlt", "A1\rA2\r[SPLIT]\rB1", {{"A1", "A2"}, {"B1"}}},
        {"mlt split at start and end", "a.MLT", "[SPLIT]\r\nA\r\n[SPLIT]\r\n", {{"A"}}},
        {"mlt split with text after it", "a.mlt", "A\r\n[SPLIT] 2 of 3\r\nB\r\n", {{"A"}, {"B"}}},
        {"mlt empty AAs dropped, trailing blanks trimmed",
         "a.mlt",
         "[SPLIT]\r\n[SPLIT]\r\n \r\n" + FW + "\r\n[SPLIT]\r\n\r\nX\r\n\t\r\n\r\n" + FW + "\r\n",
         {{"", "X"}}},
        {"mlt UTF-8 with a byte-order mark",
         "a.mlt",
         "\xEF\xBB\xBF"
         "あ\n[SPLIT]\nい〜\n",
         {{A}, {I + "\x81\x60"}}},
        {"mlt 38 hyphens inside an AA",
         "a.mlt",
         "A\r\n" + SEP + "\r\nB\r\n[SPLIT]\r\nC\r\n",
         {{"A", SEP + FW, "B"}, {"C"}},
         0,
         1},
        {"mlt 38 hyphens and a space is an ordinary line",
         "a.mlt",
         "A\r\n" + SEP + " \r\n",
         {{"A", SEP + " "}}},
        {"ast headers dropped", "a.ast", "[AA][one]\r\nA\r\n[AA][two]\r\nB\r\n", {{"A"}, {"B"}}},
        {"ast titles kept",
         "a.ast",
         "[AA][one]\r\nA\r\n[AA][two]\r\nB\r\n",
         {{"one", "A"}, {"two", "B"}},
         0,
         0,
         true},
        {"ast no header before the first AA", "a.ast", "pre\r\n[AA][x]\r\nB\r\n", {{"pre"}, {"B"}}},
        {"ast empty AA dropped", "a.ast", "[AA][x]\r\n\r\n[AA][y]\r\nB", {{"B"}}},
        {"txt one AA", "a.txt", "A\r\n\r\nB\r\n\r\n", {{"A", "", "B"}}},
        {"txt separators at start and end",
         "a.txt",
         SEP + "\r\nA\r\n" + SEP + "\r\n" + SEP + "\r\nB\r\n" + SEP + "\r\n",
         {{"A"}, {"B"}}},
        {"txt UTF-8 emoji becomes its reference",
         "a.txt",
         "あ\U0001F600\n",
         {{A + "&#x1F600;"}},
         1},
        {"txt code page 932 half-width pairs stay",
         "a.txt",
         "\xC9\xB0\xC9\xB0\r\n",
         {{"\xC9\xB0\xC9\xB0"}}},
        {"txt NUL ends the text", "a.txt", std::string("A\r\nB\0C\r\n", 8), {{"A", "B"}}, 0, 1},
    };
}

TEST(Import, ThreeFormatsRoundTripThroughTheProgramsReading)
{
    // Fresh folders for each row, so that no output or input of one row reaches the next.
    for (const FormatRow &row : FormatRows()) {
        SCOPED_TRACE(row.name);
        TempDir in;
        TempDir out;
        in.Write(row.file, row.bytes);
        // A second AA after it, so that the program pages to the row's last AA.
        in.Write("z.txt", "END\r\n");
        // Inputs are imported in the order given, then -o names the output.
        std::vector<std::string> args = {in.File(row.file), in.File("z.txt"), "-o",
                                         out.File("zubrik.txt")};
        if (row.titles)
            args.push_back("--titles");
        const ImportRun r = Import(args);
        EXPECT_EQ(r.status, 0) << r.err;
        // z.txt always adds a final AA "END".
        AAs expected = row.aas;
        expected.push_back({"END"});
        EXPECT_EQ(ReadBack(out), expected);
        // The AA count includes END. For example, "mlt CR LF" gives 2 + 1 = 3 AAs over 2 files.
        EXPECT_EQ(r.out, "zubrik-import: 2 files, " + std::to_string(expected.size()) + " AAs, " +
                             std::to_string(row.references) + " references, " +
                             std::to_string(row.warnings) + " warnings\n");
        const std::string written = out.Read("zubrik.txt");
        // Output has no byte-order mark and ends with a line break, whatever the input's encoding
        // and line ends.
        EXPECT_FALSE(written.starts_with("\xEF\xBB\xBF"));
        EXPECT_TRUE(written.ends_with("END\r\n"));
        // The first LF must directly follow a CR; only the first line break is checked.
        EXPECT_EQ(written.find('\n', 0) - 1, written.find('\r', 0)) << "CR LF line ends";
    }
}

TEST(Import, HyphenLineIsReportedWithFileAndLine)
{
    TempDir in;
    TempDir out;
    in.Write("x.mlt", "A\r\n[SPLIT]\r\nB\r\n" + SEP + "\r\n");
    const ImportRun r = Import({in.File("x.mlt"), "-o", out.File("zubrik.txt")});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find(in.File("x.mlt") + ":4: a line of 38 hyphens"), std::string::npos)
        << r.err;
    // [SPLIT] turns into SEP between AAs, while the hyphen line inside AA B gets FW appended.
    EXPECT_EQ(out.Read("zubrik.txt"), "A\r\n" + SEP + "\r\nB\r\n" + SEP + FW + "\r\n");
}

// Numbered files sort by value (1, 2, 3, 10) and sub2 sorts before sub10. In this tree the
// folder's own files come before its subfolders. notes.md is skipped for its extension, while
// 3.TXT is read despite its upper-case one.
TEST(Import, FolderInNaturalOrderEachFileInItsEncoding)
{
    TempDir in;
    TempDir out;
    std::filesystem::create_directories(in.File("lib/sub2"));
    std::filesystem::create_directories(in.File("lib/sub10"));
    in.Write("lib/10.txt", "ten\r\n");
    // Encoding is judged per file: this UTF-8 あ comes back as the same code page 932 bytes as A.
    in.Write("lib/2.txt", "あ two\n");     // UTF-8
    in.Write("lib/1.txt", A + " one\r\n"); // code page 932
    in.Write("lib/sub10/1.txt", "\xEF\xBB\xBFsub ten\r\n");
    in.Write("lib/sub2/x.ast", "[AA][t]\r\nsub two\r\n");
    in.Write("lib/notes.md", "not an AA\r\n");
    in.Write("lib/3.TXT", "three\r\n");
    const ImportRun r = Import({in.File("lib"), "-o", out.File("zubrik.txt")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadBack(out),
              (AAs{{A + " one"}, {A + " two"}, {"three"}, {"ten"}, {"sub two"}, {"sub ten"}}));
    // Skipped files are counted apart from the 6 files read.
    EXPECT_EQ(r.out, "zubrik-import: 6 files, 1 skipped (not AA text), 6 AAs, 0 references, "
                     "0 warnings\n");
}

TEST(Import, FolderWalkReadsLinksToFilesButEntersNoLinkedFolder)
{
    TempDir in;
    TempDir out;
    namespace fs = std::filesystem;
    // Links are made after the real files, so each target exists except for 5.txt.
    fs::create_directories(in.File("lib/real"));
    fs::create_directories(in.File("elsewhere"));
    in.Write("lib/real/1.txt", "inside\r\n");
    in.Write("elsewhere/x.txt", "linked\r\n");
    fs::create_symlink(in.File("elsewhere/x.txt"), in.File("lib/2.txt")); // a file: read
    fs::create_symlink(in.File("elsewhere"), in.File("lib/3"));           // a folder: not entered
    // Entering this link would lead back into lib again and again.
    fs::create_symlink(in.File("lib"), in.File("lib/real/loop"));         // would never end
    fs::create_symlink(in.File("elsewhere"), in.File("lib/4.txt"));       // a folder named .txt
    fs::create_symlink(in.File("nothing.txt"), in.File("lib/5.txt"));     // leads nowhere
    const ImportRun r = Import({in.File("lib"), "-o", out.File("zubrik.txt")});
    // Only 5.txt is reported. The linked folders 3 and 4.txt are passed by without a warning,
    // which is why the warning count is 1.
    EXPECT_EQ(r.status, 1) << "the broken link is an unreadable input";
    EXPECT_NE(r.err.find(in.File("lib/5.txt") + ": no such file"), std::string::npos) << r.err;
    // 2.txt, a link to a file, is read like any file and sorts before the folder real.
    EXPECT_EQ(ReadBack(out), (AAs{{"linked"}, {"inside"}}));
    EXPECT_EQ(r.out, "zubrik-import: 2 files, 2 AAs, 0 references, 1 warnings\n");
}

TEST(Import, UnreadableInputsAreReportedAndTheRunGoesOn)
{
    TempDir in;
    TempDir out;
    std::filesystem::create_directories(in.File("lib"));
    in.Write("lib/1.txt", "one\r\n");
    // A socket where a file would be: it is listed by the walk but cannot be read as a file.
    BoundSocket socket(in.File("lib/2.txt"));
    in.Write("lib/3.txt", "three\r\n");
    const ImportRun r =
        Import({in.File("lib"), in.File("missing.mlt"), "-o", out.File("zubrik.txt")});
    // Both bad inputs are reported, the readable files are still written, and the status is 1.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(in.File("lib/2.txt") + ": cannot be read"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(in.File("missing.mlt") + ": no such file"), std::string::npos) << r.err;
    EXPECT_EQ(ReadBack(out), (AAs{{"one"}, {"three"}}));
    EXPECT_EQ(r.out, "zubrik-import: 2 files, 2 AAs, 0 references, 2 warnings\n");
}

TEST(Import, FileThatFailsHalfwayAddsNothing)
{
    TempDir in;
    TempDir out;
    in.Write("1.txt", "one\r\n");
    // 2.mlt is longer than 10 bytes, so its read fails after its first AA, "two", is already split
    // off.
    in.Write("2.mlt", "two\r\n[SPLIT]\r\n" + std::string(100, 'x') + "\r\n");
    in.Write("3.txt", "six\r\n");
    // Without --force or --append, an unreadable input still lets the output be written. It lacks
    // every AA of the failed file, as the expected bytes show.
    ScopedReadFailure failure(10); // the files of fewer bytes read whole
    const ImportRun r = Import(
        {in.File("1.txt"), in.File("2.mlt"), in.File("3.txt"), "-o", out.File("zubrik.txt")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(out.Read("zubrik.txt"), "one\r\n" + SEP + "\r\nsix\r\n");
}

// One case for an existing output. flags go after -o, before is nullopt when no file is there, and
// after is the exact bytes expected once the run ends.
struct ExistingRow
{
    const char *name;
    std::vector<std::string> flags;
    std::optional<std::string> before; // the output file before the run
    int status;
    std::string after;
};

// With --append, a separator is added only when the old library ends in an AA. A file whose last
// line lacks a break gets CR LF first. A library with doubled separators is refused with status 2
// and left untouched.
TEST(Import, ExistingOutputNeedsForceOrAppend)
{
    // What new.mlt becomes: its [SPLIT] turns into a separator between B and C.
    const std::string added = "B\r\n" + SEP + "\r\nC\r\n";
    const std::vector<ExistingRow> rows = {
        {"no output yet", {}, std::nullopt, 0, added},
        {"exists, no flag", {}, "A\r\n", 2, "A\r\n"},
        {"force replaces", {"--force"}, "A\r\n", 0, added},
        {"append after a separator it adds",
         {"--append"},
         "A\r\n",
         0,
         "A\r\n" + SEP + "\r\n" + added},
        {"append with no break at the end", {"--append"}, "A", 0, "A\r\n" + SEP + "\r\n" + added},
        {"append keeps LF lines as they are",
         {"--append"},
         "A\nZ\n",
         0,
         "A\nZ\n" + SEP + "\r\n" + added},
        {"append after the last separator",
         {"--append"},
         "A\r\n" + SEP + "\r\n",
         0,
         "A\r\n" + SEP + "\r\n" + added},
        {"append to an empty file", {"--append"}, "", 0, added},
        {"append to nothing creates", {"--append"}, std::nullopt, 0, added},
        {"append refused after a doubled separator",
         {"--append"},
         "A\r\n" + SEP + "\r\n" + SEP + "\r\n",
         2,
         "A\r\n" + SEP + "\r\n" + SEP + "\r\n"},
        {"append refused after a doubled separator inside",
         {"--append"},
         "A\r\n" + SEP + "\r\n" + SEP + "\r\nX\r\n",
         2,
         "A\r\n" + SEP + "\r\n" + SEP + "\r\nX\r\n"},
        {"append to a UTF-8 library writes it in code page 932",
         {"--append"},
         "\xEF\xBB\xBF"
         "あ\r\n",
         0,
         A + "\r\n" + SEP + "\r\n" + added},
        {"dry run writes nothing", {"--force", "--dry-run"}, "A\r\n", 0, "A\r\n"},
    };
    for (const ExistingRow &row : rows) {
        SCOPED_TRACE(row.name);
        TempDir in;
        TempDir out;
        in.Write("new.mlt", "B\r\n[SPLIT]\r\nC\r\n");
        if (row.before)
            out.Write("zubrik.txt", *row.before);
        std::vector<std::string> args = {in.File("new.mlt"), "-o", out.File("zubrik.txt")};
        args.insert(args.end(), row.flags.begin(), row.flags.end());
        const ImportRun r = Import(args);
        EXPECT_EQ(r.status, row.status) << r.err;
        EXPECT_EQ(out.Read("zubrik.txt"), row.after);
        // Read back only when the run changed the file: the two added AAs must be the last two
        // pageable AAs.
        if (row.status == 0 && row.after != row.before) {
            const AAs back = ReadBack(out);
            ASSERT_GE(back.size(), 2u);
            EXPECT_EQ(back[back.size() - 2], Lines{"B"}) << "every added AA can be paged to";
            EXPECT_EQ(back.back(), Lines{"C"});
        }
        std::size_t entries = 0;
        // Counts every entry in the output folder, to catch anything left beside the library.
        for ([[maybe_unused]] const auto &e : std::filesystem::directory_iterator(out.Dir()))
            ++entries;
        // One file when the library existed before or the run succeeded, otherwise none, so a
        // refused run creates nothing.
        EXPECT_EQ(entries, row.before || row.status == 0 ? 1u : 0u) << "no temporary file left";
    }
}

TEST(Import, KeepsTheModeOfTheFileItReplaces)
{
    TempDir in;
    TempDir out;
    in.Write("a.txt", "A\r\n");
    out.Write("zubrik.txt", "old\r\n");
    // A mode different from what a new file would likely get, so keeping it can be seen.
    chmod(out.File("zubrik.txt").c_str(), 0640);
    ASSERT_EQ(Import({in.File("a.txt"), "--force", "-o", out.File("zubrik.txt")}).status, 0);
    // Value-initialised so no field is read uninitialised if stat fails.
    struct stat st
    {
    };
    ASSERT_EQ(stat(out.File("zubrik.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(Import, OneAAIsWrittenWithAWarning)
{
    TempDir in;
    TempDir out;
    in.Write("a.txt", "A\r\n");
    const ImportRun r = Import({in.File("a.txt"), "-o", out.File("zubrik.txt")});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("holds one AA"), std::string::npos);
    // A single AA is written alone, with no separator.
    EXPECT_EQ(out.Read("zubrik.txt"), "A\r\n");
}

TEST(Import, DryRunPrintsWarningsAndSummaryOnly)
{
    TempDir in;
    TempDir out;
    in.Write("a.mlt", "A\r\n" + SEP + "\r\n[SPLIT]\r\nB\U0001F600\r\n");
    // The terminal flag is true, yet the dry run shows no bar: err holds only the warning.
    const ImportRun r = Import({in.File("a.mlt"), "--dry-run"}, true);
    EXPECT_EQ(r.status, 0);
    // The emoji counts as a reference even though nothing is written.
    EXPECT_EQ(r.out, "zubrik-import: 1 files, 2 AAs, 1 references, 1 warnings (dry run)\n");
    EXPECT_EQ(r.err, "zubrik-import: " + in.File("a.mlt") +
                         ":2: a line of 38 hyphens inside an AA; kept with a full-width space\n");
}

TEST(Import, ProgressBarOnlyOnATerminal)
{
    TempDir in;
    TempDir out;
    in.Write("a.mlt", "A\r\n[SPLIT]\r\nB\r\n");
    // Not a terminal, so err stays empty for a run without warnings.
    const ImportRun quiet = Import({in.File("a.mlt"), "-o", out.File("q.txt")}, false);
    EXPECT_EQ(quiet.err, "");
    const ImportRun bar = Import({in.File("a.mlt"), "-o", out.File("b.txt")}, true);
    // The final update shows 100% with every file and AA counted.
    EXPECT_NE(bar.err.find("] 100%  1/1 files  2 AAs"), std::string::npos) << bar.err;
    // A CR, then ESC [K erases the bar line, so the summary is printed on a clean line.
    EXPECT_TRUE(bar.err.ends_with("\r\033[K")) << "the bar is taken off before the summary";
}

TEST(Import, CommandLineErrors)
{
    TempDir in;
    in.Write("a.txt", "A\r\n");
    struct Row
    {
        const char *name;
        std::vector<std::string> args;
        int status;
        const char *says;
    };
    // Usage errors end with status 2 and --help with 0. The message is looked for in out and err
    // together, since help goes to out.
    const std::vector<Row> rows = {
        {"help", {"--help"}, 0, "Usage: zubrik-import"},
        {"no input", {"-o", in.File("z.txt")}, 2, "no INPUT given"},
        {"no output", {in.File("a.txt")}, 2, "no output given"},
        {"unknown option",
         {"--frobnicate", in.File("a.txt"), "-o", in.File("z.txt")},
         2,
         "unknown option --frobnicate"},
        {"-o without a name", {in.File("a.txt"), "-o"}, 2, "-o needs a file name"},
        {"output is a folder", {in.File("a.txt"), "-o", in.Dir()}, 2, "is a folder"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const ImportRun r = Import(row.args);
        EXPECT_EQ(r.status, row.status);
        EXPECT_NE((r.out + r.err).find(row.says), std::string::npos) << r.out << r.err;
    }
}

// The built program: the exit status reaches the shell and a pipe gets no bar.
TEST(Import, TheBuiltProgram)
{
    TempDir in;
    in.Write("a.txt", "A\r\n");
    in.Write("b.txt", "B\r\n");
    // The path of the built program, given to this test as a macro.
    const std::string bin = ZUBRIK_IMPORT_BINARY;
    // Paths are single-quoted for the shell. stdout and stderr go to files, so the program sees no
    // terminal and draws no bar.
    const std::string cmd = "'" + bin + "' '" + in.File("a.txt") + "' '" + in.File("b.txt") +
                            "' '" + in.File("none.txt") + "' -o '" + in.File("zubrik.txt") +
                            "' >'" + in.File("out") + "' 2>'" + in.File("err") + "'";
    // std::system returns a wait status, which WIFEXITED and WEXITSTATUS take apart.
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    // Status 1 comes from the missing none.txt. The other two inputs are still written.
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(in.Read("out"), "zubrik-import: 2 files, 2 AAs, 0 references, 1 warnings\n");
    EXPECT_EQ(in.Read("err"),
              "zubrik-import: " + in.File("none.txt") + ": no such file or folder\n");
    EXPECT_EQ(in.Read("zubrik.txt"), "A\r\n" + SEP + "\r\nB\r\n");
}

} // namespace
