/*
 * Keeps one favourites file's two lists in memory between Load and Save. Load fills them and,
 * through loaded_ and writable_, decides whether Save may write at all. ToggleFavorite,
 * RemoveFavorite and RecordCopy edit the lists and set changed_, which Save clears only once the
 * new file is in place. Resolve matches each entry's hash to an AA number in the library, filling
 * aa and updating hints. Entries are reached through Find pointers into the vectors, which hold
 * only until a vector next grows or shrinks.
 */
#include "favorites/favoritesstore.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <optional>
#include <unordered_map>

#include "aalib/aaindex.h"
#include "platform/files/atomicfile.h"
#include "platform/files/programfolders.h"
#include "platform/notices/notices.h"
#include "platform/text/codepage.h"

namespace {

// A few hundred entries of a line each; anything far larger is not a favourites file.
constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;

// The list shows no more of a line than the index gives it; a longer one is cut at a
// character start.
AnsiString CutFirstLine(std::string_view line)
{
    if (line.size() <= AAIndex::kTitleBytes)
        return AnsiString(line);
    std::size_t end = AAIndex::kTitleBytes;
    // Steps back from the byte limit to a character start, so a two-byte character split by the
    // limit is dropped whole; reaching 0 gives an empty line.
    while (end > 0 && !IsCharacterStart(line, end))
        --end;
    return AnsiString(line.substr(0, end));
}

// A linear search by hash; the pointer it returns is into the vector and is invalidated by the
// next insert or erase on it.
FavoriteEntry *Find(std::vector<FavoriteEntry> &list, AAHash hash)
{
    const auto it = std::find_if(list.begin(), list.end(),
                                 [hash](const FavoriteEntry &e) { return e.hash == hash; });
    return it == list.end() ? nullptr : &*it;
}

long long Distance(int a, int b)
{
    // Both values are widened before subtracting, so no pair of ints can overflow the difference.
    return std::llabs(static_cast<long long>(a) - b);
}

} // namespace

ReadStatus FavoritesStore::Load(const AnsiString &path, Notifier &notifier)
{
    path_ = path;
    // loaded_ is set even if the read then fails, so Save can tell a failed Load from none.
    file_ = FavoritesFile();
    loaded_ = true;
    writable_ = false;
    changed_ = false;
    ReadStatus status = ReadStatus::Failed;
    try {
        AnsiString bytes;
        // Missing is not Failed: the store stays empty but writable, and Save creates the file.
        // Any parse result other than Ok counts as a failed read.
        status = ReadWholeFile(path, bytes, kMaxFileBytes);
        if (status == ReadStatus::Ok && ParseFavorites(bytes, file_) != FavoritesParse::Ok)
            status = ReadStatus::Failed;
    } catch (const std::exception &) {
        status = ReadStatus::Failed;
    }
    if (status == ReadStatus::Failed) {
        // Parsing may have filled part of file_ before failing, so it is emptied again; writable_
        // stays false, so Save refuses for the rest of the run.
        file_ = FavoritesFile();
        notifier.ShowNotice(AnsiFromUtf8(notices::kFavoritesReadFailed));
        return status;
    }
    writable_ = true;
    return status;
}

bool FavoritesStore::ToggleFavorite(int aa, std::string_view aaBytes, std::string_view firstLine)
{
    const AAHash hash = AAHashOf(aaBytes);
    changed_ = true;
    std::vector<FavoriteEntry> &list = file_.favorites;
    if (FavoriteEntry *e = Find(list, hash)) {
        list.erase(list.begin() + (e - list.data()));
        return false;
    }
    // Any negative number is clamped to -1 (kGone) for both hint and aa; a new favourite starts at
    // count 0, since it counts only copies made while it is marked.
    list.push_back({FavoriteKind::Favorite, 0, hash, std::max(aa, -1), CutFirstLine(firstLine),
                    std::max(aa, kGone)});
    return true;
}

bool FavoritesStore::IsFavorite(std::string_view aaBytes) const
{
    const AAHash hash = AAHashOf(aaBytes);
    return std::any_of(file_.favorites.begin(), file_.favorites.end(),
                       [hash](const FavoriteEntry &e) { return e.hash == hash; });
}

void FavoritesStore::RemoveFavorite(std::size_t i)
{
    if (i >= file_.favorites.size())
        return;
    file_.favorites.erase(file_.favorites.begin() + static_cast<std::ptrdiff_t>(i));
    changed_ = true;
}

void FavoritesStore::RecordCopy(int aa, std::string_view aaBytes, std::string_view firstLine)
{
    const AAHash hash = AAHashOf(aaBytes);
    const int number = std::max(aa, -1);
    changed_ = true;
    // The favourite's hint and aa follow the copy, but its first line stays as it was when marked.
    if (FavoriteEntry *f = Find(file_.favorites, hash)) {
        f->count = std::min(kMaxCount, f->count + 1);
        f->hint = number;
        f->aa = number;
    }
    std::vector<FavoriteEntry> &recent = file_.recent;
    FavoriteEntry entry{FavoriteKind::Recent, 0, hash, number, CutFirstLine(firstLine), number};
    // An earlier recent entry of this AA passes on its count and is removed, so it comes back only
    // at the front: one at count 3 returns as count 4 at index 0.
    if (FavoriteEntry *r = Find(recent, hash)) {
        entry.count = r->count;
        recent.erase(recent.begin() + (r - recent.data()));
    }
    entry.count = std::min(kMaxCount, entry.count + 1);
    recent.insert(recent.begin(), std::move(entry));
    // Entries past the limit are at the back, so resizing drops the oldest.
    if (recent.size() > kRecentLimit)
        recent.resize(kRecentLimit);
}

ResolveOutcome FavoritesStore::Resolve(AAHashSource &source)
{
    ResolveOutcome outcome;
    const int count = source.Count();
    // The entries whose remembered number no longer holds their AA, by the hash they want.
    std::unordered_map<AAHash, std::vector<FavoriteEntry *>> wanted;
    std::unordered_map<int, std::optional<AAHash>> atHint; // each AA read once
    for (std::vector<FavoriteEntry> *list : {&file_.favorites, &file_.recent}) {
        for (FavoriteEntry &e : *list) {
            // Every entry starts gone, so one matched neither by its hint nor in the pass reads as
            // gone.
            e.aa = kGone;
            if (e.hint >= 0 && e.hint < count) {
                // Entries sharing a hint share one read; hintsRead counts the distinct numbers
                // read. A nullopt from HashOf compares unequal, so that entry goes to the pass.
                auto [it, added] = atHint.try_emplace(e.hint);
                if (added) {
                    ++outcome.hintsRead;
                    it->second = source.HashOf(e.hint);
                }
                if (it->second == e.hash) {
                    e.aa = e.hint;
                    continue;
                }
            }
            // These pointers stay valid because neither vector changes size during Resolve.
            wanted[e.hash].push_back(&e);
        }
    }
    // With nothing wanted, or an empty library, no pass runs and passed stays false.
    if (wanted.empty() || count <= 0)
        return outcome;

    outcome.passed = true;
    std::unordered_map<FavoriteEntry *, int> best; // the nearest AA found so far
    const bool whole = source.ForEachHash([&](int aa, AAHash hash) {
        const auto it = wanted.find(hash);
        if (it == wanted.end())
            return;
        for (FavoriteEntry *e : it->second) {
            // The first equal AA seen is stored; a later one replaces it only when strictly nearer
            // the hint, so a tie keeps the earlier one. With hint 10 and equal AAs at 7 and 14, 7
            // wins at distance 3. An entry with no hint keeps the first one seen.
            const auto [at, added] = best.try_emplace(e, aa);
            if (!added && e->hint >= 0 && Distance(aa, e->hint) < Distance(at->second, e->hint))
                at->second = aa;
        }
    });
    // After a failed pass no entry is updated: those wanted stay gone and keep their hints.
    if (!whole) {
        outcome.complete = false;
        return outcome;
    }
    for (const auto &[e, aa] : best) {
        e->aa = aa;
        // Only a moved AA marks the file changed; an entry not found in the pass keeps its old
        // hint.
        if (e->hint != aa) {
            e->hint = aa;
            changed_ = true;
        }
    }
    return outcome;
}

FavoritesStore::SaveResult FavoritesStore::Save()
{
    // Save is refused before Load and after a Load that failed, so an unreadable file is not
    // overwritten.
    if (!loaded_ || !writable_)
        return SaveResult::Refused;
    if (!changed_)
        return SaveResult::Unchanged;
    try {
        // Through a symbolic link we replace the file it names, not the link.
        const std::optional<SaveTarget> target = FindSaveTarget(path_);
        if (!target)
            return SaveResult::Failed;
        AtomicFile file;
        if (!file.Open(target->path, {AtomicFile::TempName::ProcessTagged, true, true},
                       target->exists))
            return SaveResult::Failed;
        file.Write(FormatFavorites(file_));
        if (file.Commit(target->exists ? &target->st : nullptr) != AtomicFile::Result::Placed)
            return SaveResult::Failed;
        // changed_ is cleared only after the file is placed, so a failure keeps the changes for
        // another Save.
        changed_ = false;
        return SaveResult::Saved;
    } catch (const std::exception &) {
        return SaveResult::Failed;
    }
}

bool SaveFavorites(FavoritesStore &store, const AnsiString &folder)
{
    if (!MakeFolders(folder))
        return false;
    const FavoritesStore::SaveResult result = store.Save();
    // Unchanged counts as success because nothing needed writing; Refused and Failed give false.
    return result == FavoritesStore::SaveResult::Saved ||
           result == FavoritesStore::SaveResult::Unchanged;
}
