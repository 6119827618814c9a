#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/text/ansistring.h"

// Private-profile (INI) files, read and written key by key the way the system's profile
// functions do it, while every line that is not the key being set keeps its bytes.
//
// Layout, all on code page 932 bytes; lines end at LF, a CR before it belongs to the end:
// - blanks (space, tab) around section names, key names and values are dropped;
// - "[name]" starts a section; anything after the "]" is ignored;
// - "key=value" is a value of the section above it; the first "=" splits;
// - a value in one pair of matching quotes ("..." or '...') loses them;
// - a line whose first non-blank byte is ";" is a comment, never a key;
// - names match without regard to ASCII case (a two-byte character matches only itself);
// - only the first section of a name counts, and in it only the first key of a name.

// A settings file is a few hundred bytes; one larger than this is not read at all.
inline constexpr std::size_t kMaxReadProfileBytes = std::size_t{1} << 20;
// The writer keeps every other line, so it reads more, but not without end.
inline constexpr std::size_t kMaxWrittenProfileBytes = std::size_t{64} << 20;

enum class ProfileLoadStatus {
    Ok,
    // Nothing at the path, or a directory.
    Missing,
    // The file is there but not one byte of it could be read (no access, not a regular
    // file, larger than kMaxReadProfileBytes, the first read failed): it reads as an empty
    // file, as the system's would.
    NoContent,
    // Reading broke off after part of the file had been read.
    Failed,
};

// The bytes of one profile file, with lookup and key update in memory.
class PrivateProfile
{
public:
    PrivateProfile() = default;
    explicit PrivateProfile(AnsiString bytes) : bytes_(std::move(bytes)) {}

    // The value of `key` in `section`, blanks and quotes dropped; nullopt when either is missing.
    std::optional<AnsiString> Value(std::string_view section, std::string_view key) const;

    // Sets `key` in `section`: an existing key gets the value in place, a missing key goes
    // after the last key of its section, a missing section goes at the end.
    void SetValue(std::string_view section, std::string_view key, std::string_view value);

    const AnsiString &Bytes() const { return bytes_; }

private:
    AnsiString bytes_;
};

// Reads the file at `path` into `out` (empty unless Ok).
ProfileLoadStatus LoadPrivateProfile(const AnsiString &path, PrivateProfile &out);

// One key update of the file at `path`, as WritePrivateProfileString makes it. The file is
// replaced atomically: a new file in the same directory is written, flushed and renamed over
// the old one, which keeps its permission bits; temporary files an interrupted save left
// there are removed first. A file with more than one hard link is rewritten in place and
// flushed instead, so that every name sees the new content, and only once the new content
// is whole on the disk beside it and room for it is reserved. False, with the file
// unchanged, when it cannot be written: a file in UTF-16 or UTF-32 (by its byte-order
// mark), which the program does not read, is left as it is; a file with no write permission
// bit at all counts as read-only even for root; a file that cannot be read whole (not a
// regular file, larger than kMaxWrittenProfileBytes) is not replaced, as its other lines
// would be lost; names and values holding a line break are refused.
bool WritePrivateProfileString(const AnsiString &path, std::string_view section,
                               std::string_view key, std::string_view value);
