/*
 * Checks how a text file is read: whether its bytes are taken as UTF-8 or code page 932, and how
 * UTF-8 becomes code page 932 with numeric references for what the code page cannot hold. It also
 * checks which status a read returns. The Row table drives both DecideEncoding and a whole-file
 * read through ReadTextChunks. Its UTF-8 rows also feed Utf8ToCp932 in small pieces, to show the
 * output does not depend on where chunks are cut. Further tests cover where references were
 * written, a file larger than one read, the size known at open, missing and failed reads, and
 * telling unread encodings by their mark.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/text/textencoding.h"
#include "platform/files/textfile.h"
#include "support/failureseams.h"
#include "support/tempdir.h"

namespace {

// Code page 932 bytes of the kana used below, written out so that the expected results
// do not come from the code under test.
const std::string A = "\x82\xa0";  // あ
const std::string I = "\x82\xa2";  // い
const std::string PI = "\x82\xd2"; // ぴ
const std::string KE = "\x82\xaf"; // け
const std::string RA = "\x82\xe7"; // ら

struct Row
{
    const char *name;
    // The bytes written to disk, mark included.
    std::string file;
    // The encoding DecideEncoding must pick and the read must report.
    TextEncoding encoding;
    std::string read; // what the rules see, code page 932
    // References and rejected bytes the conversion counts; a rejected byte counts in both, as the
    // truncated row's 1 and 1 show.
    std::size_t references = 0;
    std::size_t invalid = 0;
};

std::vector<Row> Rows()
{
    // Fills exactly the window DecideEncoding looks at, so whatever follows lies past the part
    // that decides.
    const std::string pad(kEncodingWindow, 'a');
    // A mark decides UTF-8 outright. Without one, these rows take UTF-8 only when the window holds
    // a sequence longer than two bytes and no invalid byte before a NUL. Two-byte sequences alone,
    // an invalid byte in the window, or kana only past the window or after a NUL all leave code
    // page 932. In the cut row, 3 + (window − 4) bytes put い's lead byte on the window's last
    // position, and that cut does not count as invalid.
    return {
        {"bom only ascii",
         "\xEF\xBB\xBF"
         "abc\r\n",
         TextEncoding::Utf8, "abc\r\n"},
        {"bom then kana",
         "\xEF\xBB\xBF"
         "あ>>",
         TextEncoding::Utf8, A + ">>"},
        {"utf8 kana", "ぴけら>>\r\n", TextEncoding::Utf8, PI + KE + RA + ">>\r\n"},
        {"cp932 kana", PI + KE + RA + ">>\r\n", TextEncoding::Cp932, PI + KE + RA + ">>\r\n"},
        {"ascii only reads the same", "a>>1\r\n" + std::string(38, '-') + "\r\nb\r\n",
         TextEncoding::Cp932, "a>>1\r\n" + std::string(38, '-') + "\r\nb\r\n"},
        // "ﾉｰﾉｰ" in code page 932 is C9 B0 C9 B0: two valid two-byte UTF-8 sequences.
        {"cp932 half-width pairs that are valid utf8", "\xC9\xB0\xC9\xB0(\xDF\xA5)",
         TextEncoding::Cp932, "\xC9\xB0\xC9\xB0(\xDF\xA5)"},
        {"utf8 with two-byte sequences only", "\xC2\xB4\xCF\x89`", TextEncoding::Cp932,
         "\xC2\xB4\xCF\x89`"},
        {"truncated sequence at the end", "あ\xE3\x81", TextEncoding::Utf8, A + "&#xFFFD;", 1, 1},
        // Past the first 64 KiB an invalid sequence no longer decides the encoding.
        {"invalid bytes later in the file", "あ" + pad + "\xFFい\xC0\xAF", TextEncoding::Utf8,
         A + pad + "&#xFFFD;" + I + "&#xFFFD;&#xFFFD;", 3, 3},
        {"encoded surrogate later in the file", "あ" + pad + "\xED\xA0\x80", TextEncoding::Utf8,
         A + pad + "&#xFFFD;&#xFFFD;&#xFFFD;", 3, 3},
        {"invalid byte in the first 64 KiB", "あ\xFFい", TextEncoding::Cp932, "あ\xFFい"},
        {"invalid before any long sequence", "\xFFあ", TextEncoding::Cp932, "\xFFあ"},
        {"wave dash", "あ\u301C", TextEncoding::Utf8, A + "\x81\x60"},
        {"double vertical line", "あ\u2016", TextEncoding::Utf8, A + "\x81\x61"},
        {"minus sign", "あ\u2212", TextEncoding::Utf8, A + "\x81\x7c"},
        {"cent sign", "あ\u00A2", TextEncoding::Utf8, A + "\x81\x91"},
        {"pound sign", "あ\u00A3", TextEncoding::Utf8, A + "\x81\x92"},
        {"not sign", "あ\u00AC", TextEncoding::Utf8, A + "\x81\xca"},
        {"em dash", "あ\u2014", TextEncoding::Utf8, A + "\x81\x5c"},
        {"forms the code page has pass", "あ\uFF5E\u2225\uFF0D\u2015\uFF71", TextEncoding::Utf8,
         A + "\x81\x60\x81\x61\x81\x7c\x81\x5c\xb1"},
        {"emoji becomes its reference", "あ\U0001F600", TextEncoding::Utf8, A + "&#x1F600;", 1},
        {"character outside the code page", "\u00E9あ", TextEncoding::Utf8, "&#xE9;" + A, 1},
        {"references in the text stay", "あ&#x2009;&#8202;", TextEncoding::Utf8,
         A + "&#x2009;&#8202;"},
        {"kana only after the first 64 KiB", pad + "あ", TextEncoding::Cp932, pad + "あ"},
        {"kana only after a NUL", std::string("ab\0", 3) + "あ", TextEncoding::Cp932,
         std::string("ab\0", 3) + "あ"},
        {"sequence cut by the window's end", "あ" + pad.substr(3 + 1) + "い", TextEncoding::Utf8,
         A + pad.substr(3 + 1) + I},
    };
}

// In the converted output, a character outside the code page becomes a hexadecimal reference and
// each rejected byte one &#xFFFD;. A reference already in the text passes as text and is not
// counted. The dash and sign rows show two Unicode forms landing on the same code-page bytes.
TEST(TextEncoding, DecisionAndConversionPerFile)
{
    TempDir dir;
    for (const Row &row : Rows()) {
        SCOPED_TRACE(row.name);
        // The decision is checked on the bytes alone, before the file is read through its path.
        EXPECT_EQ(DecideEncoding(row.file), row.encoding);
        dir.Write("zubrik.txt", row.file);
        std::string read;
        TextFileInfo info;
        // The sink appends chunks in order, so read ends as the whole converted text; info carries
        // the encoding, the mark and the counts.
        ASSERT_EQ(
            ReadTextChunks(
                dir.File("zubrik.txt"), [&read](std::string_view c) { read.append(c); }, &info),
            ReadStatus::Ok);
        EXPECT_EQ(read, row.read);
        EXPECT_EQ(info.encoding, row.encoding);
        // The mark is reported whenever the file starts with it, and it never appears in the
        // output.
        EXPECT_EQ(info.bom, row.file.starts_with("\xEF\xBB\xBF"));
        EXPECT_EQ(info.counts.references, row.references);
        EXPECT_EQ(info.counts.invalid, row.invalid);
    }
}

// The converter gives the same bytes however the input is cut into chunks.
TEST(TextEncoding, ChunksCutAnywhereConvertAlike)
{
    for (const Row &row : Rows()) {
        // Code page 932 rows pass through unconverted, so only UTF-8 rows exercise the converter.
        if (row.encoding != TextEncoding::Utf8)
            continue;
        SCOPED_TRACE(row.name);
        std::string_view file(row.file);
        // The converter is given the text after the mark, matching what the whole-file read
        // produced for these rows.
        if (file.starts_with(kUtf8Bom))
            file.remove_prefix(kUtf8Bom.size());
        // A step of one cuts between every pair of bytes; steps of two and three cut sequences at
        // other offsets.
        for (std::size_t step = 1; step <= 3; ++step) {
            Utf8ToCp932 converter;
            std::string out;
            for (std::size_t i = 0; i < file.size(); i += step)
                converter.Feed(file.substr(i, step), out);
            // Finish flushes a sequence still pending at the end; the truncated row's last two
            // bytes become their &#xFFFD; only here.
            converter.Finish(out);
            EXPECT_EQ(out, row.read) << "step " << step;
            EXPECT_EQ(converter.Counts().invalid, row.invalid);
        }
    }
}

// Where the conversion wrote each reference, however the input is cut: a reference the
// input held as text is none of them.
TEST(TextEncoding, TheConversionTellsWhereItWroteReferences)
{
    struct Case
    {
        const char *name;
        std::string utf8;
        std::string out;
        // Offsets into out where each reference the conversion wrote begins.
        std::vector<std::size_t> starts;
    };
    // In the second case あ takes two output bytes, so the emoji's reference starts at 2. That
    // reference is nine bytes long and い adds two, so the next starts at 13. In the third case
    // &#xFFFD; is eight bytes and a follows, so the second replacement starts at 9.
    const std::vector<Case> cases = {
        {"a character the code page lacks, and a reference held as text",
         "a\U0001F600b&#x2661;",
         "a&#x1F600;b&#x2661;",
         {1}},
        {"after two-byte characters",
         "あ\U0001F600い\u2661",
         A + "&#x1F600;" + I + "&#x2661;",
         {2, 13}},
        {"invalid bytes, one in the middle and one cut off at the end",
         "\xFF"
         "a\xE3\x81",
         "&#xFFFD;a&#xFFFD;",
         {0, 9}},
        {"characters the code page holds", "\u301Cあ", "\x81\x60" + A, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::size_t> whole;
        // The one-call form must record the same offsets as the converter fed in pieces.
        EXPECT_EQ(Cp932FromUtf8(c.utf8, nullptr, &whole), c.out);
        EXPECT_EQ(whole, c.starts);
        for (std::size_t step = 1; step <= 3; ++step) {
            Utf8ToCp932 converter;
            std::vector<std::size_t> starts;
            // Recording is switched on before the first Feed, so no reference is missed.
            converter.RecordReferences(&starts);
            std::string out;
            for (std::size_t i = 0; i < c.utf8.size(); i += step)
                converter.Feed(std::string_view(c.utf8).substr(i, step), out);
            converter.Finish(out);
            EXPECT_EQ(out, c.out) << "step " << step;
            EXPECT_EQ(starts, c.starts) << "step " << step;
        }
    }
}

TEST(TextEncoding, LargeUtf8FileAcrossReadChunks)
{
    TempDir dir;
    // The mark makes the decision UTF-8 at once.
    std::string file = "\xEF\xBB\xBF";
    std::string expected;
    for (int i = 0; i < 200000; ++i) {
        // Every seventh step adds a line break and the rest two kana, six UTF-8 bytes that become
        // four code-page bytes. That comes to just over a million bytes, so sequences straddle the
        // read boundaries.
        file += i % 7 == 0 ? "\r\n" : "あい";
        expected += i % 7 == 0 ? "\r\n" : A + I;
    }
    dir.Write("big.txt", file);
    std::string read;
    ASSERT_EQ(ReadTextChunks(dir.File("big.txt"), [&read](std::string_view c) { read.append(c); }),
              ReadStatus::Ok);
    EXPECT_EQ(read, expected);
}

// A reader makes room for a whole file from its first chunk on: the size is the file's own
// (mark and all, before any conversion) and is there before the first chunk arrives.
TEST(TextEncoding, TheFileSizeIsKnownFromTheFirstChunk)
{
    TempDir dir;
    std::string large;
    while (large.size() < 600 * 1024) // more than one read
        large += "\xEF\xBB\xBF" + std::string("あい\r\n");
    const struct
    {
        const char *name;
        std::string bytes;
    } rows[] = {
        {"small code page 932", A + I + "\r\n"},
        {"UTF-8 with a mark", "\xEF\xBB\xBF" + std::string("あ")},
        {"larger than a read", large},
        {"text ended by a NUL", std::string("ab\0cd", 5)},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        dir.Write("f.txt", row.bytes);
        TextFileInfo info;
        std::vector<std::size_t> seen;
        // Records sizeAtOpen as each chunk arrives, so seen.front() is the value set before any
        // text was delivered.
        ASSERT_EQ(ReadTextChunks(
                      dir.File("f.txt"), [&](std::string_view) { seen.push_back(info.sizeAtOpen); },
                      &info),
                  ReadStatus::Ok);
        ASSERT_FALSE(seen.empty());
        // The size counts the file's own bytes, so the mark, the repeated marks and the bytes
        // after a NUL are all included and no conversion changes it.
        EXPECT_EQ(seen.front(), row.bytes.size());
        EXPECT_EQ(info.sizeAtOpen, row.bytes.size());
    }
}

TEST(TextEncoding, MissingAndFailedReads)
{
    TempDir dir;
    std::string read;
    const auto append = [&read](std::string_view c) { read.append(c); };
    // A path with nothing behind it is Missing, not Failed.
    EXPECT_EQ(ReadTextChunks(dir.File("none.txt"), append), ReadStatus::Missing);
    dir.Write("a.txt", "あいう");
    // The scoped failure makes a read in this scope fail, which turns a present file into Failed.
    ScopedReadFailure failure(4);
    EXPECT_EQ(ReadTextChunks(dir.File("a.txt"), append), ReadStatus::Failed);
}

// What stands at a path decides the status before a byte is read: nothing there (or only
// a folder) is a missing file, a link is followed, and any other obstacle is a failure.
TEST(TextEncoding, WhatAPathHoldsDecidesTheStatus)
{
    TempDir dir;
    dir.Write("plain.txt", "ab\r\n");
    std::filesystem::create_symlink(dir.File("plain.txt"), dir.File("link.txt"));
    std::filesystem::create_symlink(dir.File("gone.txt"), dir.File("dangling.txt"));
    std::filesystem::create_directory(dir.File("folder.txt"));
    std::filesystem::create_symlink(dir.File("folder.txt"), dir.File("folderlink.txt"));
    // The two links point at each other, so following them never ends; the loop1 row shows this
    // reads as Missing.
    std::filesystem::create_symlink(dir.File("loop1.txt"), dir.File("loop2.txt"));
    std::filesystem::create_symlink(dir.File("loop2.txt"), dir.File("loop1.txt"));
    const struct
    {
        const char *path;
        ReadStatus status;
        // read stays empty for every row that is not Ok: no byte reaches the sink.
        std::string read;
    } rows[] = {
        {"plain.txt", ReadStatus::Ok, "ab\r\n"},
        {"link.txt", ReadStatus::Ok, "ab\r\n"},
        {"none.txt", ReadStatus::Missing, ""},
        {"dangling.txt", ReadStatus::Missing, ""},
        {"folder.txt", ReadStatus::Missing, ""},
        {"folderlink.txt", ReadStatus::Missing, ""},
        {"plain.txt/inside.txt", ReadStatus::Missing, ""}, // a file where a folder should be
        {"loop1.txt", ReadStatus::Missing, ""},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.path);
        std::string read;
        EXPECT_EQ(
            ReadTextChunks(dir.File(row.path), [&read](std::string_view c) { read.append(c); }),
            row.status);
        EXPECT_EQ(read, row.read);
    }
}

} // namespace

// Files in an encoding the program does not read are told by their byte-order mark, and
// nothing else is: UTF-32's little-endian mark begins with UTF-16's.
TEST(TextEncoding, UnreadEncodingsAreToldByTheirMark)
{
    struct Row
    {
        const char *name;
        std::string head;
        const char *encoding; // nullptr: read as the program reads it
    };
    using namespace std::string_literals;
    // The s suffix builds each string from its whole literal, so embedded NUL bytes stay; a plain
    // literal would end at the first NUL.
    const std::vector<Row> rows = {
        {"UTF-16 little-endian",
         "\xFF\xFE"
         "A\0"s,
         "UTF-16"},
        {"UTF-16 big-endian", "\xFE\xFF\0A"s, "UTF-16"},
        {"UTF-32 little-endian", "\xFF\xFE\0\0A\0\0\0"s, "UTF-32"},
        {"UTF-32 big-endian", "\0\0\xFE\xFF\0\0\0A"s, "UTF-32"},
        {"UTF-16 little-endian mark alone", "\xFF\xFE"s, "UTF-16"},
        {"UTF-8 with its mark",
         "\xEF\xBB\xBF"
         "A"s,
         nullptr},
        {"code page 932 that starts with a lead byte", "\x82\xA0"s, nullptr},
        {"one byte of a mark", "\xFF"s, nullptr},
        {"a NUL first, no mark", "\0\0A"s, nullptr},
        {"empty", ""s, nullptr},
    };
    // One byte of a mark, or NULs without the rest of a mark, are not enough: only a whole mark
    // names an encoding.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The result is a name or null; EXPECT_STREQ compares the names' text, as the pointers
        // need not match.
        const char *got = UnreadEncodingOf(row.head);
        if (row.encoding == nullptr)
            EXPECT_EQ(got, nullptr);
        else
            EXPECT_STREQ(got, row.encoding);
    }
}
