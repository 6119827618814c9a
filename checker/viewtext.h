#pragma once

#include <QString>
#include <vector>

#include "platform/text/ansistring.h"

// The text of the checker's view as the code page 932 bytes its rules read, with, for
// every byte, the view position (UTF-16 index) of the character the byte belongs to.
struct ViewText
{
    AnsiString bytes;
    std::vector<int> positions; // one per byte of `bytes`
};

// Paragraph and line separators become CR LF, both bytes standing for the separator. A
// character the code page cannot hold (U+FFFD included) gives no bytes at all: no word can match it
// and it moves no other character's offset.
ViewText BuildViewText(const QString &text);
