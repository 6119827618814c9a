#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "aalib/aalibrary.h"
#include "importrun.h"
#include "import/headings.h"
#include "platform/text/codepage.h"
#include "support/recordingnotifier.h"
#include "support/tempdir.h"

namespace {

using Lines = std::vector<std::string>;
const std::string SEP(38, '-');

// Code page 932 bytes of a UTF-8 text of the test.
std::string Cp(std::string_view utf8)
{
    return AnsiFromUtf8(utf8);
}

// The heading AA of a path, as the library holds it.
Lines H(std::string_view path)
{
    return {Cp("【") + std::string(path) + Cp("】")};
}

// Every AA the program pages through, in order.
std::vector<Lines> ReadBack(const TempDir &dir)
{
    RecordingNotifier notifier;
    AALibrary library(dir.Dir(), notifier);
    std::vector<Lines> aas;
    for (int i = 0; i <= library.CountAA(); ++i) {
        VectorLineList lines;
        EXPECT_TRUE(library.LoadAA(i, lines));
        aas.push_back(lines.Lines());
    }
    return aas;
}

using Tree = std::vector<std::pair<std::string, std::string>>; // path below the input, bytes

void Plant(const TempDir &dir, const Tree &tree)
{
    for (const auto &[path, bytes] : tree) {
        std::filesystem::create_directories(std::filesystem::path(dir.File(path)).parent_path());
        if (!path.ends_with('/'))
            dir.Write(path, bytes);
    }
}

struct HeadingRow
{
    const char *name;
    Tree tree;
    std::vector<std::string> inputs; // below the temporary folder
    std::vector<Lines> aas;
    std::string summary;
};

std::vector<HeadingRow> HeadingRows()
{
    return {
        {"nested folders, files at the top and in between",
         {{"lib/a.txt", "top\r\n"},
          {"lib/sub/1.mlt", "one\r\n[SPLIT]\r\ntwo\r\n"},
          {"lib/sub/deeper/x.txt", "deep\r\n"},
          {"lib/sub/z.txt", "zed\r\n"},
          {"lib/y.txt", "why\r\n"}},
         {"lib"},
         {H("a"),
          {"top"},
          H("sub"),
          H("sub/1"),
          {"one"},
          {"two"},
          H("sub/deeper"),
          H("sub/deeper/x"),
          {"deep"},
          H("sub/z"),
          {"zed"},
          H("y"),
          {"why"}},
         "5 files, 6 AAs (and 7 headings)"},
        {"a folder whose first child is a folder",
         {{"lib/outer/inner/f.txt", "f\r\n"}, {"lib/outer/k.txt", "k\r\n"}},
         {"lib/"},
         {H("outer"), H("outer/inner"), H("outer/inner/f"), {"f"}, H("outer/k"), {"k"}},
         "2 files, 2 AAs (and 4 headings)"},
        {"a file named on the command line: its name alone",
         {{"dir/sub/name.mlt", "A\r\n[SPLIT]\r\nB\r\n"}, {"c.v2.TXT", "C\r\n"}},
         {"dir/sub/name.mlt", "c.v2.TXT"},
         {H("name"), {"A"}, {"B"}, H("c.v2"), {"C"}},
         "2 files, 3 AAs (and 2 headings)"},
        {"a folder and a file that give no AA get no heading",
         {{"lib/empty/blank.txt", " \r\n\r\n"},
          {"lib/empty/notes.md", "no AA\r\n"},
          {"lib/none/", ""},
          {"lib/part/0.txt", "\r\n"},
          {"lib/part/1.txt", "one\r\n"},
          {"lib/part/2.mlt", "[SPLIT]\r\n[SPLIT]\r\n"},
          {"lib/part/3.txt", "three\r\n"}},
         {"lib"},
         {H("part"), H("part/1"), {"one"}, H("part/3"), {"three"}},
         "5 files, 1 skipped (not AA text), 2 AAs (and 3 headings)"},
        {"the collection's own heading items stay as they are",
         {{"lib/c/a.mlt", "【笑う】\r\n[SPLIT]\r\n【x/y】\r\n[SPLIT]\r\nAA\r\n"}},
         {"lib"},
         {H("c"), H("c/a"), {Cp("【笑う】")}, {Cp("【x/y】")}, {"AA"}},
         "1 files, 3 AAs (and 2 headings)"},
        {"each input's folders are its own, even of the same name",
         {{"in1/s/x.txt", "x\r\n"}, {"in2/s/y.txt", "y\r\n"}},
         {"in1", "in2"},
         {H("s"), H("s/x"), {"x"}, H("s"), H("s/y"), {"y"}},
         "2 files, 2 AAs (and 4 headings)"},
        {"names with odd characters stay on one line and keep the heading whole",
         {{"lib/a】b/line\nbreak.txt", "1\r\n"},
          {"lib/a】b/tab\there.txt", "2\r\n"},
          {"lib/\xE3\x82\x84\xE3\x82\x8B\xE3\x81\x8A \xF0\x9F\x98\x80.txt", "3\r\n"},
          {"lib/\x82\xe2\x82\xe9.txt", "4\r\n"}}, // code page 932 on disk: やる
         {"lib"},
         {H(Cp("a］b")),
          H(Cp("a］b/line\\nbreak")),
          {"1"},
          H(Cp("a］b/tab\\there")),
          {"2"},
          H(Cp("やる")),
          {"4"},
          H(Cp("やるお &#x1F600;")),
          {"3"}},
         "4 files, 4 AAs (and 5 headings), 1 references"},
        {"one AA with its heading makes a library the program pages through",
         {{"one.txt", "only\r\n"}},
         {"one.txt"},
         {H("one"), {"only"}},
         "1 files, 1 AAs (and 1 headings), 0 references, 0 warnings\n"},
    };
}

TEST(ImportHeadings, EachFolderAndFileGetsItsPathBeforeItsAAs)
{
    for (const HeadingRow &row : HeadingRows()) {
        SCOPED_TRACE(row.name);
        TempDir in;
        TempDir out;
        Plant(in, row.tree);
        std::vector<std::string> args;
        for (const std::string &input : row.inputs)
            args.push_back(in.File(input));
        args.insert(args.end(), {"--headings", "-o", out.File("zubrik.txt")});
        const ImportRun r = Import(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(ReadBack(out), row.aas);
        EXPECT_NE(r.out.find(row.summary), std::string::npos) << r.out;
    }
}

// The tree of a collection: folders per character, files with their own heading items.
const Tree kCollection = {
    {"lib/yaruo_01/001.mlt", "【驚く】\r\n[SPLIT]\r\n  A\r\n\r\n[SPLIT]\r\nB\r\n"},
    {"lib/yaruo_01/002.txt", "C\r\n"},
    {"lib/yaruo_01/_list.html", "<html>\r\n"},
    {"lib/yaruo_02/sub/010.ast", "[AA][d]\r\nD\r\n[AA][e]\r\nE\r\n"},
};

TEST(ImportHeadings, WithoutTheOptionTheOutputIsAsBefore)
{
    TempDir in;
    TempDir plain;
    TempDir headed;
    Plant(in, kCollection);
    const ImportRun p = Import({in.File("lib"), "-o", plain.File("zubrik.txt")});
    const ImportRun h = Import({in.File("lib"), "--headings", "-o", headed.File("zubrik.txt")});
    ASSERT_EQ(p.status, 0) << p.err;
    ASSERT_EQ(h.status, 0) << h.err;
    const std::string aas = Cp("【驚く】") + "\r\n" + SEP + "\r\n  A\r\n" + SEP + "\r\nB\r\n" +
                            SEP + "\r\nC\r\n" + SEP + "\r\nD\r\n" + SEP + "\r\nE\r\n";
    EXPECT_EQ(plain.Read("zubrik.txt"), aas);
    EXPECT_EQ(p.out, "zubrik-import: 3 files, 1 skipped (not AA text), 6 AAs, 0 references, "
                     "0 warnings\n");
    // The headings are whole AAs of their own: taken out, what is left is the plain output.
    std::string rest = headed.Read("zubrik.txt");
    for (const char *path : {"yaruo_01", "yaruo_01/001", "yaruo_01/002", "yaruo_02", "yaruo_02/sub",
                             "yaruo_02/sub/010"}) {
        const std::string aa = H(path)[0] + "\r\n" + SEP + "\r\n";
        const std::size_t at = rest.find(aa);
        ASSERT_NE(at, std::string::npos) << path;
        rest.erase(at, aa.size());
    }
    EXPECT_EQ(rest, aas);
    EXPECT_EQ(h.out, "zubrik-import: 3 files, 1 skipped (not AA text), 6 AAs (and 6 headings), "
                     "0 references, 0 warnings\n");
}

TEST(ImportHeadings, AppendedHeadingsFollowTheLibraryAfterASeparator)
{
    TempDir in;
    TempDir out;
    Plant(in, {{"lib/f/a.txt", "A\r\n"}});
    out.Write("zubrik.txt", "old\r\n");
    const ImportRun r =
        Import({in.File("lib"), "--headings", "--append", "-o", out.File("zubrik.txt")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadBack(out), (std::vector<Lines>{{"old"}, H("f"), H("f/a"), {"A"}}));
}

TEST(ImportSkipped, TheSummaryCountsFilesOfOtherKindsAndVerboseNamesThem)
{
    struct Row
    {
        const char *name;
        Tree tree;
        std::vector<std::string> flags;
        std::string out; // with the folder's path written as "IN/"
    };
    const std::vector<Row> rows = {
        {"nothing skipped: the summary as before",
         {{"lib/a.txt", "A\r\n"}, {"lib/b.mlt", "B\r\n"}},
         {"--verbose"},
         "zubrik-import: 2 files, 2 AAs, 0 references, 0 warnings\n"},
        {"lists beside the text files",
         {{"lib/a.txt", "A\r\n"},
          {"lib/_list.html", "<p>\r\n"},
          {"lib/sub/_list.html", "<p>\r\n"},
          {"lib/sub/b.txt", "B\r\n"},
          {"lib/.txt", "a name that is all extension\r\n"}},
         {},
         "zubrik-import: 2 files, 3 skipped (not AA text), 2 AAs, 0 references, 0 warnings\n"},
        {"verbose names each, in the walk's order, control characters escaped",
         {{"lib/a.txt", "A\r\n"},
          {"lib/_list.html", "<p>\r\n"},
          {"lib/sub/read\nme", "x\r\n"},
          {"lib/sub/b.txt", "B\r\n"}},
         {"-v", "--dry-run"},
         "zubrik-import: IN/_list.html: skipped (not AA text)\n"
         "zubrik-import: IN/sub/read\\nme: skipped (not AA text)\n"
         "zubrik-import: 2 files, 2 skipped (not AA text), 2 AAs, 0 references, 0 warnings "
         "(dry run)\n"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TempDir in;
        TempDir out;
        Plant(in, row.tree);
        std::vector<std::string> args = {in.File("lib"), "-o", out.File("zubrik.txt")};
        args.insert(args.end(), row.flags.begin(), row.flags.end());
        const ImportRun r = Import(args);
        EXPECT_EQ(r.status, 0) << r.err;
        std::string expected = row.out;
        for (std::size_t at; (at = expected.find("IN/")) != std::string::npos;)
            expected.replace(at, 3, in.File("lib") + "/");
        EXPECT_EQ(r.out, expected);
        EXPECT_EQ(r.err, "");
    }
}

TEST(ImportSkipped, AFileNamedAsAnInputIsReadWhateverItsKind)
{
    TempDir in;
    TempDir out;
    in.Write("notes.md", "A\r\n");
    in.Write("b.txt", "B\r\n");
    const ImportRun r = Import({in.File("notes.md"), in.File("b.txt"), "--headings", "--verbose",
                                "-o", out.File("zubrik.txt")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "zubrik-import: 2 files, 2 AAs (and 2 headings), 0 references, 0 warnings\n");
    EXPECT_EQ(ReadBack(out), (std::vector<Lines>{H("notes"), {"A"}, H("b"), {"B"}}));
}

TEST(ImportHeadings, APartOfTheHeadingFromAName)
{
    struct Row
    {
        const char *name;
        std::string onDisk;
        std::string part;
        std::size_t references;
    };
    const std::vector<Row> rows = {
        {"ASCII", "yaruo_01", "yaruo_01", 0},
        {"UTF-8 converted", "やる夫", Cp("やる夫"), 0},
        {"a closing bracket would end the heading", "a】b】", Cp("a］b］"), 0},
        {"an opening bracket is harmless", "【a", Cp("【a"), 0},
        {"line breaks and tabs escaped", "a\r\nb\tc", "a\\r\\nb\\tc", 0},
        {"other control characters escaped", std::string("a\x1b\x7f\0b", 5), "a\\x1b\\x7f\\x00b",
         0},
        {"outside the code page: a reference", "x\U0001F600y\u00e9", "x&#x1F600;y&#xE9;", 2},
        {"code page 932 on disk kept byte for byte", "\x82\xe2\x82\xe9", "\x82\xe2\x82\xe9", 0},
        {"code page 932 on disk: its closing bracket too", "\x82\xe2\x81\x7a", "\x82\xe2\x81\x6e",
         0},
        {"code page 932 on disk: a trail byte and a letter are no bracket", "\x88\x81z",
         "\x88\x81z", 0},
        {"a backslash stays", "a\\b", "a\\b", 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        std::size_t references = 0;
        EXPECT_EQ(HeadingPart(row.onDisk, references), row.part);
        EXPECT_EQ(references, row.references);
    }
}

TEST(ImportHeadings, TheExtensionLeftOff)
{
    const std::vector<std::pair<std::string_view, std::string_view>> rows = {
        {"a.mlt", "a"},         {"a.b.TXT", "a.b"}, {"noext", "noext"},
        {".hidden", ".hidden"}, {"a.", "a"},        {"", ""}};
    for (const auto &[name, without] : rows)
        EXPECT_EQ(WithoutExtension(name), without) << name;
}

} // namespace
