/*
 * Reads heading AAs and turns them into a tree of places over a library's AAs. HeadingOf and
 * IsPathText decide what a heading is and whether it names a path. Build walks the headings in AA
 * order. It creates path and group places through a map keyed by parent, kind and name, and gives
 * each place the ranges of AAs between headings. It then sums the totals. The sorted heading
 * numbers and their labels let PlaceOf find any AA's place by binary search, which Holds and
 * TotalRanges build on.
 */
#include "aalib/headings.h"

#include <algorithm>
#include <unordered_map>

#include "aalib/aaindex.h"
#include "platform/text/codepage.h"

namespace {

constexpr std::string_view kOpen = "\x81\x79";  // 【
constexpr std::string_view kClose = "\x81\x7a"; // 】

bool IsBlankCharacter(std::string_view c)
{
    return c == " " || c == "\t" || c == "\x81\x40";
}

// The parts of a path, each handed to `part` with the path up to and including it.
template <class OnPart> void ForEachPart(std::string_view path, OnPart &&part)
{
    // Example: "a/b" calls `part` with ("a", "a") and then ("b", "a/b"); an empty path gives one
    // empty part.
    std::size_t from = 0;
    for (;;) {
        const std::size_t slash = path.find('/', from);
        const std::size_t to = slash == std::string_view::npos ? path.size() : slash;
        part(path.substr(from, to - from), path.substr(0, to));
        if (slash == std::string_view::npos)
            return;
        from = slash + 1;
    }
}

} // namespace

std::optional<std::string_view> HeadingOf(std::string_view aaText)
{
    std::string_view line = aaText;
    // At most one trailing break is removed, CRLF counting as one, so a second break stays and
    // fails the loop below.
    if (line.size() >= 2 && line.substr(line.size() - 2) == "\r\n")
        line.remove_suffix(2);
    else if (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.remove_suffix(1);
    // On a line shorter than two bytes, substr returns fewer bytes and the compare fails.
    if (line.substr(0, 2) != kOpen)
        return std::nullopt;
    // Character by character, so that a "】" is only ever one that starts a character: the
    // last character that is not a blank must be it.
    std::size_t lastStart = 0;
    for (std::size_t i = 0; i < line.size();) {
        const char b = line[i];
        if (b == '\r' || b == '\n' || b == '\0')
            return std::nullopt;
        // A lead byte in the last position counts as one byte, so a cut-off pair never reads past
        // the end.
        const std::size_t len =
            IsLeadByte(static_cast<unsigned char>(b)) && i + 1 < line.size() ? 2 : 1;
        if (!IsBlankCharacter(line.substr(i, len)))
            lastStart = i;
        i += len;
    }
    // lastStart below 2 means the opening itself is the last non-blank character. Example: "【a】 "
    // gives lastStart 3 and inside "a".
    if (lastStart < kOpen.size() || line.substr(lastStart, 2) != kClose)
        return std::nullopt;
    const std::string_view inside = line.substr(kOpen.size(), lastStart - kOpen.size());
    // A heading of blanks alone names nothing either.
    for (std::size_t i = 0; i < inside.size();) {
        const std::size_t len =
            IsLeadByte(static_cast<unsigned char>(inside[i])) && i + 1 < inside.size() ? 2 : 1;
        if (!IsBlankCharacter(inside.substr(i, len)))
            return inside;
        i += len;
    }
    return std::nullopt;
}

bool IsPathText(std::string_view text)
{
    if (text.find('/') == std::string_view::npos)
        return false;
    bool ok = true;
    // "a//b" and "a/" each yield an empty part, so neither is a path.
    ForEachPart(text, [&ok](std::string_view part, std::string_view) { ok = ok && !part.empty(); });
    return ok;
}

PlaceTree::PlaceTree() : places_(1) {}

PlaceTree PlaceTree::Build(const std::vector<Heading> &headings, int aas)
{
    PlaceTree tree;
    tree.aas_ = std::max(aas, 0);
    tree.headingAAs_.reserve(headings.size());
    tree.labels_.reserve(headings.size());
    std::unordered_map<std::string, int> children; // parent, kind and name: the child
    const auto childOf = [&tree, &children](int parent, Kind kind, std::string_view name,
                                            std::string_view path) {
        // The raw bytes of the int give a fixed-width prefix, so equal names under different
        // parents or kinds never share a key.
        std::string key(reinterpret_cast<const char *>(&parent), sizeof parent);
        key += static_cast<char>(kind);
        key += name;
        // tree.Size() is the index the new place gets once it is pushed, so the map value is right
        // before the push.
        const auto [it, added] = children.try_emplace(std::move(key), tree.Size());
        if (added) {
            Place place;
            place.parent = parent;
            place.kind = kind;
            place.name.assign(name);
            place.path.assign(path);
            tree.places_.push_back(std::move(place));
            tree.places_[static_cast<std::size_t>(parent)].children.push_back(it->second);
        }
        return it->second;
    };

    int current = 0; // the place the last path heading names
    int holder = 0;  // the place of the AAs since the last heading
    int next = 0;    // the first AA not yet placed
    for (std::size_t i = 0; i < headings.size(); ++i) {
        const Heading &h = headings[i];
        // `next` rejects numbers that do not rise, which keeps headingAAs_ sorted for the binary
        // searches in PlaceOf and IsHeading.
        if (h.aa < next || h.aa >= tree.aas_)
            continue; // not a heading of this library in order
        // The AAs between the previous heading and this one go to the place that heading chose.
        tree.Hold(holder, next, h.aa);
        const std::string_view text = h.text;
        bool isPath = IsPathText(text);
        // Example: "a" at AA 5 followed by "a/b" at AA 6 makes "a" a folder's path heading.
        if (!isPath && i + 1 < headings.size() && headings[i + 1].aa == h.aa + 1) {
            const std::string_view child = headings[i + 1].text;
            isPath = child.size() > text.size() + 1 && child.substr(0, text.size()) == text &&
                     child[text.size()] == '/' && IsPathText(child);
        }
        if (isPath) {
            int place = 0;
            ForEachPart(text, [&](std::string_view part, std::string_view path) {
                place = childOf(place, Kind::Path, part, path);
            });
            current = holder = place;
        } else {
            // The key holds `current`, so the same group text under the same place adds to one
            // group.
            holder = childOf(current, Kind::Group, text, tree.At(current).path);
        }
        tree.headingAAs_.push_back(h.aa);
        tree.labels_.push_back(holder);
        // The heading AA itself is skipped, so no range ever holds it.
        next = h.aa + 1;
    }
    // The AAs after the last heading, or every AA when there are no headings.
    tree.Hold(holder, next, tree.aas_);

    // A child always comes after its parent: from the last place back, each adds its total
    // to its parent's.
    for (int p = tree.Size() - 1; p >= 0; --p) {
        Place &place = tree.places_[static_cast<std::size_t>(p)];
        place.total += place.count;
        if (place.parent >= 0)
            tree.places_[static_cast<std::size_t>(place.parent)].total += place.total;
    }
    return tree;
}

PlaceTree PlaceTree::FromIndex(const AAIndex &index)
{
    std::vector<Heading> headings;
    for (const int aa : index.HeadingCandidates()) {
        const AnsiString text = index.Text(aa);
        if (const auto inside = HeadingOf(text))
            headings.push_back({aa, AnsiString(*inside)});
    }
    return Build(headings, index.AAsInFile());
}

void PlaceTree::Hold(int place, int first, int end)
{
    if (first >= end)
        return;
    Place &p = places_[static_cast<std::size_t>(place)];
    // Back-to-back ranges are merged, e.g. {0,3} then {3,5} becomes {0,5}.
    if (!p.ranges.empty() && p.ranges.back().end == first)
        p.ranges.back().end = end;
    else
        p.ranges.push_back({first, end});
    p.count += end - first;
}

int PlaceTree::FindPath(std::string_view path) const
{
    int place = 0;
    ForEachPart(path, [this, &place](std::string_view part, std::string_view) {
        // Once a part is missing, the remaining parts are skipped and -1 stands.
        if (place < 0)
            return;
        const auto &children = At(place).children;
        const auto it = std::find_if(children.begin(), children.end(), [&](int c) {
            return At(c).kind == Kind::Path && At(c).name == part;
        });
        // Only Path children match, so a group with the same text is never taken for a path part.
        place = it == children.end() ? -1 : *it;
    });
    return place;
}

int PlaceTree::PlaceOf(int aa) const
{
    if (aa < 0 || aa >= aas_)
        return 0;
    // Example: headingAAs_ {3,7} and aa 5 gives labels_[0]; aa 2 is before every heading and gives
    // the root.
    const auto it = std::upper_bound(headingAAs_.begin(), headingAAs_.end(), aa);
    if (it == headingAAs_.begin())
        return 0;
    return labels_[static_cast<std::size_t>(it - headingAAs_.begin() - 1)];
}

bool PlaceTree::IsHeading(int aa) const
{
    return std::binary_search(headingAAs_.begin(), headingAAs_.end(), aa);
}

bool PlaceTree::Holds(int place, int aa) const
{
    if (aa < 0 || aa >= aas_)
        return false;
    // Walks from the AA's place up through the parents until the root's -1.
    for (int p = PlaceOf(aa); p >= 0; p = At(p).parent) {
        if (p == place)
            return true;
    }
    return false;
}

std::vector<PlaceTree::Range> PlaceTree::TotalRanges(int place) const
{
    std::vector<Range> all;
    // Depth-first over the subtree; places never share an AA, so sorting by `first` is enough.
    std::vector<int> todo = {place};
    while (!todo.empty()) {
        const Place &p = At(todo.back());
        todo.pop_back();
        all.insert(all.end(), p.ranges.begin(), p.ranges.end());
        todo.insert(todo.end(), p.children.begin(), p.children.end());
    }
    std::sort(all.begin(), all.end(),
              [](const Range &a, const Range &b) { return a.first < b.first; });
    std::vector<Range> joined;
    for (const Range &r : all) {
        // Only ranges that touch exactly are joined; the gap left by a heading AA keeps its
        // neighbours apart.
        if (!joined.empty() && joined.back().end == r.first)
            joined.back().end = r.end;
        else
            joined.push_back(r);
    }
    return joined;
}
