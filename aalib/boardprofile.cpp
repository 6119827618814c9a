/*
 * Parses a board's SETTING.TXT into its byte limit, line number and reference handling, and reads
 * that file from a folder.
 */
#include "aalib/boardprofile.h"

#include <charconv>

#include "platform/files/textfile.h"

namespace {

std::string_view Trimmed(std::string_view s)
{
    // Only spaces and tabs are trimmed.
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

std::optional<long long> Count(std::string_view value)
{
    long long n = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), n);
    // An empty value, "0", "-5" or "12x" give no count.
    if (error != std::errc() || end != value.data() + value.size() || n <= 0)
        return std::nullopt;
    return n;
}

} // namespace

BoardProfile ParseBoardProfile(std::string_view text)
{
    BoardProfile profile;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        // CR LF skips two bytes and a lone CR or LF one; on the last line `end` is the text's
        // size, so `start` goes past it and the loop stops.
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            continue;
        // A repeated key overwrites the earlier one, and an invalid later count clears an earlier
        // valid one.
        const std::string_view key = Trimmed(line.substr(0, equals));
        const std::string_view value = Trimmed(line.substr(equals + 1));
        if (key == "BBS_MESSAGE_COUNT")
            profile.messageCount = Count(value);
        else if (key == "BBS_LINE_NUMBER")
            profile.lineNumber = Count(value);
        else if (key == "BBS_UNICODE")
            profile.unicodeChange = value == "change";
    }
    return profile;
}

BoardProfileReading ReadBoardProfile(const AnsiString &dir)
{
    const AnsiString path = dir + kBoardProfileName;
    BoardProfileReading reading;
    if (FileExists(path) && UnreadEncodingOfFile(path) != nullptr) {
        reading.status = ReadStatus::Failed; // UTF-16 or UTF-32: its limits cannot be read
        return reading;
    }
    AnsiString text;
    // Chunks are joined before parsing, so a line cut between chunks is parsed whole.
    reading.status = ReadTextChunks(path, [&text](std::string_view chunk) { text += chunk; });
    if (reading.status == ReadStatus::Ok)
        reading.profile = ParseBoardProfile(text);
    return reading;
}
