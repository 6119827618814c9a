#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "aalib/boardprofile.h"
#include "platform/text/ansistring.h"

// A reply as a board counts it. Boards count the bytes as they store them: in code page
// 932, "<" ">" '"' as "&lt;" "&gt;" "&quot;", an "&" that does not begin a well-formed
// numeric character reference (ReferenceAt) as "&amp;", each line break as " <br> " (six
// bytes), a reference as its own bytes. The lines are the reply's lines; the break after
// the last one is not sent, so n lines have n - 1 breaks. A board also collapses a run of
// half-width spaces into one and drops a half-width space at the start of a line; the
// bytes are counted before that, as sent (the higher count: what fits here fits there).
struct BoardCount
{
    std::size_t bytes = 0;
    long long lines = 0;
    int firstSpaceRunLine = 0;     // the first line (from 1) with two or more half-width
                                   // spaces in a row; 0: none
    int firstLeadingSpaceLine = 0; // the first line starting with a half-width space; 0: none
    bool holdsReference = false;   // some line holds a well-formed reference

    // The first line the board draws otherwise than it is drawn here, 0 when none.
    int FirstSpaceLine() const;
};

BoardCount CountForBoard(const std::vector<AnsiString> &lines);

// What goes beyond the profile's limits.
bool OverBytes(const BoardCount &count, const BoardProfile &profile);
bool OverLines(const BoardCount &count, const BoardProfile &profile);

// "N/limit bytes, L/limit lines" (a limit the profile lacks is left out with its slash),
// for a status line.
std::string BoardSizeText(const BoardCount &count, const BoardProfile &profile);

// An AA's size as the board of the profile in `settingsDir` (the folder of "Zubrik.ini")
// counts it, against its limits, as BoardSizeText gives it; nothing without a profile or
// with one that cannot be read. For the AA list's status line.
std::optional<std::string> BoardSizeOfLines(const std::vector<AnsiString> &lines,
                                            const AnsiString &settingsDir);
