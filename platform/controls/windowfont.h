#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>

// The family of the program's own AA font, compiled into the program: Mona's outlines with
// the board's advance widths at 12 px, so that full hinting lays every character out at its
// reference width (made at build time by fonts/build_aa_font.py).
inline constexpr const char kOwnAAFontFamily[] = "Zubrik Mona";

// The window font's families, best first: fonts whose character widths follow the board's,
// then generic Japanese fonts as a last resort. The first installed one is asked for by
// name; no other font is searched.
QStringList AAFontFamilies();
QStringList GenericJapaneseFamilies();

struct WindowFamily
{
    QString family; // empty: none of the list is installed, Qt's default font is used
    bool aaFont = false;
};

// The first family of AAFontFamilies(), then of GenericJapaneseFamilies(), that
// `installed` accepts.
WindowFamily FirstInstalledFamily(const std::function<bool(const QString &)> &installed);

// Adds the program's own AA font to the application's fonts; true when it is there.
bool RegisterOwnAAFont();

// Registers the program's own AA font and chooses the window font's family among the
// installed fonts. Call once, after the application object exists and before any window
// is built.
void SetUpWindowFont();
// Makes `family` the window font's family, as SetUpWindowFont would have chosen it.
void UseWindowFamily(const WindowFamily &family);
const WindowFamily &ChosenWindowFamily();

// The window font: 12-pixel characters laid out at whole pixels like the board's renderer
// (full hinting, kerning off, so each character advances by its own rounded width).
QFont WindowFont();
