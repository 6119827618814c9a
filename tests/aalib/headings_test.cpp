/*
 * Checks how headings in the library become a tree of places. HeadingOf accepts an AA whose code
 * page 932 text is one line running from 【 to 】, with only blanks after it, and gives the text
 * inside. IsPathText accepts names joined by '/' with no empty part. PlaceTree::Build takes the
 * heading AAs with their texts and the AA count, nests path headings as places, makes other
 * headings groups of the current place, and gives each place ranges of the plain AAs it holds.
 * Dump renders a tree as text, WalkPlaces is an AA-by-AA model that PlaceOf is checked against,
 * and the last tests take candidates from AAIndex and AAScan.
 */
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "aalib/aaindex.h"
#include "aalib/aascan.h"
#include "aalib/headings.h"
#include "aalib/linesplitter.h"
#include "platform/text/codepage.h"
#include "platform/text/textencoding.h"
#include "support/deflines.h"
#include "support/tempdir.h"

namespace {

// Texts in the source are UTF-8; the rules see code page 932 bytes.
std::string Sj(const std::string &utf8)
{
    // Converts a UTF-8 literal, so HeadingOf and the tree see the bytes a library holds.
    return AnsiFromUtf8(utf8);
}

struct HeadingCase
{
    const char *name;
    std::string text; // code page 932 bytes
    // The expected text between the brackets, or nullopt when the AA is no heading.
    std::optional<std::string> inside;
};

TEST(HeadingOf, IsTheTextInsideAOneLineAA)
{
    // One break of any kind may end the line, but a second break, even one that only adds an empty
    // line, makes two lines. Anything but blanks after the close, or anything at all before the
    // open, rules the AA out. The inside needs a character that is not blank, keeps its blanks,
    // and ends at the last close, so "【a】】" gives "a】". The byte cases show the close is found
    // character by character.
    const std::vector<HeadingCase> cases = {
        {"well-formed", Sj("【やる夫】"), Sj("やる夫")},
        {"CR LF at the end", Sj("【やる夫】\r\n"), Sj("やる夫")},
        {"LF at the end", Sj("【a】\n"), "a"},
        {"CR at the end", Sj("【a】\r"), "a"},
        {"two lines", Sj("【a】\r\nb\r\n"), std::nullopt},
        {"an empty second line", Sj("【a】\r\n\r\n"), std::nullopt},
        {"two breaks of CR", Sj("【a】\r\r"), std::nullopt},
        {"a break inside", Sj("【a\r\nb】"), std::nullopt},
        {"a NUL inside", Sj("【a") + std::string(1, '\0') + Sj("b】"), std::nullopt},
        {"text after the close", Sj("【a】 b"), std::nullopt},
        {"ASCII '@' after the close", Sj("【a】@"), std::nullopt},
        {"blanks after the close", Sj("【a】 \t　 \r\n"), "a"},
        {"a full-width blank after the close", Sj("【a】　"), "a"},
        {"a blank before the open", Sj(" 【a】"), std::nullopt},
        {"a full-width blank before the open", Sj("　【a】"), std::nullopt},
        {"no close", Sj("【a"), std::nullopt},
        {"the open alone", Sj("【"), std::nullopt},
        {"the close alone", Sj("】"), std::nullopt},
        {"nothing", "", std::nullopt},
        {"empty inside", Sj("【】"), std::nullopt},
        {"blanks inside only", Sj("【　 】"), std::nullopt},
        {"blanks inside stay", Sj("【 a　】"), Sj(" a　")},
        {"a close inside", Sj("【a】】"), Sj("a】")},
        {"brackets inside a path", Sj("【【第一部】/b】"), Sj("【第一部】/b")},
        // "＝" is 81 81: with 7A ("z") after it the bytes end in 81 7A, a "】" that is not one.
        {"a close that is a trail byte and a letter",
         "\x81\x79"
         "a\x81\x81\x7a",
         std::nullopt},
        {"a close after a character ending in 81", Sj("【＝】"), Sj("＝")},
        {"a lead byte cut off after the close", Sj("【a】") + "\x81", std::nullopt},
        {"a close cut in half",
         "\x81\x79"
         "a\x81",
         std::nullopt},
    };
    for (const HeadingCase &c : cases) {
        SCOPED_TRACE(c.name);
        // HeadingOf returns a view into c.text, which is copied for the comparison.
        const std::optional<std::string_view> inside = HeadingOf(c.text);
        ASSERT_EQ(inside.has_value(), c.inside.has_value());
        if (inside) {
            EXPECT_EQ(std::string(*inside), *c.inside);
        }
    }
}

TEST(IsPathText, NeedsASlashAndNoEmptyPart)
{
    // A part may hold anything but '/', brackets included; the full-width slash is not '/'.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"a/b", true},   {"a/b/c", true},     {"a", false},
        {"a//b", false}, {"/a", false},       {"a/", false},
        {"/", false},    {Sj("a／b"), false}, {Sj("【x】/やる夫"), true},
    };
    for (const auto &[text, path] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(IsPathText(text), path);
    }
}

// A library written one AA a line: a heading as its text (UTF-8), any other AA as "-".
std::vector<PlaceTree::Heading> HeadingsOf(const std::vector<std::string> &aas)
{
    // Pairs each heading AA's index with its inside text. "-" is never a heading, so it stands for
    // a plain AA.
    std::vector<PlaceTree::Heading> headings;
    for (std::size_t k = 0; k < aas.size(); ++k) {
        const std::string text = Sj(aas[k]);
        if (const auto inside = HeadingOf(text))
            headings.push_back({static_cast<int>(k), std::string(*inside)});
    }
    return headings;
}

const char *KindName(PlaceTree::Kind kind)
{
    switch (kind) {
    case PlaceTree::Kind::Root:
        return "root";
    case PlaceTree::Kind::Path:
        return "path";
    case PlaceTree::Kind::Group:
        return "group";
    }
    // Reached only by a value outside the three enumerators.
    return "?";
}

// The tree as text (code page 932), one place a line in tree order, indented by depth: its
// kind, name and path, the AAs it holds itself, its count and total.
void Dump(const PlaceTree &tree, int place, int depth, std::string &out)
{
    // Walks depth-first, children in the order the place lists them. A range prints as first to
    // end - 1 because end is one past its last AA. count is the AAs in the place's own ranges and
    // total covers its subtree, as in "path a (a) =0/4" below.
    const PlaceTree::Place &p = tree.At(place);
    out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + KindName(p.kind);
    if (p.kind != PlaceTree::Kind::Root)
        out += " " + p.name + " (" + p.path + ")";
    for (const PlaceTree::Range &r : p.ranges)
        out += " " + std::to_string(r.first) + "-" + std::to_string(r.end - 1);
    out += " =" + std::to_string(p.count) + "/" + std::to_string(p.total) + "\n";
    for (const int child : p.children) {
        // Each child must point back to the place that lists it.
        EXPECT_EQ(tree.At(child).parent, place);
        Dump(tree, child, depth + 1, out);
    }
}

std::string Dump(const PlaceTree &tree)
{
    std::string out;
    Dump(tree, 0, 0, out);
    return out;
}

struct TreeCase
{
    const char *name;
    std::vector<std::string> aas;
    std::string tree;
};

TEST(PlaceTree, PathsMakeATreeAndOtherHeadingsGroups)
{
    // A heading is a path when its text is a path, or when the very next AA is a heading for a
    // child of it, such as "a" before "a/x". Otherwise it is a group in the current path, or under
    // the root before any path. In "nested paths", AA 1 ("a") is a path because AA 2 is "a/b". AAs
    // 3 and 4 go to a/b, which shows 2/3 with c below it, and the root holds AA 0 alone with all
    // five plain AAs in its total. Headings own no AA.
    const std::vector<TreeCase> cases = {
        {"no headings: the flat list", {"-", "-", "-"}, "root 0-2 =3/3\n"},
        {"an empty library", {}, "root =0/0\n"},
        {"nested paths",
         {"-", "【a】", "【a/b】", "-", "-", "【a/b/c】", "-", "【a/d】", "-"},
         "root 0-0 =1/5\n"
         "  path a (a) =0/4\n"
         "    path b (a/b) 3-4 =2/3\n"
         "      path c (a/b/c) 6-6 =1/1\n"
         "    path d (a/d) 8-8 =1/1\n"},
        {"a path without its folders' headings makes them",
         {"【a/b/c】", "-"},
         "root =0/1\n"
         "  path a (a) =0/1\n"
         "    path b (a/b) =0/1\n"
         "      path c (a/b/c) 1-1 =1/1\n"},
        {"a path named again later adds to its place",
         {"【a/b】", "-", "【c/d】", "-", "【a/b】", "-", "-", "【a/e】", "-"},
         "root =0/5\n"
         "  path a (a) =0/4\n"
         "    path b (a/b) 1-1 5-6 =3/3\n"
         "    path e (a/e) 8-8 =1/1\n"
         "  path c (c) =0/1\n"
         "    path d (c/d) 3-3 =1/1\n"},
        {"groups before any path are under the root",
         {"-", "【喜び】", "-", "-", "【怒り】", "-", "【a/b】", "-"},
         "root 0-0 =1/5\n"
         "  group 喜び () 2-3 =2/2\n"
         "  group 怒り () 5-5 =1/1\n"
         "  path a (a) =0/1\n"
         "    path b (a/b) 7-7 =1/1\n"},
        {"groups inside files, each file its own",
         {"【a/f】", "-", "【喜】", "-", "【怒】", "-", "【a/g】", "-", "【喜】", "-"},
         "root =0/5\n"
         "  path a (a) =0/5\n"
         "    path f (a/f) 1-1 =1/3\n"
         "      group 喜 (a/f) 3-3 =1/1\n"
         "      group 怒 (a/f) 5-5 =1/1\n"
         "    path g (a/g) 7-7 =1/2\n"
         "      group 喜 (a/g) 9-9 =1/1\n"},
        {"a group named again in its place adds to it",
         {"【a/f】", "【喜】", "-", "【怒】", "-", "【喜】", "-"},
         "root =0/3\n"
         "  path a (a) =0/3\n"
         "    path f (a/f) =0/3\n"
         "      group 喜 (a/f) 2-2 6-6 =2/2\n"
         "      group 怒 (a/f) 4-4 =1/1\n"},
        {"a file heading at the top not followed by a child is a group",
         {"【top】", "-", "-"},
         "root =0/2\n"
         "  group top () 1-2 =2/2\n"},
        {"... and groups within the current place",
         {"【a/b】", "-", "【top】", "-"},
         "root =0/2\n"
         "  path a (a) =0/2\n"
         "    path b (a/b) 1-1 =1/2\n"
         "      group top (a/b) 3-3 =1/1\n"},
        {"a heading followed by its child's heading is a path",
         {"【a】", "【a/x】", "-", "【b】", "【b/y】", "【b/y/z】", "-"},
         "root =0/2\n"
         "  path a (a) =0/1\n"
         "    path x (a/x) 2-2 =1/1\n"
         "  path b (b) =0/1\n"
         "    path y (b/y) =0/1\n"
         "      path z (b/y/z) 6-6 =1/1\n"},
        {"followed by another path, a group",
         {"【a】", "【b/x】", "-"},
         "root =0/1\n"
         "  group a () =0/0\n"
         "  path b (b) =0/1\n"
         "    path x (b/x) 2-2 =1/1\n"},
        {"a name that only begins the same is no parent",
         {"【a】", "【ab/x】", "-"},
         "root =0/1\n"
         "  group a () =0/0\n"
         "  path ab (ab) =0/1\n"
         "    path x (ab/x) 2-2 =1/1\n"},
        {"the child must come right after",
         {"【a】", "-", "【a/x】", "-"},
         "root =0/2\n"
         "  group a () 1-1 =1/1\n"
         "  path a (a) =0/1\n"
         "    path x (a/x) 3-3 =1/1\n"},
        {"an empty part makes no path",
         {"【a】", "【a//x】", "-", "【/b】", "-"},
         "root =0/2\n"
         "  group a () =0/0\n"
         "  group a//x () 2-2 =1/1\n"
         "  group /b () 4-4 =1/1\n"},
        {"the last AA a heading",
         {"-", "【a/b】", "-", "【g】"},
         "root 0-0 =1/2\n"
         "  path a (a) =0/1\n"
         "    path b (a/b) 2-2 =1/1\n"
         "      group g (a/b) =0/0\n"},
        {"headings only",
         {"【a】", "【a/b】", "【x】", "【c/d】"},
         "root =0/0\n"
         "  path a (a) =0/0\n"
         "    path b (a/b) =0/0\n"
         "      group x (a/b) =0/0\n"
         "  path c (c) =0/0\n"
         "    path d (c/d) =0/0\n"},
    };
    for (const TreeCase &c : cases) {
        SCOPED_TRACE(c.name);
        const PlaceTree tree = PlaceTree::Build(HeadingsOf(c.aas), static_cast<int>(c.aas.size()));
        EXPECT_EQ(Dump(tree), Sj(c.tree));
    }
}

TEST(PlaceTree, FindsPlacesByPath)
{
    const std::vector<std::string> aas = {"【a/b】", "-", "【g】", "【a/c】", "-"};
    const PlaceTree tree = PlaceTree::Build(HeadingsOf(aas), 5);
    // FindPath gives a place's index, or -1 when no path matches. The parent of a/b is the place
    // made for "a", a group cannot be reached by path, and "b" names no path at the top.
    const int b = tree.FindPath("a/b");
    ASSERT_GE(b, 0);
    EXPECT_EQ(tree.At(b).path, "a/b");
    EXPECT_EQ(tree.FindPath("a"), tree.At(b).parent);
    EXPECT_EQ(tree.FindPath("a/b/g"), -1) << "a group is no path part";
    EXPECT_EQ(tree.FindPath("a/d"), -1);
    EXPECT_EQ(tree.FindPath("b"), -1);
}

// What PlaceOf must give, the slow way: the library walked AA by AA with the rule as a
// poster reads it, each AA's place named "path" or "path#group" ("" the root).
std::vector<std::string> WalkPlaces(const std::vector<std::string> &texts)
{
    // The inside text of AA k, or nullopt past the end, so the last AA has no next heading.
    const auto heading = [&texts](std::size_t k) -> std::optional<std::string> {
        if (k >= texts.size())
            return std::nullopt;
        const auto inside = HeadingOf(texts[k]);
        return inside ? std::optional<std::string>(std::string(*inside)) : std::nullopt;
    };
    // True when no part between slashes is empty: no leading, trailing or doubled slash.
    const auto noEmptyPart = [](const std::string &p) {
        return !p.empty() && p.front() != '/' && p.back() != '/' &&
               p.find("//") == std::string::npos;
    };
    std::vector<std::string> places;
    std::string path;
    std::string group;
    for (std::size_t k = 0; k < texts.size(); ++k) {
        const auto h = heading(k);
        if (h) {
            const auto next = heading(k + 1);
            // A heading holding a well-formed path is one itself. Otherwise it is a parent only
            // when the next heading begins with it and a slash, has more after that, and is well
            // formed. A path clears the group; any other heading becomes the group until the next
            // heading.
            const bool ownPath = h->find('/') != std::string::npos && noEmptyPart(*h);
            const bool parent = next && next->rfind(*h + "/", 0) == 0 &&
                                next->size() > h->size() + 1 && noEmptyPart(*next);
            if (ownPath || parent) {
                path = *h;
                group.clear();
            } else {
                group = *h;
            }
        }
        // Every AA, headings included, is named by the path and group current when it is reached,
        // so a heading carries the name of the place it opens.
        places.push_back(group.empty() ? path : path + "#" + group);
    }
    return places;
}

std::string NameOf(const PlaceTree &tree, int place)
{
    const PlaceTree::Place &p = tree.At(place);
    // Names places the way WalkPlaces does; the root's empty path gives "".
    return p.kind == PlaceTree::Kind::Group ? p.path + "#" + p.name : p.path;
}

// Random libraries of headings from a small pool, so that paths come back, parents stand
// before their children or not, and groups repeat: every AA's place is the walk's, each AA
// is held by its place alone, and the totals add up.
TEST(PlaceTree, PlaceOfAgreesWithAWalk)
{
    // "a/" and "a//x" can only be groups, and five of the fourteen entries are plain AAs.
    const std::vector<std::string> pool = {"【a】", "【b】",  "【a/x】", "【a/x/y】", "【b/x】",
                                           "【g】", "【a/】", "【x】",   "-",         "-",
                                           "-",     "-",      "-",       "【a//x】"};
    // The fixed seed makes every run draw the same 300 rounds, each with 0 to 39 AAs.
    std::mt19937 rng(23);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<std::string> texts;
        const int n = static_cast<int>(rng() % 40);
        for (int k = 0; k < n; ++k)
            texts.push_back(Sj(pool[rng() % pool.size()]));
        std::vector<PlaceTree::Heading> headings;
        for (int k = 0; k < n; ++k) {
            if (const auto inside = HeadingOf(texts[static_cast<std::size_t>(k)]))
                headings.push_back({k, std::string(*inside)});
        }
        const PlaceTree tree = PlaceTree::Build(headings, n);
        const std::vector<std::string> expected = WalkPlaces(texts);
        // Counts, for each place, the AAs found in its ranges, to compare with its count below.
        std::vector<int> held(static_cast<std::size_t>(tree.Size()), 0);
        for (int k = 0; k < n; ++k) {
            SCOPED_TRACE("AA " + std::to_string(k));
            const int place = tree.PlaceOf(k);
            EXPECT_EQ(NameOf(tree, place), expected[static_cast<std::size_t>(k)]);
            const bool isHeading = HeadingOf(texts[static_cast<std::size_t>(k)]).has_value();
            EXPECT_EQ(tree.IsHeading(k), isHeading);
            // Held in the ranges of its place and of no other; a heading by none.
            for (int p = 0; p < tree.Size(); ++p) {
                bool in = false;
                for (const PlaceTree::Range &r : tree.At(p).ranges)
                    in = in || (r.first <= k && k < r.end);
                EXPECT_EQ(in, !isHeading && p == place) << "place " << NameOf(tree, p);
                held[static_cast<std::size_t>(p)] += in ? 1 : 0;
            }
            // Holds must be true for the AA's place and for every place up its parent chain.
            for (int p = place; p >= 0; p = tree.At(p).parent)
                EXPECT_TRUE(tree.Holds(p, k));
        }
        // Each place's count matches the AAs found in its ranges, and its total matches the size
        // of its TotalRanges. The root's total equals the sum of all counts, which is the number
        // of AAs that are not headings. An out-of-range index, n or -1, gives the root.
        int total = 0;
        for (int p = 0; p < tree.Size(); ++p) {
            EXPECT_EQ(tree.At(p).count, held[static_cast<std::size_t>(p)]);
            int inRanges = 0;
            for (const PlaceTree::Range &r : tree.TotalRanges(p))
                inRanges += r.end - r.first;
            EXPECT_EQ(tree.At(p).total, inRanges);
            total += tree.At(p).count;
        }
        EXPECT_EQ(tree.Root().total, total);
        EXPECT_EQ(total, n - static_cast<int>(headings.size()));
        EXPECT_EQ(tree.PlaceOf(n), 0) << "no such AA";
        EXPECT_EQ(tree.PlaceOf(-1), 0);
    }
}

// Whether an AA's text is a heading candidate, checked the slow way on code page 932 bytes.
bool IsCandidate(const std::string &text)
{
    // Starts with the two code page 932 bytes of 【 and splits into a single line.
    return text.rfind("\x81\x79", 0) == 0 && SplitLines(text).size() == 1;
}

// Random libraries full of near misses: "【" and "】" in both encodings' bytes, the lead
// byte of "【" alone, breaks of every kind, separators, blank AAs and the odd NUL. The index's
// candidates are the AAs whose text, read back, is one line that begins with "【"; the scan
// finds the same however its input is cut.
TEST(HeadingCandidates, AgreeWithEveryAARead)
{
    // The code page pieces hold the bytes of 【 and 】, their lead byte alone, the trail byte of 【
    // alone, another character with that lead, each kind of break, and the UTF-8 bytes of 【.
    const std::vector<std::string> cp932 = {"\x81\x79", "\x81\x7a", "\x81",        "\x79",
                                            "a",        "\x81\x40", " ",           "\r\n",
                                            "\n",       "\r",       "\xe3\x80\x90"};
    const std::vector<std::string> utf8 = {"【", "】", "a", "あ", "　", " ", "\r\n", "\n", "\r"};
    std::mt19937 rng(932);
    TempDir dir;
    for (const bool isUtf8 : {false, true}) {
        const std::vector<std::string> &pieces = isUtf8 ? utf8 : cp932;
        for (int round = 0; round < 60; ++round) {
            SCOPED_TRACE(std::string(isUtf8 ? "UTF-8" : "code page 932") + ", round " +
                         std::to_string(round));
            std::string text;
            // Each round writes 1 to 12 AAs. Separators end in LF, CR or CR LF, a third each. Half
            // the AAs start with the 【 piece. Most take 0 to 3 pieces and a quarter up to 11, two
            // in three end in CR LF, and one round in ten gets a NUL at a random place.
            const int aas = 1 + static_cast<int>(rng() % 12);
            for (int k = 0; k < aas; ++k) {
                if (k > 0)
                    text += SEP + (rng() % 3 == 0 ? "\n" : rng() % 2 ? "\r" : "\r\n");
                if (rng() % 2)
                    text += pieces[0];
                const std::size_t n = rng() % (rng() % 4 == 0 ? 12 : 4);
                for (std::size_t i = 0; i < n; ++i)
                    text += pieces[rng() % pieces.size()];
                if (rng() % 3)
                    text += "\r\n";
            }
            if (rng() % 10 == 0)
                text.insert(rng() % (text.size() + 1), std::string(1, '\0'));
            // Only the file gets the mark. The scan is fed the bare text and is told at Finish
            // whether it is UTF-8.
            const std::string bytes = isUtf8 ? std::string(kUtf8Bom) + text : text;
            dir.Write("zubrik.txt", bytes);
            AAIndex index;
            ASSERT_EQ(index.Load(dir.File("zubrik.txt")), ReadStatus::Ok);
            std::vector<int> expected;
            // The expected candidates come from each AA's text as the index reads it back.
            for (int k = 0; k < index.AAsInFile(); ++k) {
                if (IsCandidate(index.Text(k)))
                    expected.push_back(k);
            }
            EXPECT_EQ(index.HeadingCandidates(), expected);
            // Chunks of 1, 2, 3 or 5 bytes, or random sizes from 1 to 50 when size is 0, split
            // two-byte characters and CR LF pairs, yet the candidates must not change.
            // RecordHeadingCandidates is called before the first Feed and TakeHeadingCandidates
            // after Finish.
            for (const std::size_t size : {1u, 2u, 3u, 5u, 0u}) {
                SCOPED_TRACE("chunks of " + std::to_string(size) + " (0: random)");
                AAScan scan;
                scan.RecordHeadingCandidates();
                for (std::size_t at = 0; at < text.size();) {
                    const std::size_t n = size != 0 ? size : 1 + rng() % 50;
                    scan.Feed(std::string_view(text).substr(at, n));
                    at += n;
                }
                scan.Finish(isUtf8);
                EXPECT_EQ(scan.TakeHeadingCandidates(), expected);
            }
        }
    }
}

// The tree of a library file: its headings read back through the index, in code page 932
// and in UTF-8 with a byte-order mark.
TEST(PlaceTree, FromTheIndexOfALibraryFile)
{
    // AA 3 has a full-width blank after its close and still counts. AA 6, two lines long, stays a
    // plain AA under 怒り. AA 7, the last, is a heading with nothing after it and becomes an empty
    // group. The root holds AA 0, and its total of 4 counts AAs 0, 2, 4 and 6.
    const std::string utf8 = CrLf({"はじめに", SEP, "【やる夫/喜び】", SEP, "やる夫です", SEP,
                                   "【ポーズ】　", SEP, "（　´∀｀）", SEP, "【やる夫/怒り】", SEP,
                                   "【複数行】", "二行目", SEP, "【やらない夫】"});
    for (const bool isUtf8 : {false, true}) {
        SCOPED_TRACE(isUtf8 ? "UTF-8" : "code page 932");
        TempDir dir;
        // The code page run writes the same lines converted with Sj, and both encodings must give
        // one and the same tree.
        dir.Write("zubrik.txt", isUtf8 ? std::string(kUtf8Bom) + utf8 : Sj(utf8));
        AAIndex index;
        ASSERT_EQ(index.Load(dir.File("zubrik.txt")), ReadStatus::Ok);
        EXPECT_EQ(index.HeadingCandidates(), (std::vector<int>{1, 3, 5, 7}))
            << "a heading of two lines is no candidate";
        const PlaceTree tree = PlaceTree::FromIndex(index);
        EXPECT_EQ(Dump(tree), Sj("root 0-0 =1/4\n"
                                 "  path やる夫 (やる夫) =0/3\n"
                                 "    path 喜び (やる夫/喜び) 2-2 =1/2\n"
                                 "      group ポーズ (やる夫/喜び) 4-4 =1/1\n"
                                 "    path 怒り (やる夫/怒り) 6-6 =1/1\n"
                                 "      group やらない夫 (やる夫/怒り) =0/0\n"));
    }
}

} // namespace
