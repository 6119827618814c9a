/*
 * Counts a reply's lines as a board stores them, to set against a board profile's byte and line
 * limits and to build the status-line text. CountForBoard walks the lines once, adding each line's
 * escaped bytes plus a break before every line but the first, and notes the first lines a board
 * would draw differently. BoardSizeOfLines reads the profile afresh each time and counts only when
 * the read succeeded.
 */
#include "aalib/boardcount.h"

#include <algorithm>

#include "platform/text/drawntext.h"

namespace {

// A line's bytes as the board stores them. The escaped bytes are all below 0x40, where no
// trail byte of a two-byte character lies, so a byte-by-byte look never splits one.
std::size_t StoredBytes(std::string_view line)
{
    std::size_t n = 0;
    std::size_t i = 0;
    while (i < line.size()) {
        switch (line[i]) {
        case '<':
        case '>':
            n += 4; // &lt; &gt;
            break;
        case '"':
            n += 6; // &quot;
            break;
        case '&':
            // A well-formed reference adds its own length and is skipped whole, so its '&' is not
            // counted as "&amp;".
            if (const std::optional<NumericReference> ref = ReferenceAt(line.substr(i))) {
                n += ref->length;
                i += ref->length;
                continue;
            }
            n += 5; // &amp;
            break;
        default:
            n += 1;
        }
        ++i;
    }
    return n;
}

} // namespace

int BoardCount::FirstSpaceLine() const
{
    // When one of them is 0 (none), max gives the other: 0 and 3 give 3; when both are set, the
    // earlier line wins: 5 and 3 give 3.
    if (firstSpaceRunLine == 0 || firstLeadingSpaceLine == 0)
        return std::max(firstSpaceRunLine, firstLeadingSpaceLine);
    return std::min(firstSpaceRunLine, firstLeadingSpaceLine);
}

BoardCount CountForBoard(const std::vector<AnsiString> &lines)
{
    constexpr std::size_t kBreakBytes = 6; // " <br> "
    BoardCount count;
    count.lines = static_cast<long long>(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const AnsiString &line = lines[i];
        const int number = static_cast<int>(i) + 1;
        // For the lines "a<" and "b": 1 + 4 = 5 for the first, then 6 + 1 for the break and the
        // second, 12 in all.
        count.bytes += StoredBytes(line) + (i > 0 ? kBreakBytes : 0);
        if (count.firstSpaceRunLine == 0 && line.find("  ") != AnsiString::npos)
            count.firstSpaceRunLine = number;
        if (count.firstLeadingSpaceLine == 0 && !line.empty() && line.front() == ' ')
            count.firstLeadingSpaceLine = number;
        count.holdsReference = count.holdsReference || HoldsReference(line);
    }
    return count;
}

bool OverBytes(const BoardCount &count, const BoardProfile &profile)
{
    // A profile without a byte limit is never exceeded; the same holds for the line limit below,
    // which is twice BBS_LINE_NUMBER.
    return profile.messageCount && static_cast<long long>(count.bytes) > *profile.messageCount;
}

bool OverLines(const BoardCount &count, const BoardProfile &profile)
{
    return profile.LineLimit() && count.lines > *profile.LineLimit();
}

std::string BoardSizeText(const BoardCount &count, const BoardProfile &profile)
{
    std::string text = std::to_string(count.bytes);
    if (profile.messageCount)
        text += "/" + std::to_string(*profile.messageCount);
    text += " bytes, " + std::to_string(count.lines);
    if (profile.LineLimit())
        text += "/" + std::to_string(*profile.LineLimit());
    text += " lines";
    return text;
}

std::optional<std::string> BoardSizeOfLines(const std::vector<AnsiString> &lines,
                                            const AnsiString &settingsDir)
{
    const BoardProfileReading board = ReadBoardProfile(settingsDir);
    // Missing and Failed both give no text.
    if (board.status != ReadStatus::Ok)
        return std::nullopt;
    return BoardSizeText(CountForBoard(lines), board.profile);
}
