#pragma once

#include <optional>
#include <string_view>

#include "platform/files/filebytes.h"
#include "platform/text/ansistring.h"

// The board's file of settings, saved from the browser beside "Zubrik.ini".
inline constexpr const char kBoardProfileName[] = "SETTING.TXT";

// What a board publishes of its limits: `BBS_MESSAGE_COUNT` (bytes of a post),
// `BBS_LINE_NUMBER` (the board allows twice that many lines) and `BBS_UNICODE` ("change":
// the board changes numeric character references, "pass": it keeps them).
struct BoardProfile
{
    std::optional<long long> messageCount; // bytes, as the board counts them
    std::optional<long long> lineNumber;
    bool unicodeChange = false;

    // The most lines a post may have.
    std::optional<long long> LineLimit() const
    {
        return lineNumber ? std::optional<long long>(2 * *lineNumber) : std::nullopt;
    }
};

// Reads the KEY=VALUE lines of a SETTING.TXT (code page 932 bytes, lines ended by CR LF, LF
// or CR). Keys are matched as written; spaces around a value are dropped; a count that is
// not a whole number above 0 is as absent; other keys and lines are skipped.
BoardProfile ParseBoardProfile(std::string_view text);

// Reading the profile of the folder `dir` (trailing separator): Missing when there is no
// SETTING.TXT (then nothing about the board changes anywhere), Failed when there is one
// that cannot be read, Ok with `profile` filled in. The file may be code page 932 or UTF-8.
struct BoardProfileReading
{
    ReadStatus status = ReadStatus::Missing;
    BoardProfile profile;
};
BoardProfileReading ReadBoardProfile(const AnsiString &dir);
