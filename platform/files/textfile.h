#pragma once

#include <functional>
#include <string_view>

#include "platform/text/ansistring.h"
#include "platform/files/filebytes.h"
#include "platform/text/textencoding.h"

// What reading a text file found out about it.
struct TextFileInfo
{
    TextEncoding encoding = TextEncoding::Cp932;
    bool bom = false;
    ConversionCounts counts;
    // The file's size in bytes when it was opened, as read; set before the first chunk.
    std::size_t sizeAtOpen = 0;
};

// Streams a text file to `chunk` as code page 932 bytes: a code page 932 file byte for
// byte, a UTF-8 one (by DecideEncoding on its first bytes) converted, without its
// byte-order mark. Statuses as ReadFileChunks; `info` (optional) is filled in on Ok, but
// for its size, which is there from the first chunk on.
ReadStatus ReadTextChunks(const AnsiString &path,
                          const std::function<void(std::string_view)> &chunk,
                          TextFileInfo *info = nullptr);

// The same read without the conversion: a UTF-8 file's bytes (without the byte-order mark)
// as they are, for a reader that converts only the part it keeps; `info.encoding` tells how
// to read them once the read is Ok. The conversion turns no byte of a multi-byte sequence
// into CR, LF, NUL or '-', and no such byte into anything else, so those bytes, and the
// lines they make, stand where they stand after the conversion.
ReadStatus ReadTextUnconverted(const AnsiString &path,
                               const std::function<void(std::string_view)> &chunk,
                               TextFileInfo &info);

// The encoding the program does not read (UTF-16, UTF-32) that the file at `path` is in, by
// its byte-order mark; nullptr for a file in none of them or one that cannot be read.
const char *UnreadEncodingOfFile(const AnsiString &path);
