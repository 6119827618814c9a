#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <string_view>

#include "platform/text/ansistring.h"

// A path "exists" for our files when something is there and it is not a directory.
bool FileExists(const AnsiString &path);

enum class ReadStatus { Ok, Missing, Failed };

// What tells one version of a file from another without reading it: its size and its
// modification time. Equal stamps are taken as the same content.
struct FileStamp
{
    long long size = -1;
    long long mtimeNs = 0;
    bool operator==(const FileStamp &) const = default;
};

// The stamp of what is at `path`; size -1 when nothing (or a directory) is there.
FileStamp StampOf(const AnsiString &path);
inline constexpr std::size_t kNoSizeLimit = std::numeric_limits<std::size_t>::max();

// Streams a file's bytes in chunks to `chunk`, from a buffer that is reused between
// chunks, so reading a large file costs no large allocation. The file is open only
// during the call; `chunk` returns false when the text has ended and nothing more is
// wanted (that is Ok). Only a regular file (after following links) is read, so a FIFO, a
// device or a socket cannot block or flood the program. Missing: nothing at the path (or a
// directory). Failed: not a regular file, larger than `maxBytes`, it could not be opened or
// a read failed; chunks delivered before that were delivered. `sizeAtOpen` (optional) is
// set to the file's size once it is open, before the first chunk: a reader can make room
// for all of it at once.
ReadStatus ReadFileChunks(const AnsiString &path,
                          const std::function<bool(std::string_view)> &chunk,
                          std::size_t maxBytes = kNoSizeLimit, std::size_t *sizeAtOpen = nullptr);

// Reads a whole (small) file into `out`; same statuses as ReadFileChunks.
ReadStatus ReadWholeFile(const AnsiString &path, AnsiString &out,
                         std::size_t maxBytes = kNoSizeLimit);
