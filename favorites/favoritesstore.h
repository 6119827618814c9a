#pragma once

#include <string_view>
#include <vector>

#include "favorites/aahashsource.h"
#include "favorites/favoritesfile.h"
#include "platform/text/ansistring.h"
#include "platform/files/filebytes.h"
#include "platform/notices/notifier.h"

// The favourites file lives beside the settings file, in the folder the settings use.
inline constexpr const char kFavoritesFileName[] = "Zubrik.favorites";

// What the result of a Resolve cost.
struct ResolveOutcome
{
    int hintsRead = 0;    // AAs read one by one, each at an entry's remembered number
    bool passed = false;  // the whole library was read, once
    bool complete = true; // false: the pass failed, and what it would have found reads as gone
};

// The poster's favourite AAs and the AAs copied last, kept in the favourites file. Every
// entry names its AA by the hash of its bytes, never by its number or its first line, so a
// changed library shows each entry at its AA's new place or as gone, never as another AA.
// A favourite and a recent entry of the same AA are two entries. The store is used on one
// thread; it writes its file only when Save is called.
class FavoritesStore
{
public:
    // Reads the file at `path` (the settings folder and kFavoritesFileName), dropping what
    // was held. Missing: the store starts empty and Save creates the file. Failed (the file
    // cannot be read whole, is not a regular file, is in UTF-16 or UTF-32, or names another
    // version of the layout): reported through `notifier`, the store is empty and Save
    // leaves that file alone for the rest of the run. Every entry reads as gone until the
    // first Resolve.
    ReadStatus Load(const AnsiString &path, Notifier &notifier);

    // Marks AA `aa` (its bytes as AAHashOf takes them, and the text the list shows for it)
    // as a favourite, after the others, or takes the mark off. True when it is one now.
    bool ToggleFavorite(int aa, std::string_view aaBytes, std::string_view firstLine);
    bool IsFavorite(std::string_view aaBytes) const;
    // Takes favourite `i` (of Favorites()) off, one that is gone from the library too.
    void RemoveFavorite(std::size_t i);
    // A copy of AA `aa` (its bytes as stored, not the view with its reply numbers): its
    // recent entry goes to the top with its count one up (a new one starts at 1), at most
    // kRecentLimit are kept, and a favourite of it counts the copy too.
    void RecordCopy(int aa, std::string_view aaBytes, std::string_view firstLine);

    const std::vector<FavoriteEntry> &Favorites() const { return file_.favorites; }
    const std::vector<FavoriteEntry> &Recent() const { return file_.recent; }

    // Finds every entry's AA in the library `source` gives: an entry whose remembered number
    // still holds its hash is there, read one AA each; the others are looked for in one pass
    // over the library, and only when there are any. Of equal AAs, the one nearest the
    // remembered number is taken, the lower number of two as near. Not found: kGone. A
    // number found anew is remembered, and the file then changed.
    ResolveOutcome Resolve(AAHashSource &source);

    // Something was changed since the file was last read or written.
    bool Changed() const { return changed_; }

    enum class SaveResult {
        Saved,
        Unchanged, // nothing to write; the file was not touched
        Failed,    // the file could not be written; it is as it was, and the changes are kept
        Refused,   // Load could not read the file, so it is not overwritten
    };
    // Writes the file through a temporary file beside it, synced and renamed over it, so a
    // crash or a full disk leaves the old file whole. Through a symbolic link the file it
    // names is replaced; a file with other hard links gets the new content in place once it
    // is whole beside it; a file with no write permission bit is read-only, even for root.
    // The folder must exist.
    SaveResult Save();

private:
    AnsiString path_;
    FavoritesFile file_;
    bool loaded_ = false;   // Load ran
    bool writable_ = false; // and found the file missing or read it whole
    bool changed_ = false;
};

// Saves `store` (see Save), the folder `folder` made first when it is missing. True when the
// file now holds what the store holds.
bool SaveFavorites(FavoritesStore &store, const AnsiString &folder);
