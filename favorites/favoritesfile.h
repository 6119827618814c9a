#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "favorites/aahash.h"
#include "platform/text/ansistring.h"

// The favourites file's layout, on code page 932 bytes, each line ended by CR LF (LF alone
// is read too):
//
//   Zubrik.favorites<TAB>1                          the first line: the layout's version
//   F<TAB>count<TAB>hash<TAB>hint<TAB>first line    a favourite, in the order they were marked
//   R<TAB>count<TAB>hash<TAB>hint<TAB>first line    a recent AA, the newest first
//
// count: decimal; for a recent AA how often it was copied, for a favourite how often it was
// copied while it was one. hash: AAHashOf of the AA, 16 hexadecimal digits. hint: the AA's
// number when it was last found, decimal, or "-" when none is known. first line: the text
// the list showed for it, byte for byte, with "\" written "\\", TAB "\t", CR "\r" and LF
// "\n" (every 0x5C byte doubled, the second byte of a two-byte character too).
//
// A line that is not one of these is kept byte for byte and written back after the
// entries; blank lines are dropped. A later line for an AA already listed in its kind adds
// its count to the first; recent AAs beyond kRecentLimit are dropped, the oldest first.
inline constexpr const char kFavoritesHeader[] = "Zubrik.favorites\t1";
inline constexpr std::size_t kRecentLimit = 50;
// Counts stop growing here, well inside what the file's digits and a long long hold.
inline constexpr long long kMaxCount = 999'999'999'999'999'999;
// Where an entry's AA is when it is not in the library (or not looked for yet).
inline constexpr int kGone = -1;

enum class FavoriteKind { Favorite, Recent };

struct FavoriteEntry
{
    FavoriteKind kind = FavoriteKind::Favorite;
    long long count = 0;
    AAHash hash = 0;
    int hint = -1; // the AA number where it was last found; -1 when none is known
    AnsiString firstLine;
    // Not in the file: the AA's number now, as the last Resolve, copy or mark found it.
    int aa = kGone;
    bool operator==(const FavoriteEntry &) const = default;
};

struct FavoritesFile
{
    std::vector<FavoriteEntry> favorites; // in the order they were marked
    std::vector<FavoriteEntry> recent;    // the newest first
    std::vector<AnsiString> kept;         // lines not understood, byte for byte
};

enum class FavoritesParse {
    Ok,
    // The first line names another version of the layout: nothing is taken from it.
    OtherVersion,
    // UTF-16 or UTF-32 by its byte-order mark, which the program does not read.
    WideText,
};

// Reads the bytes of a favourites file into `out` (emptied first).
FavoritesParse ParseFavorites(std::string_view bytes, FavoritesFile &out);
// The bytes of the file: the version line, the favourites, the recent AAs, the kept lines.
AnsiString FormatFavorites(const FavoritesFile &file);
