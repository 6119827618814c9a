#pragma once

#include <QString>

// The family of the program's own AA font: Mona's outlines with the board's advance widths
// at 12 px, so that full hinting lays every character out at its reference width.
inline constexpr const char kOwnAAFontFamily[] = "Zubrik Mona";

// Adds the program's own AA font to the application's fonts. True when it is available.
// Call after the application object exists.
bool RegisterOwnAAFont();
