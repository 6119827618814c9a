/*
 * Checks LineSplitter, which takes bytes through Feed and calls back once per line, with Finish
 * closing the input. A table of inputs and the lines each must give is run whole. It is then run
 * cut at every single position, and again byte by byte, and a long two-line input is cut at
 * scattered points. Every chunked run must give exactly the lines of the unchunked run, so a break
 * or a NUL split across two Feed calls must be carried into the next one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aalib/linesplitter.h"

namespace {

using Lines = std::vector<std::string>;

// Feeds `bytes` in pieces cut at the given positions, as a file read in chunks is.
Lines Split(const std::string &bytes, std::vector<size_t> cuts = {})
{
    Lines lines;
    auto onLine = [&lines](std::string_view line) { lines.emplace_back(line); };
    LineSplitter splitter;
    size_t from = 0;
    // Appending the total size as the last cut makes the final piece reach the end; with no cuts
    // the whole input goes in one Feed, and a cut of 0 gives an empty first piece.
    cuts.push_back(bytes.size());
    for (size_t cut : cuts) {
        splitter.Feed(std::string_view(bytes).substr(from, cut - from), onLine);
        from = cut;
    }
    // Finish after the last Feed is what reports a last line that has no break after it, as the
    // "A" row expects.
    splitter.Finish(onLine);
    return lines;
}

struct SplitCase
{
    const char *name;
    std::string bytes;
    Lines lines;
};

const std::vector<SplitCase> kSplitCases = {
    {"empty input has no lines", "", {}},
    {"one line without a break", "A", {"A"}},
    {"break at the end adds no line", "A\r\n", {"A"}},
    {"CR LF", "A\r\nB", {"A", "B"}},
    {"LF only", "A\nB\n", {"A", "B"}},
    {"CR only", "A\rB\r", {"A", "B"}},
    {"CR LF then LF gives an empty line", "A\r\n\nB", {"A", "", "B"}},
    {"LF then CR is two breaks", "A\n\rB", {"A", "", "B"}},
    {"CR CR LF is two breaks", "A\r\r\nB", {"A", "", "B"}},
    {"a lone break is one empty line", "\r\n", {""}},
    {"two LFs are two empty lines", "\n\n", {"", ""}},
    {"mixed breaks", "A\rB\nC\r\nD", {"A", "B", "C", "D"}},
    {"NUL ends the text", std::string("A\0B", 3), {"A"}},
    {"NUL after a break", std::string("A\r\n\0B\r\n", 7), {"A"}},
    {"NUL first", std::string("\0A", 2), {}},
    {"NUL right after CR", std::string("A\r\0\nB", 5), {"A"}},
    {"blanks are kept", " A \t\r\n ", {" A \t", " "}},
};

TEST(LineSplitting, SplitsAtCrLfAndCrLfAndStopsAtNul)
{
    for (const SplitCase &c : kSplitCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Split(c.bytes), c.lines);
    }
}

TEST(LineSplitting, ChunkBoundariesDoNotChangeTheLines)
{
    for (const SplitCase &c : kSplitCases) {
        // The bound is inclusive, so an empty first piece (cut 0) and an empty last piece (cut at
        // size) are both tried.
        for (size_t cut = 0; cut <= c.bytes.size(); ++cut) {
            SCOPED_TRACE(std::string(c.name) + ", cut at " + std::to_string(cut));
            EXPECT_EQ(Split(c.bytes, {cut}), c.lines);
        }
        std::vector<size_t> everyByte;
        for (size_t i = 0; i < c.bytes.size(); ++i)
            everyByte.push_back(i);
        SCOPED_TRACE(std::string(c.name) + ", fed byte by byte");
        EXPECT_EQ(Split(c.bytes, everyByte), c.lines);
    }
}

TEST(LineSplitting, LongLinesAcrossManyChunksStayWhole)
{
    const std::string longLine(100000, 'x');
    const std::string bytes = longLine + "\r\n" + longLine;
    EXPECT_EQ(Split(bytes, {1, 17, 50000, 100001, 100002, 150000}), (Lines{longLine, longLine}));
}

} // namespace
