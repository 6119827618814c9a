// Finding each entry's AA again in a library that changed: by its hash, at its remembered
// number first, and in one pass over the library only when that number no longer holds it.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "aalib/aaindex.h"
#include "favorites/favoritesstore.h"
#include "favorites/indexhashes.h"
#include "platform/files/filewatch.h"
#include "platform/text/textencoding.h"
#include "support/deflines.h"
#include "support/failureseams.h"
#include "support/recordingnotifier.h"
#include "support/tempdir.h"

namespace {

// A library of AA texts, counting what Resolve asks of it.
class FakeLibrary final : public AAHashSource
{
public:
    explicit FakeLibrary(const std::vector<std::string> &aas)
    {
        for (const std::string &aa : aas)
            hashes_.push_back(AAHashOf(aa));
    }
    int Count() const override { return static_cast<int>(hashes_.size()); }
    std::optional<AAHash> HashOf(int aa) override
    {
        ++hashOfCalls;
        if (aa < 0 || aa >= Count())
            return std::nullopt;
        return hashes_[static_cast<std::size_t>(aa)];
    }
    bool ForEachHash(const std::function<void(int, AAHash)> &each) override
    {
        ++passes;
        for (int k = 0; k < Count(); ++k) {
            if (breakAt && k == *breakAt)
                return false;
            each(k, hashes_[static_cast<std::size_t>(k)]);
        }
        return true;
    }

    int hashOfCalls = 0;
    int passes = 0;
    std::optional<int> breakAt; // the pass fails on reaching this AA

private:
    std::vector<AAHash> hashes_;
};

// What an entry is made of: copied (recent) or marked, AA text, number and first line then.
struct Made
{
    FavoriteKind kind;
    std::string text;
    int aa;
    std::string firstLine;
};

struct ResolveRow
{
    const char *name;
    std::vector<Made> made;
    std::vector<std::string> library; // the library now
    std::vector<int> found; // each entry's AA now, favourites first, then recent oldest made first
    int passes;
};

std::vector<int> Found(const FavoritesStore &store)
{
    std::vector<int> out;
    for (const FavoriteEntry &e : store.Favorites())
        out.push_back(e.aa);
    // Oldest first, as the rows make them.
    for (auto it = store.Recent().rbegin(); it != store.Recent().rend(); ++it)
        out.push_back(it->aa);
    return out;
}

TEST(Resolve, FindsEachEntryByItsHashNeverByItsPlaceOrFirstLine)
{
    const auto F = FavoriteKind::Favorite;
    const auto R = FavoriteKind::Recent;
    const std::string a = "A\r\n", b = "B\r\n", c = "C\r\n", x = "X\r\n";
    const std::vector<ResolveRow> rows = {
        {"the library unchanged: every number holds its AA, no pass",
         {{F, b, 1, "B"}, {R, c, 2, "C"}},
         {a, b, c},
         {1, 2},
         0},
        {"an AA put in before them: each found one further",
         {{F, b, 1, "B"}, {R, c, 2, "C"}},
         {x, a, b, c},
         {2, 3},
         1},
        {"the AA gone: gone, though an AA with its first line stands at its number",
         {{F, "B\r\nold body\r\n", 1, "B"}},
         {a, "B\r\nnew body\r\n", c},
         {kGone},
         1},
        {"the AA saved with LF line ends: the same AA",
         {{F, "B\r\nbody\r\n", 1, "B"}},
         {a, "B\nbody\n", c},
         {1},
         0},
        {"two equal AAs: the one nearest the number it had",
         {{F, x, 5, "X"}},
         {a, x, a, a, a, a, a, x, a},
         {7},
         1},
        {"two equal AAs as near: the lower number",
         {{F, x, 5, "X"}},
         {a, a, a, x, a, b, a, x},
         {3},
         1},
        {"the library shorter than the number: looked for, not read there",
         {{R, c, 10, "C"}},
         {c, a},
         {0},
         1},
        {"a favourite and a recent entry of one AA: both found",
         {{F, b, 1, "B"}, {R, b, 1, "B"}},
         {a, c, b},
         {2, 2},
         1},
        {"several moved: one pass for all",
         {{F, a, 0, "A"}, {F, b, 1, "B"}, {R, c, 2, "C"}, {R, x, 3, "X"}},
         {x, c, b, a},
         {3, 2, 1, 0},
         1},
        {"an empty library: all gone, nothing read",
         {{F, a, 0, "A"}, {R, b, 1, "B"}},
         {},
         {kGone, kGone},
         0},
    };
    for (const ResolveRow &row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        RecordingNotifier notifier;
        FavoritesStore store;
        store.Load(dir.File(kFavoritesFileName), notifier);
        for (const Made &m : row.made) {
            if (m.kind == FavoriteKind::Favorite)
                store.ToggleFavorite(m.aa, m.text, m.firstLine);
            else
                store.RecordCopy(m.aa, m.text, m.firstLine);
        }
        ASSERT_EQ(store.Save(), FavoritesStore::SaveResult::Saved);
        // Entries as a later run reads them: nothing but the file's fields.
        FavoritesStore later;
        ASSERT_EQ(later.Load(dir.File(kFavoritesFileName), notifier), ReadStatus::Ok);

        FakeLibrary library(row.library);
        const ResolveOutcome outcome = later.Resolve(library);
        EXPECT_EQ(Found(later), row.found);
        EXPECT_EQ(library.passes, row.passes);
        EXPECT_EQ(outcome.passed, row.passes > 0);
        EXPECT_TRUE(outcome.complete);
        EXPECT_EQ(outcome.hintsRead, library.hashOfCalls);
        EXPECT_LE(library.hashOfCalls, static_cast<int>(row.made.size()));

        // What was found anew is remembered, so the next Resolve needs no pass; what is gone
        // keeps the number it had, for a library that comes back.
        bool moved = false;
        for (std::size_t i = 0; i < row.found.size(); ++i)
            moved = moved || (row.found[i] != kGone && row.found[i] != row.made[i].aa);
        EXPECT_EQ(later.Changed(), moved);
        ASSERT_EQ(later.Save(), moved ? FavoritesStore::SaveResult::Saved
                                      : FavoritesStore::SaveResult::Unchanged);
        FavoritesStore next;
        next.Load(dir.File(kFavoritesFileName), notifier);
        FakeLibrary same(row.library);
        next.Resolve(same);
        EXPECT_EQ(Found(next), row.found);
        if (std::find(row.found.begin(), row.found.end(), kGone) == row.found.end()) {
            EXPECT_EQ(same.passes, 0) << "every number holds now";
        }
        EXPECT_TRUE(notifier.notices.empty());
    }
}

TEST(Resolve, APassThatFailsTrustsNothingItMet)
{
    TempDir dir;
    RecordingNotifier notifier;
    FavoritesStore store;
    store.Load(dir.File(kFavoritesFileName), notifier);
    store.ToggleFavorite(0, "A\r\n", "A");
    store.RecordCopy(1, "C\r\n", "C");
    ASSERT_EQ(store.Save(), FavoritesStore::SaveResult::Saved);

    // C's number now holds B; the pass meets C at 2 and fails at 3.
    FakeLibrary moved({"A\r\n", "B\r\n", "C\r\n", "C\r\n"});
    moved.breakAt = 3;
    const ResolveOutcome outcome = store.Resolve(moved);
    EXPECT_TRUE(outcome.passed);
    EXPECT_FALSE(outcome.complete);
    EXPECT_EQ(store.Favorites()[0].aa, 0) << "found at its number, before the pass";
    EXPECT_EQ(store.Recent()[0].aa, kGone) << "the C the broken pass met is not taken";
    EXPECT_EQ(store.Recent()[0].hint, 1);
    EXPECT_FALSE(store.Changed());

    FakeLibrary whole({"A\r\n", "B\r\n", "C\r\n", "C\r\n"});
    EXPECT_TRUE(store.Resolve(whole).complete);
    EXPECT_EQ(store.Recent()[0].aa, 2);
}

// The list's index over a real library that changes on disk: the AAs' numbers move, one
// goes, and the library is saved again in UTF-8 with LF line ends.
TEST(Resolve, FollowsTheLibraryOnDiskThroughTheListsIndex)
{
    TempDir dir;
    RecordingNotifier notifier;
    const std::string library = dir.File("zubrik.txt");
    const auto load = [&](AAIndex &index) {
        EXPECT_EQ(index.Load(library), ReadStatus::Ok);
        return IndexHashes(index, library, IdentityOf(library));
    };
    dir.Write("zubrik.txt", CrLf({"A", SEP, "B", "b", SEP, "C", SEP, "D"}));
    FavoritesStore store;
    store.Load(dir.File(kFavoritesFileName), notifier);
    {
        AAIndex index;
        IndexHashes source = load(index);
        store.ToggleFavorite(1, index.Text(1), index.FirstLine(1));
        store.RecordCopy(3, index.Text(3), index.FirstLine(3));
        store.RecordCopy(2, index.Text(2), index.FirstLine(2));
    }

    struct Step
    {
        const char *name;
        std::string bytes;
        int favourite; // where B is now
        int recentC;
        int recentD;
        int wholeReads; // passes over the file
    };
    const std::vector<Step> steps = {
        {"two AAs put in at the top",
         CrLf({"N", SEP, "M", SEP, "A", SEP, "B", "b", SEP, "C", SEP, "D"}), 3, 4, 5, 1},
        {"the same again: every number holds",
         CrLf({"N", SEP, "M", SEP, "A", SEP, "B", "b", SEP, "C", SEP, "D"}), 3, 4, 5, 0},
        {"B taken out, and a B of other lines where it was",
         CrLf({"N", SEP, "M", SEP, "A", SEP, "B", "x", SEP, "C", SEP, "D"}), kGone, 4, 5, 1},
        {"saved again in UTF-8 with LF line ends",
         "\xEF\xBB\xBFN\n" + SEP + "\nM\n" + SEP + "\nA\n" + SEP + "\nB\nx\n" + SEP + "\nC\n" +
             SEP + "\nD\n",
         kGone, 4, 5, 1},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        dir.Write("zubrik.txt", step.bytes);
        AAIndex index;
        IndexHashes source = load(index);
        const ScopedReadCounter reads("zubrik.txt");
        const ResolveOutcome outcome = store.Resolve(source);
        ASSERT_EQ(store.Favorites().size(), 1u);
        ASSERT_EQ(store.Recent().size(), 2u);
        EXPECT_EQ(store.Favorites()[0].aa, step.favourite);
        EXPECT_EQ(store.Recent()[0].aa, step.recentC);
        EXPECT_EQ(store.Recent()[1].aa, step.recentD);
        EXPECT_TRUE(outcome.complete);
        EXPECT_EQ(outcome.passed ? 1 : 0, step.wholeReads);
        // Each AA read at a remembered number, and the pass: the library once at most.
        EXPECT_EQ(reads.Reads(), outcome.hintsRead + step.wholeReads);
        EXPECT_EQ(store.Favorites()[0].firstLine, "B") << "a gone AA keeps its first line";
    }
}

} // namespace
