#pragma once

#include <QByteArray>
#include <QString>
#include <string_view>

#include "platform/text/ansistring.h"

// The one crossing between code page 932 bytes and the toolkit's Unicode strings.
// Decoding is lossy for bytes the code page does not define (they show as U+001A);
// encoding turns characters the code page cannot hold into its substitute.
QString ToQString(std::string_view bytes);
AnsiString ToAnsi(const QString &text);

// A toolkit string from a UTF-8 literal, such as a window's fixed texts.
inline QString Utf8(const char *text)
{
    return QString::fromUtf8(text);
}
