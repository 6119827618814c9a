#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/text/ansistring.h"

// The one crossing between code page 932 bytes and the toolkit's Unicode strings.
// Decoding is lossy for bytes the code page does not define (they show as U+001A);
// encoding turns characters the code page cannot hold into its substitute.
QString ToQString(std::string_view bytes);
AnsiString ToAnsi(const QString &text);

// The bytes as they are drawn (see ForEachDrawnChar in drawntext.h): each well-formed
// numeric character reference as its character, each byte the code page does not define as
// U+FFFD. What the AA view, the list's rows, its preview and its grid show.
QString ToDisplayQString(std::string_view bytes);
// The bytes as the clipboard gets them: each reference as it is written, each byte the
// code page does not define as U+FFFD, the character the view shows for it.
QString ToCopiedQString(std::string_view bytes);

// Between the positions of ToDisplayQString(bytes) (UTF-16 units, from 0) and byte
// positions in `bytes` (from 0), so that selections and cursors shown on the drawn text
// stand for the bytes.
class DisplayMap
{
public:
    explicit DisplayMap(std::string_view bytes);

    // The drawn position of the character holding byte `byte`; the drawn length for
    // `byte` at or past the end.
    int PositionOfByte(std::size_t byte) const;
    // The first byte of the character drawn at `position` (a position inside a surrogate
    // pair is its character's); the byte count for `position` at or past the end.
    std::size_t ByteOfPosition(int position) const;
    // The drawn length in UTF-16 units.
    int Length() const { return static_cast<int>(byteOf_.size()) - 1; }

private:
    std::vector<std::size_t>
        byteOf_; // for each drawn unit, its character's first byte; then the byte count
    std::vector<int> positionOf_; // for each byte, its character's drawn position; then the length
};

// A toolkit string from a UTF-8 literal, such as a window's fixed texts.
inline QString Utf8(const char *text)
{
    return QString::fromUtf8(text);
}
