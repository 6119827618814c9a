#pragma once

#include <QFont>

// The family every control asks for; Linux has no such font, so substitutes whose
// character widths follow it are registered in order (see RegisterFontSubstitutes).
inline constexpr const char kWindowFontFamily[] = "ＭＳ Ｐゴシック";

// Registers the substitutes for the window font's family. Call once, after the
// application object exists and before any window is built.
void RegisterFontSubstitutes();

// The window font: 12-pixel characters, kerning off, so each character advances by its
// own width and ASCII art lines up.
QFont WindowFont();
