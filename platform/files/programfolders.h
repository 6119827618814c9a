#pragma once

#include <functional>

#include "platform/text/ansistring.h"

// Where the program's three files live. A portable copy keeps them next to its binary;
// an installed copy cannot count on writing there, so it keeps the library and the word
// list in the user's data folder and the settings in the user's config folder.
struct ProgramFolders
{
    bool installed = false;
    AnsiString library;  // "zubrik.txt" and "search.txt", with a trailing '/'
    AnsiString settings; // "Zubrik.ini", with a trailing '/'
    AnsiString samples;  // installed copy only: the shipped sample files, trailing '/'
};

// An environment variable's value; null when it is not set.
using EnvironmentLookup = std::function<const char *(const char *name)>;

// The decision, from the binary's directory (trailing '/') and the environment. The copy
// counts as installed only by its layout, never by write access (root can write
// anywhere): the binary in a "bin/" folder with "../share/zubrik/" beside it and neither
// "zubrik.txt" nor "Zubrik.ini" next to the binary. An installed copy uses
// $XDG_DATA_HOME/zubrik/ and $XDG_CONFIG_HOME/zubrik/; a variable that is unset, empty or
// not an absolute path gives ~/.local/share and ~/.config, from $HOME.
ProgramFolders DecideProgramFolders(const AnsiString &exeDir, const EnvironmentLookup &env);

// The decision for this process: the running binary's directory and the process
// environment, $HOME falling back to the user's home in the password database.
ProgramFolders ProgramFoldersOfThisRun();

// An installed copy's first start: when the library folder holds no "zubrik.txt", creates
// the folder and copies the shipped "zubrik.txt" and "search.txt" into it, never
// replacing a file that is there. Does nothing for a portable copy. False when something
// could not be placed.
bool PlaceSamples(const ProgramFolders &folders);

// Creates the settings folder when an installed copy is about to save into it.
bool PrepareSettingsFolder(const ProgramFolders &folders);

// Creates `dir` and its missing parents (mode 0700, as the user's folders want).
bool MakeFolders(const AnsiString &dir);
