#pragma once

#include <string_view>

// Natural order of names: runs of digits compare by their value, so "2.txt" comes before
// "10.txt"; everything else compares byte by byte. Equal values with more leading zeros
// come later ("01" after "1"), so the order is total.
bool NaturalLess(std::string_view a, std::string_view b);
