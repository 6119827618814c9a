// The favourites file: what it holds, how it reads back, and what becomes of lines it does
// not understand.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "favorites/favoritesfile.h"
#include "favorites/favoritesstore.h"
#include "platform/notices/notices.h"
#include "platform/text/codepage.h"
#include "support/failureseams.h"
#include "support/recordingnotifier.h"
#include "support/tempdir.h"

namespace {

using namespace std::string_literals;

// The fields the file keeps (not where the AA is now, which only a Resolve tells).
struct Stored
{
    FavoriteKind kind;
    long long count;
    // Stands for the AA's bytes; the file writes it as 16 hex digits.
    AAHash hash;
    // -1 where the file holds '-', as the R line of the layout test shows; otherwise the position
    // the AA was copied from.
    int hint;
    std::string firstLine;
    // Defaulted equality, so whole vectors of entries compare in one EXPECT_EQ.
    bool operator==(const Stored &) const = default;
};

// Prints a Stored in failure messages: the kind letter, the count, the hash in hex, the hint and
// the first line in brackets. std::dec switches back so the hint prints in decimal.
std::ostream &operator<<(std::ostream &os, const Stored &s)
{
    return os << (s.kind == FavoriteKind::Favorite ? "F " : "R ") << s.count << " " << std::hex
              << s.hash << std::dec << " " << s.hint << " [" << s.firstLine << "]";
}

// Drops the aa field, which a load leaves at kGone until a Resolve, so entries from a fresh load
// compare with those of the store that wrote them.
std::vector<Stored> StoredOf(const std::vector<FavoriteEntry> &entries)
{
    std::vector<Stored> out;
    for (const FavoriteEntry &e : entries)
        out.push_back({e.kind, e.count, e.hash, e.hint, e.firstLine});
    return out;
}

// First lines with every byte the escaping must carry: TAB, CR, LF and the backslash itself
// (also as the second byte of a two-byte character), a lead byte without its second byte.
struct FirstLineRow
{
    const char *name;
    std::string line;
};
// Each row becomes one favourite and one recent entry in the round-trip test. The NUL row needs
// the s suffix, since a plain literal would end at the NUL.
const std::vector<FirstLineRow> kFirstLines = {
    {"plain ASCII", "(*'-')"},
    {"empty", ""},
    {"a TAB inside", "a\tb"},
    {"CR, LF and CR LF", "a\rb\nc\r\n"},
    {"a backslash and a backslash before t", "\\ \\t \\\\n"},
    {"a backslash at the end", "end\\"},
    {"two-byte characters ending in 0x5C", AnsiFromUtf8("ソ表能")},
    {"kana and art", AnsiFromUtf8("（´・ω・｀）ｼｮﾎﾞｰﾝ　∧＿∧")},
    {"a lead byte before a TAB", "\x83\t\x83"},
    {"bytes no character starts with", "\xFD\xFE\xFF\x80\xA0"},
    {"blanks around it", "  x  "},
    {"a NUL byte", "a\0b"s},
};

TEST(FavoritesFile, EveryFieldReadsBackAsItWasWritten)
{
    TempDir dir;
    RecordingNotifier notifier;
    const std::string path = dir.File(kFavoritesFileName);
    FavoritesStore store;
    // The temporary folder holds no file yet, so the load reports Missing and the store starts
    // empty.
    ASSERT_EQ(store.Load(path, notifier), ReadStatus::Missing);
    int aa = 0;
    for (const FirstLineRow &row : kFirstLines) {
        const std::string bytes = "AA " + std::string(row.name) + "\r\n";
        // True means the toggle marked the AA. The bytes differ by row name, so no toggle takes
        // off an earlier mark.
        EXPECT_TRUE(store.ToggleFavorite(aa, bytes, row.line));
        // Each row is copied twice at position aa + 1000, after it was marked. The favourite read
        // back carries that hint and a count of 2, for row 0 hint 1000.
        store.RecordCopy(aa + 1000, bytes, row.line);
        store.RecordCopy(aa + 1000, bytes, row.line);
        ++aa;
    }
    // INT_MAX checks that the hint field carries the largest int through writing and reading. This
    // copy is the newest, so it stands at the front of Recent.
    store.RecordCopy(INT_MAX, "the last AA a library can have", "last");
    ASSERT_EQ(store.Save(), FavoritesStore::SaveResult::Saved);

    FavoritesStore again;
    ASSERT_EQ(again.Load(path, notifier), ReadStatus::Ok);
    EXPECT_EQ(StoredOf(again.Favorites()), StoredOf(store.Favorites()));
    EXPECT_EQ(StoredOf(again.Recent()), StoredOf(store.Recent()));
    ASSERT_EQ(again.Favorites().size(), kFirstLines.size());
    for (std::size_t i = 0; i < kFirstLines.size(); ++i) {
        SCOPED_TRACE(kFirstLines[i].name);
        EXPECT_EQ(again.Favorites()[i].firstLine, kFirstLines[i].line);
        EXPECT_EQ(again.Favorites()[i].hint, static_cast<int>(i) + 1000) << "where it was copied";
        EXPECT_EQ(again.Favorites()[i].count, 2) << "the copies made while it was one";
        EXPECT_EQ(again.Favorites()[i].aa, kGone) << "not looked for yet";
    }
    EXPECT_EQ(again.Recent().front().hint, INT_MAX);
    EXPECT_TRUE(notifier.notices.empty());
    // A fresh load counts as unchanged, so a Save right after it would write nothing.
    EXPECT_FALSE(again.Changed());

    // What was read is written again byte for byte, and no line holds a raw TAB too many,
    // a CR or an LF of a first line.
    const std::string bytes = dir.Read(kFavoritesFileName);
    FavoritesFile parsed;
    // ParseFavorites and FormatFavorites work on the bytes alone, without a store. kept holds the
    // lines not understood, none here since the store wrote every line.
    ASSERT_EQ(ParseFavorites(bytes, parsed), FavoritesParse::Ok);
    EXPECT_EQ(FormatFavorites(parsed), bytes);
    EXPECT_TRUE(parsed.kept.empty());
}

TEST(FavoritesFile, IsTheLayoutTheReadmeDescribes)
{
    const std::string written = "Zubrik.favorites\t1\r\n"
                                "F\t3\t00000000000000ff\t12\t\\\\o/\\tyay\r\n"
                                "R\t7\tFFFFFFFFFFFFFFFF\t-\t\x83\\\\\r\n";
    FavoritesFile file;
    ASSERT_EQ(ParseFavorites(written, file), FavoritesParse::Ok);
    EXPECT_EQ(StoredOf(file.favorites),
              (std::vector<Stored>{{FavoriteKind::Favorite, 3, 0xff, 12, "\\o/\tyay"}}));
    EXPECT_EQ(StoredOf(file.recent),
              (std::vector<Stored>{{FavoriteKind::Recent, 7, ~AAHash{0}, -1, "\x83\\"}}));
    // Written back: the hash in lower case, nothing else changed.
    std::string lower = written;
    // Hex digits read in either case but are written in lower case, so only this span differs.
    lower.replace(lower.find("FFFFFFFFFFFFFFFF"), 16, "ffffffffffffffff");
    EXPECT_EQ(FormatFavorites(file), lower);

    // LF line ends, no version line and no break after the last line read the same.
    FavoritesFile bare;
    ASSERT_EQ(ParseFavorites("F\t3\t00000000000000ff\t12\t\\\\o/\\tyay\n\n"
                             "R\t7\tffffffffffffffff\t-\t\x83\\\\",
                             bare),
              FavoritesParse::Ok);
    EXPECT_EQ(StoredOf(bare.favorites), StoredOf(file.favorites));
    EXPECT_EQ(StoredOf(bare.recent), StoredOf(file.recent));
    EXPECT_TRUE(bare.kept.empty()) << "blank lines are dropped";
}

// A line the program does not understand is neither an entry nor lost: the good lines
// around it load, and it is written back, byte for byte, after the entries.
TEST(FavoritesFile, KeepsEveryLineItDoesNotUnderstand)
{
    // Every bad line is a valid line with one thing changed, so each row breaks one rule.
    const std::string hash = "\t0123456789abcdef\t";
    // The limits these rows show: no count of 19 digits, no hint above 2147483647 or below zero
    // ('-' is the only way to write no hint), and the kind only as an upper-case F or R.
    const std::vector<FirstLineRow> bad = {
        {"another kind", "X\t1" + hash + "0\tx"},
        {"a kind in lower case", "f\t1" + hash + "0\tx"},
        {"four fields", "F\t1" + hash + "0"},
        {"six fields: a raw TAB in the first line", "F\t1" + hash + "0\tx\ty"},
        {"a raw CR in the first line", "F\t1" + hash + "0\tx\ry"},
        {"no count", "F\t" + hash + "0\tx"},
        {"a count that is no number", "F\tone" + hash + "0\tx"},
        {"a negative count", "F\t-1" + hash + "0\tx"},
        {"a count of 19 digits", "F\t1000000000000000000" + hash + "0\tx"},
        {"a hash of 15 digits", "F\t1\t0123456789abcde\t0\tx"},
        {"a hash of 17 digits", "F\t1\t0123456789abcdef0\t0\tx"},
        {"a hash that is not hexadecimal", "F\t1\t0123456789abcdeg\t0\tx"},
        {"a hint that is no number", "F\t1" + hash + "x\tx"},
        {"a hint an int does not hold", "F\t1" + hash + "2147483648\tx"},
        {"a negative hint", "R\t1" + hash + "-1\tx"},
        {"an escape the layout does not have", "R\t1" + hash + "0\ta\\qb"},
        {"a backslash ending the line", "R\t1" + hash + "0\ta\\"},
        {"a version line that is not the first", "Zubrik.favorites\t1"},
        {"text of another program", AnsiFromUtf8("お気に入り")},
    };
    const std::string good1 = "F\t2\t1111111111111111\t5\tfirst\r\n";
    const std::string good2 = "R\t4\t2222222222222222\t-\tsecond\r\n";
    for (const FirstLineRow &row : bad) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        const std::string path = dir.File(kFavoritesFileName);
        // The bad line stands between the two good ones, so parsing must carry on after it.
        dir.Write(kFavoritesFileName,
                  std::string(kFavoritesHeader) + "\r\n" + good1 + row.line + "\r\n" + good2);
        RecordingNotifier notifier;
        FavoritesStore store;
        ASSERT_EQ(store.Load(path, notifier), ReadStatus::Ok);
        EXPECT_TRUE(notifier.notices.empty());
        EXPECT_EQ(
            StoredOf(store.Favorites()),
            (std::vector<Stored>{{FavoriteKind::Favorite, 2, 0x1111111111111111, 5, "first"}}));
        EXPECT_EQ(
            StoredOf(store.Recent()),
            (std::vector<Stored>{{FavoriteKind::Recent, 4, 0x2222222222222222, -1, "second"}}));

        // A copy marks the store changed; without one, Save would report Unchanged and write
        // nothing to compare.
        store.RecordCopy(9, "new AA\r\n", "new");
        ASSERT_EQ(store.Save(), FavoritesStore::SaveResult::Saved);
        const std::string after = dir.Read(kFavoritesFileName);
        // The line the store should write for the new copy: count 1, AAHashOf of its bytes as 16
        // lower-case hex digits, hint 9, then its first line.
        const std::string newLine = "R\t1\t" + [] {
            char hex[17];
            std::snprintf(hex, sizeof hex, "%016llx",
                          static_cast<unsigned long long>(AAHashOf("new AA\r\n")));
            return std::string(hex);
        }() + "\t9\tnew\r\n";
        // Favourites come first, then recent entries newest first, so the new copy stands before
        // good2, and the kept line moves after every entry.
        EXPECT_EQ(after, std::string(kFavoritesHeader) + "\r\n" + good1 + newLine + good2 +
                             row.line + "\r\n");
    }
}

TEST(FavoritesFile, MergesAnAAListedTwiceAndKeepsTheNewestFiftyRecent)
{
    // Three lines of one hash. The two F lines merge into one with the first's hint and text and a
    // count of 2 + 3 = 5. The R line stays a separate recent entry.
    std::string text = "F\t2\t1111111111111111\t5\tfirst\r\n"
                       "F\t3\t1111111111111111\t8\tagain\r\n"
                       "R\t1\t1111111111111111\t5\tfirst\r\n";
    for (int i = 0; i < 60; ++i) {
        char line[64];
        // %016x on an unsigned value gives the 16 hex digits the hash field needs; line i has
        // count i + 1, hint i and title r<i>.
        std::snprintf(line, sizeof line, "R\t%d\t%016x\t%d\tr%d\r\n", i + 1, 0x100u + i, i, i);
        text += line;
    }
    FavoritesFile file;
    ASSERT_EQ(ParseFavorites(text, file), FavoritesParse::Ok);
    EXPECT_EQ(StoredOf(file.favorites),
              (std::vector<Stored>{{FavoriteKind::Favorite, 5, 0x1111111111111111, 5, "first"}}))
        << "one entry an AA; the first line's place and text, both counts";
    // Recent lines stand newest first, so the first fifty survive: the hash-1111 line and r0 to
    // r48; r49 to r59 are dropped.
    ASSERT_EQ(file.recent.size(), kRecentLimit);
    EXPECT_EQ(file.recent.front().hash, 0x1111111111111111u) << "a favourite's AA is recent too";
    EXPECT_EQ(file.recent.back().firstLine, "r48") << "the newest fifty, as they stand";
}

// A file the program cannot read whole is reported and never overwritten: what the user
// kept in it must not be replaced by an empty list.
TEST(FavoritesFile, AFileThatCannotBeReadIsReportedAndLeftAlone)
{
    struct Row
    {
        const char *name;
        std::string bytes;
        std::size_t failAfter; // a read that fails after this many bytes; 0 for none
    };
    const std::string good = "F\t2\t1111111111111111\t5\tfirst\r\n";
    // Each row must fail the whole load: a version above 1, a version that is no number, a wider
    // encoding's byte-order mark, or a read cut off after 10 bytes.
    const std::vector<Row> rows = {
        {"a later version of the layout", "Zubrik.favorites\t2\r\n" + good, 0},
        {"a version line of no number", "Zubrik.favorites\tnew\r\n" + good, 0},
        {"UTF-16",
         "\xFF\xFE"
         "F\0\t\0"s,
         0},
        {"UTF-32", "\x00\x00\xFE\xFF"s + good, 0},
        {"a read that fails part-way", std::string(kFavoritesHeader) + "\r\n" + good, 10},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        const std::string path = dir.File(kFavoritesFileName);
        dir.Write(kFavoritesFileName, row.bytes);
        RecordingNotifier notifier;
        FavoritesStore store;
        {
            // The read failure is in place only around Load; it ends before Save and before the
            // file is read back.
            std::optional<ScopedReadFailure> failure;
            if (row.failAfter > 0)
                failure.emplace(row.failAfter);
            EXPECT_EQ(store.Load(path, notifier), ReadStatus::Failed);
        }
        EXPECT_EQ(notifier.notices,
                  std::vector<std::string>{AnsiFromUtf8(notices::kFavoritesReadFailed)});
        EXPECT_TRUE(store.Favorites().empty());
        // A store whose load failed still takes changes in memory, so the refusal below is not
        // just for want of a change.
        EXPECT_TRUE(store.ToggleFavorite(0, "A\r\n", "A"));
        // Refused, not Failed: the store will not write over a file it could not read, so the
        // bytes on disk stay row.bytes.
        EXPECT_EQ(store.Save(), FavoritesStore::SaveResult::Refused);
        EXPECT_EQ(dir.Read(kFavoritesFileName), row.bytes);
    }
}

} // namespace
