#pragma once

#include <cstddef>
#include <string_view>

#include "aalib/linelist.h"

// There are exactly 20 reply-number fields; an anchor after the 20th has none.
inline constexpr int kMaxAnchorFields = 20;

// An anchor starts at 0-based byte `p` when exactly two '>' stand there: a run of
// one, three or more '>' holds no anchor.
bool IsAnchorAt(std::string_view line, std::size_t p);
int CountAnchorsInLine(std::string_view line);
int CountAnchorsInLines(const LineList &lines);
