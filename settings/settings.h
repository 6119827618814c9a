#pragma once

#include "platform/text/ansistring.h"
#include "platform/notices/notifier.h"
#include "settings/settingswindow.h"

// The settings file: both windows' bounds and the stay-on-top box, found afresh in `dir`
// (the executable directory, with its trailing separator) on every call.
inline constexpr const char kSettingsFileName[] = "Zubrik.ini";

// Applies section "zubrik" to the main window and CheckBox1; a read failure is reported
// through `notifier` with what was applied until then left in place.
void LoadSettings(const AnsiString &dir, MainSettingsWindow &window, Notifier &notifier);

// Applies section "pikera" to the checker window; failures as for LoadSettings.
void LoadCheckerSettings(const AnsiString &dir, SettingsWindow &window, Notifier &notifier);

// Applies section "list" to the AA list window: saved bounds, else a default size centred
// on the primary screen; failures as for LoadSettings.
void LoadListSettings(const AnsiString &dir, SettingsWindow &window, Notifier &notifier);

// Writes section "list" (Height, Width, Top, Left), one file update each, every other line
// of the file kept. False when one could not be written.
bool SaveListSettings(const AnsiString &dir, const SettingsWindow &list);

// Whether the AA list shows its AAs as pictures (key "Grid" of section "list"); false when
// the file or the key is missing or cannot be read.
bool LoadListGrid(const AnsiString &dir);
// Writes that key; false when it could not be written.
bool SaveListGrid(const AnsiString &dir, bool grid);

// Writes the nine values, one file update each, in their fixed order. False when one could
// not be written: the keys before it stay written, it and the rest are not.
bool SaveSettings(const AnsiString &dir, const MainSettingsWindow &main,
                  const SettingsWindow &checker);
