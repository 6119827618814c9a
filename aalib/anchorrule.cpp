/*
 * Counts anchors, runs of exactly two '>' bytes, in one line or in every line of a list.
 */
#include "aalib/anchorrule.h"

bool IsAnchorAt(std::string_view line, std::size_t p)
{
    if (p + 1 >= line.size() || line[p] != '>' || line[p + 1] != '>')
        return false;
    if (p > 0 && line[p - 1] == '>')
        return false;
    return p + 2 >= line.size() || line[p + 2] != '>';
}

int CountAnchorsInLine(std::string_view line)
{
    int count = 0;
    // The search resumes one byte on, so in ">>>" both overlapping pairs are looked at and both
    // are rejected.
    for (std::size_t p = line.find(">>"); p != std::string_view::npos; p = line.find(">>", p + 1)) {
        if (IsAnchorAt(line, p))
            ++count;
    }
    return count;
}

int CountAnchorsInLines(const LineList &lines)
{
    int count = 0;
    for (int i = 0; i < lines.Count(); ++i)
        count += CountAnchorsInLine(lines.Get(i));
    return count;
}
