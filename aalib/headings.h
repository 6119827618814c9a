#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/text/ansistring.h"

class AAIndex;

// The headings of a library (code page 932 bytes) and the places they make: the folders and
// files of a collection imported with headings, and the collection's own groups of AAs.
//
// A heading is a one-line AA "【…】": its text begins with "【", its one line ends with a
// "】" that starts a character, blanks (spaces, tabs, full-width spaces) may follow it, and a
// line break may end the AA; nothing else may be on the line or after it. "【】" names nothing
// and is no heading.
//
// A heading "【P】" is a path heading when P holds a "/" and none of its parts is empty, or
// when the AA right after it is a path heading "【P/…】" (a folder's heading stands right
// before its first child's). A path heading places the AAs after it, up to the next path
// heading, in the place its path names; the parts of the path make a tree from the root. Any
// other heading is a group heading: it groups the AAs after it, up to the next heading of any
// kind, in a group under the current place (the root before the first path heading). A group
// heading of the same text in the same place adds to the one group.

// The text inside the heading AA `aaText` (its bytes, line break included, as the definition
// file holds them); nothing when the AA is no heading.
std::optional<std::string_view> HeadingOf(std::string_view aaText);

// Whether heading text `text` is a path by itself: it holds a "/" and no part is empty.
bool IsPathText(std::string_view text);

// The places of a library: place 0 is the root, which holds every AA no heading places.
class PlaceTree
{
public:
    enum class Kind {
        Root,  // the whole library; its name and path are empty
        Path,  // a part of a path: a folder or a file of the collection
        Group, // the AAs after a group heading
    };

    // AAs `first` to `end - 1`.
    struct Range
    {
        int first = 0;
        int end = 0;
    };

    struct Place
    {
        int parent = -1; // -1 for the root
        Kind kind = Kind::Root;
        // The last part of its path; a group's heading text; empty for the root.
        AnsiString name;
        // Its parts joined by "/"; for a group, the path of the place it is in.
        AnsiString path;
        // Path parts and groups under it, in the order the library first names them.
        std::vector<int> children;
        // The AAs it holds itself (its children's not), in order; heading AAs are never held.
        std::vector<Range> ranges;
        int count = 0; // AAs in `ranges`
        int total = 0; // AAs it and every place under it hold
    };

    // One heading AA of the library: its number and the text inside its "【】".
    struct Heading
    {
        int aa = 0;
        AnsiString text;
    };

    // The root alone, holding no AA.
    PlaceTree();
    // The places the headings make in a library of `aas` AAs. `headings` are every heading AA
    // of the library in order (numbers below `aas`); none gives the root with every AA.
    static PlaceTree Build(const std::vector<Heading> &headings, int aas);
    // The same, for the library `index` holds: its heading candidates read from the file and
    // checked (an AA that can no longer be read is taken for no heading).
    static PlaceTree FromIndex(const AAIndex &index);

    int Size() const { return static_cast<int>(places_.size()); }
    const Place &At(int place) const { return places_[static_cast<std::size_t>(place)]; }
    const Place &Root() const { return places_.front(); }
    // The place path parts `path` ("a/b/c") name; -1 when there is none.
    int FindPath(std::string_view path) const;

    // The deepest place that holds AA `aa`: for a heading AA, the place it labels (for a
    // path heading the place its path names, for a group heading its group); the root for a
    // number no AA has. A binary search over the heading AAs.
    int PlaceOf(int aa) const;
    // Whether AA `aa` is a heading (so a label of a place, held by none).
    bool IsHeading(int aa) const;
    // Whether `place` or a place under it holds AA `aa` (a heading AA counts as held by the
    // place it labels).
    bool Holds(int place, int aa) const;
    // The AAs `place` and every place under it hold, in order, adjacent ranges joined.
    std::vector<Range> TotalRanges(int place) const;

private:
    void Hold(int place, int first, int end);

    std::vector<Place> places_;
    int aas_ = 0;
    // Every heading AA in order, and the place it labels: the place of the AAs after it, up
    // to the next heading.
    std::vector<int> headingAAs_;
    std::vector<int> labels_;
};
