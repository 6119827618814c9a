// The hash an entry finds its AA by: XXH64 over the AA as the copy puts it on the clipboard,
// and the same value from the one pass over a whole library as from one AA read alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "aalib/aaindex.h"
#include "aalib/aalibrary.h"
#include "aalib/linesplitter.h"
#include "favorites/aahash.h"
#include "favorites/hash64.h"
#include "favorites/indexhashes.h"
#include "platform/files/filewatch.h"
#include "platform/text/codepage.h"
#include "support/deflines.h"
#include "support/tempdir.h"

namespace {

using namespace std::string_literals;

// Bytes 3, 10, 17, ... (7 i + 3 modulo 256): every byte value, no run.
std::string Pattern(std::size_t n)
{
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 7 + 3) & 0xFF);
    return s;
}

// Values of the system's libxxhash (XXH64, seed 0) for the pattern's first `length` bytes:
// each tail the algorithm treats apart (1-3 bytes, 4-7, 8 and more, 32-byte stripes).
struct Vector
{
    std::size_t length;
    std::uint64_t hash;
};
const std::vector<Vector> kVectors = {
    {0, 0xef46db3751d8e999},   {1, 0x1f25c8d0bc1f4bb6},   {3, 0x31d2363f52e564c9},
    {4, 0x9bb64b7d66ee9fda},   {5, 0xc7608efddb7051fe},   {7, 0x9a7b149959ce60d8},
    {8, 0xdab99d95c6f90092},   {9, 0x170bb6bf975b4c02},   {15, 0x1b47cb8243cc8e32},
    {16, 0x434850232b787be2},  {31, 0xa2aa5f33cc4a6119},  {32, 0x23c3c17ef790fd97},
    {33, 0x50a7cfc7ba588784},  {63, 0x5e3e54b431c7493c},  {64, 0x0eb64b3ef6eeb01f},
    {100, 0xa61f8d4c170fe531}, {200, 0xa6cb3c09bc829b24},
};

// A named row of bytes.
struct LibraryCase
{
    const char *name;
    std::string bytes;
};

TEST(Hash64, IsXXH64WhateverThePieces)
{
    for (const Vector &v : kVectors) {
        SCOPED_TRACE("length " + std::to_string(v.length));
        const std::string bytes = Pattern(v.length);
        EXPECT_EQ(Hash64::Of(bytes), v.hash);
        // Cut in two anywhere, and fed a byte at a time.
        for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
            Hash64 h;
            h.Update(std::string_view(bytes).substr(0, cut));
            h.Update(std::string_view(bytes).substr(cut));
            EXPECT_EQ(h.Digest(), v.hash) << "cut at " << cut;
        }
        Hash64 bytewise;
        for (const char c : bytes)
            bytewise.Update(std::string_view(&c, 1));
        EXPECT_EQ(bytewise.Digest(), v.hash);
    }
    Hash64 again;
    again.Update("something else entirely, longer than one stripe of 32 bytes");
    again.Reset();
    again.Update(Pattern(33));
    EXPECT_EQ(again.Digest(), 0x50a7cfc7ba588784u) << "Reset forgets what was fed";
}

TEST(AAHashOf, IsTheHashOfTheClipboardTextWithoutReplyNumbers)
{
    // The clipboard of an AA with the lines "a>>12" and "b" holds a>>12 CR LF b CR LF.
    EXPECT_EQ(AAHashOf("a>>12\r\nb\r\n"), 0x5b3379fdb7931b57u);
    EXPECT_EQ(AAHashOf(""), Hash64::Of(""));

    const std::vector<LibraryCase> same = {
        {"CR LF", "A\r\n\r\nB\r\n"},
        {"LF", "A\n\nB\n"},
        {"CR", "A\r\rB\r"},
        {"mixed", "A\r\n\rB\n"},
        {"no break after the last line", "A\r\n\r\nB"},
    };
    for (const LibraryCase &r : same) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(AAHashOf(r.bytes), Hash64::Of("A\r\n\r\nB\r\n"));
    }
    const std::vector<LibraryCase> other = {
        {"an empty line less", "A\r\nB\r\n"},
        {"an empty line more at the end", "A\r\n\r\nB\r\n\r\n"},
        {"a trailing space", "A\r\n\r\nB \r\n"},
        {"another byte", "A\r\n\r\nC\r\n"},
    };
    for (const LibraryCase &r : other) {
        SCOPED_TRACE(r.name);
        EXPECT_NE(AAHashOf(r.bytes), AAHashOf("A\r\n\r\nB\r\n"));
    }
}

// Libraries whose AAs the pass must number exactly as the list's index does.
const std::vector<LibraryCase> &Libraries()
{
    static const std::vector<LibraryCase> cases = {
        {"three AAs", CrLf({"A", SEP, "B1", "B2", SEP, "C"})},
        {"separator first and doubled", CrLf({SEP, "A", SEP, SEP, "B"})},
        {"separator last without a break", "A\r\n" + SEP},
        {"LF only", "A\n" + SEP + "\nB\n\nC\n"},
        {"CR only", "A\r" + SEP + "\rB\r"},
        {"38 hyphens and a space is no separator", CrLf({"A", SEP + " ", "B", SEP, "C"})},
        {"CR CR LF and LF CR", "A\r\r\nB\n\rC\r\n" + SEP + "\n\r\nD\r"},
        {"a NUL ends the text", "A\r\n" + SEP + "\r\nB\0C\r\n"s + SEP + "\r\nD"},
        {"a separator ended by a NUL", "A\r\n" + SEP + "\0B\r\n"s},
        {"only bytes after a NUL", "\0x\r\n"s},
        {"code page 932 art",
         CrLf({AnsiFromUtf8("　　∧＿∧"), AnsiFromUtf8("（´・ω・）"), SEP, AnsiFromUtf8("ソ表\\")})},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF"
                                         "\xE3\x81\x82\r\n" +
                                             SEP + "\r\n\xE3\x83\xBD\xEF\xBC\xBF\r\n"},
        {"empty file", ""},
    };
    return cases;
}

TEST(AAHashStream, NumbersTheAAsAsTheIndexDoes)
{
    for (const LibraryCase &c : Libraries()) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.Write("zubrik.txt", c.bytes);
        AAIndex index;
        ASSERT_EQ(index.Load(dir.File("zubrik.txt")), ReadStatus::Ok);
        std::vector<AAHash> alone;
        for (int k = 0; k < index.AAsInFile(); ++k)
            alone.push_back(AAHashOf(index.Text(k)));

        // The index's own bytes are code page 932 already for all but the UTF-8 row; the
        // pass over the file converts that one as the program reads it.
        IndexHashes source(index, dir.File("zubrik.txt"), IdentityOf(dir.File("zubrik.txt")));
        std::vector<AAHash> passed;
        std::vector<int> numbers;
        ASSERT_TRUE(source.ForEachHash([&](int aa, AAHash h) {
            numbers.push_back(aa);
            passed.push_back(h);
        }));
        EXPECT_EQ(passed, alone);
        for (std::size_t k = 0; k < numbers.size(); ++k)
            EXPECT_EQ(numbers[k], static_cast<int>(k));
        for (int k = 0; k < index.AAsInFile(); ++k) {
            if (!index.Text(k).empty()) {
                EXPECT_EQ(source.HashOf(k), alone[static_cast<std::size_t>(k)]) << "AA " << k;
            }
        }
    }
}

// The AAs' hashes the long way: every line split off, a new AA at each separator, each line
// hashed with CR LF after it.
std::vector<AAHash> HashesLineByLine(const std::string &bytes)
{
    std::vector<AAHash> out;
    if (bytes.empty())
        return out;
    Hash64 hash;
    for (const std::string &line : SplitLines(bytes)) {
        if (IsSeparator(line)) {
            out.push_back(hash.Digest());
            hash.Reset();
        } else {
            hash.Update(line);
            hash.Update("\r\n");
        }
    }
    out.push_back(hash.Digest());
    return out;
}

TEST(AAHashStream, GivesTheSameHashesForChunksCutAnywhere)
{
    for (const LibraryCase &c : Libraries()) {
        SCOPED_TRACE(c.name);
        const std::vector<AAHash> whole = HashesLineByLine(c.bytes);
        for (const std::size_t size : {1u, 2u, 3u, 7u, 39u, 40u, 4096u}) {
            std::vector<AAHash> cut;
            AAHashStream stream([&cut](int, AAHash h) { cut.push_back(h); });
            for (std::size_t at = 0; at < c.bytes.size(); at += size)
                stream.Feed(std::string_view(c.bytes).substr(at, size));
            stream.Finish();
            EXPECT_EQ(cut, whole) << "chunks of " << size;
            EXPECT_EQ(stream.Count(), static_cast<int>(whole.size()));
        }
    }
}

TEST(IndexHashes, RefusesAPassOverAnotherFileThanTheOneIndexed)
{
    TempDir dir;
    const std::string path = dir.File("zubrik.txt");
    dir.Write("zubrik.txt", CrLf({"A", SEP, "B"}));
    AAIndex index;
    ASSERT_EQ(index.Load(path), ReadStatus::Ok);
    const FileIdentity indexed = IdentityOf(path);
    dir.Write("zubrik.txt", CrLf({"B", SEP, "A"})); // the same size, another content
    IndexHashes source(index, path, indexed);
    int handed = 0;
    EXPECT_FALSE(source.ForEachHash([&handed](int, AAHash) { ++handed; }));
    EXPECT_EQ(handed, 0);
    EXPECT_EQ(source.HashOf(0), std::nullopt) << "the index reads nothing of another file";

    std::filesystem::remove(path);
    EXPECT_FALSE(source.ForEachHash([](int, AAHash) {}));
}

} // namespace
