#pragma once

#include <string>

#include "platform/ansistring.h"
#include "platform/filebytes.h"

// What appending needs to know of the library that is there.
struct Existing
{
    AnsiString bytes; // as the program reads it: code page 932, no mark
    bool utf8 = false;
    bool endsWithBreak = true;
    bool lastIsSeparator = false;
    long separators = 0;
    long count = 0; // the AA count, as the program takes it
};

ReadStatus ReadExisting(const std::string &path, Existing &e);
