#include "platform/profile/privateprofile.h"

#include <sys/stat.h>

#include <optional>
#include <string>

#include "platform/files/atomicfile.h"
#include "platform/text/codepage.h"
#include "platform/text/textencoding.h"
#include "platform/files/filebytes.h"
#include "platform/seams/testseams.h"

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

char FoldAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Case-blind on ASCII letters only: a trail byte that happens to be a letter is not one.
bool EqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (IsLeadByte(static_cast<unsigned char>(a[i])) && i + 1 < a.size()) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1])
                return false;
            ++i;
        } else if (FoldAscii(a[i]) != FoldAscii(b[i])) {
            return false;
        }
    }
    return true;
}

// Finds an ASCII byte that may also occur as the trail byte of a two-byte character.
std::size_t FindChar(std::string_view s, char c)
{
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == c)
            return i;
        if (IsLeadByte(static_cast<unsigned char>(s[i])))
            ++i;
    }
    return std::string_view::npos;
}

bool HasLineBreak(std::string_view s)
{
    return s.find_first_of("\r\n") != std::string_view::npos;
}

// One line of the file: [begin, contentEnd) is its text, [contentEnd, end) its line end.
struct Line
{
    std::size_t begin = 0;
    std::size_t contentEnd = 0;
    std::size_t end = 0;
};

enum class LineKind { Other, Section, Key };

struct ParsedLine
{
    LineKind kind = LineKind::Other;
    std::string_view name;
    // The value's bytes in the file, blanks around it excluded.
    std::size_t valueBegin = 0;
    std::size_t valueEnd = 0;
};

template <class OnLine> void ForEachLine(std::string_view bytes, OnLine &&onLine)
{
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        Line line;
        line.begin = pos;
        const std::size_t nl = bytes.find('\n', pos);
        line.end = nl == std::string_view::npos ? bytes.size() : nl + 1;
        line.contentEnd = nl == std::string_view::npos ? bytes.size() : nl;
        if (line.contentEnd > line.begin && bytes[line.contentEnd - 1] == '\r')
            --line.contentEnd;
        if (!onLine(line))
            return;
        pos = line.end;
    }
}

ParsedLine Parse(std::string_view bytes, const Line &line)
{
    ParsedLine parsed;
    std::string_view text = bytes.substr(line.begin, line.contentEnd - line.begin);
    std::size_t offset = line.begin;
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
        ++offset;
    }
    if (text.empty() || text.front() == ';')
        return parsed;
    if (text.front() == '[') {
        const std::size_t close = FindChar(text, ']');
        if (close == std::string_view::npos)
            return parsed;
        parsed.kind = LineKind::Section;
        parsed.name = Trim(text.substr(1, close - 1));
        return parsed;
    }
    const std::size_t eq = text.find('=');
    if (eq == std::string_view::npos)
        return parsed;
    parsed.name = Trim(text.substr(0, eq));
    if (parsed.name.empty())
        return parsed;
    parsed.kind = LineKind::Key;
    std::size_t vb = eq + 1;
    while (vb < text.size() && IsBlank(text[vb]))
        ++vb;
    std::size_t ve = text.size();
    while (ve > vb && IsBlank(text[ve - 1]))
        --ve;
    parsed.valueBegin = offset + vb;
    parsed.valueEnd = offset + ve;
    return parsed;
}

// Where a key of a section is, or where it would go.
struct Location
{
    bool sectionFound = false;
    bool keyFound = false;
    std::size_t valueBegin = 0;
    std::size_t valueEnd = 0;
    // The line a new key goes after: the section's last key, else its header.
    Line insertAfter;
};

Location Locate(std::string_view bytes, std::string_view section, std::string_view key)
{
    Location loc;
    bool inSection = false;
    ForEachLine(bytes, [&](const Line &line) {
        const ParsedLine parsed = Parse(bytes, line);
        if (parsed.kind == LineKind::Section) {
            if (inSection)
                return false;
            inSection = EqualNoCase(parsed.name, section);
            if (inSection) {
                loc.sectionFound = true;
                loc.insertAfter = line;
            }
        } else if (inSection && parsed.kind == LineKind::Key) {
            loc.insertAfter = line;
            if (EqualNoCase(parsed.name, key)) {
                loc.keyFound = true;
                loc.valueBegin = parsed.valueBegin;
                loc.valueEnd = parsed.valueEnd;
                return false;
            }
        }
        return true;
    });
    return loc;
}

// Added lines end as the file's first line does; a new file gets the target system's CR LF.
std::string_view LineEndOf(std::string_view bytes)
{
    const std::size_t nl = bytes.find('\n');
    if (nl != std::string_view::npos && (nl == 0 || bytes[nl - 1] != '\r'))
        return "\n";
    return "\r\n";
}

// A file in an encoding the program does not read: UTF-16 or UTF-32 by its byte-order mark.
// Lines of ours added to it would be neither its encoding nor readable.
bool IsWideText(std::string_view bytes)
{
    return UnreadEncodingOf(bytes) != nullptr;
}

// Writes `bytes` to a new file beside `target` and renames it over `target`; `old` is the
// file being replaced, whose mode and owner the new one takes. A file with other names too
// gets the bytes in place once the new file is whole (AtomicFile::Commit).
bool ReplaceFile(const AnsiString &target, std::string_view bytes, const struct stat *old,
                 bool failPartWay)
{
    AtomicFile file;
    if (!file.Open(target, {AtomicFile::TempName::ProcessTagged, true, true}, old != nullptr))
        return false;
    if (failPartWay) {
        file.Write(bytes.substr(0, bytes.size() / 2));
        file.Flush();
        return false;
    }
    file.Write(bytes);
    return file.Commit(old) == AtomicFile::Result::Placed;
}

} // namespace

std::optional<AnsiString> PrivateProfile::Value(std::string_view section,
                                                std::string_view key) const
{
    const Location loc = Locate(bytes_, Trim(section), Trim(key));
    if (!loc.keyFound)
        return std::nullopt;
    std::string_view value =
        std::string_view(bytes_).substr(loc.valueBegin, loc.valueEnd - loc.valueBegin);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return AnsiString(value);
}

void PrivateProfile::SetValue(std::string_view section, std::string_view key,
                              std::string_view value)
{
    section = Trim(section);
    key = Trim(key);
    if (const Location found = Locate(bytes_, section, key); found.keyFound) {
        bytes_.replace(found.valueBegin, found.valueEnd - found.valueBegin, value);
        return;
    }
    const std::string_view eol = LineEndOf(bytes_);
    // A last line ending in a bare CR is finished (CR LF, one line end) before anything goes
    // after it; otherwise the added line would be glued to it and read as part of its value.
    // Turning the CR into an LF instead would make a CR before it part of the line end.
    if (!bytes_.empty() && bytes_.back() == '\r')
        bytes_ += '\n';
    const Location loc = Locate(bytes_, section, key);
    AnsiString added;
    std::size_t at = bytes_.size();
    if (loc.sectionFound) {
        at = loc.insertAfter.end;
        if (loc.insertAfter.contentEnd == loc.insertAfter.end)
            added += eol;
    } else if (!bytes_.empty()) {
        if (bytes_.back() != '\n')
            added += eol;
        Line last;
        ForEachLine(bytes_, [&last](const Line &line) {
            last = line;
            return true;
        });
        // A blank line before the new section, unless the file already ends with one.
        if (!Trim(std::string_view(bytes_).substr(last.begin, last.contentEnd - last.begin))
                 .empty())
            added += eol;
    }
    if (!loc.sectionFound) {
        added.append("[").append(section).append("]").append(eol);
    }
    added.append(key).append("=").append(value).append(eol);
    bytes_.insert(at, added);
}

ProfileLoadStatus LoadPrivateProfile(const AnsiString &path, PrivateProfile &out)
{
    out = PrivateProfile();
    AnsiString bytes;
    const ReadStatus status = ReadWholeFile(path, bytes, kMaxReadProfileBytes);
    switch (status) {
    case ReadStatus::Ok:
        out = PrivateProfile(std::move(bytes));
        return ProfileLoadStatus::Ok;
    case ReadStatus::Missing:
        return ProfileLoadStatus::Missing;
    case ReadStatus::Failed:
        break;
    }
    return bytes.empty() ? ProfileLoadStatus::NoContent : ProfileLoadStatus::Failed;
}

bool WritePrivateProfileString(const AnsiString &path, std::string_view section,
                               std::string_view key, std::string_view value)
{
    const bool failPartWay = testseams::TakeProfileWriteFailure();
    try {
        if (Trim(section).empty() || Trim(key).empty() || HasLineBreak(section) ||
            HasLineBreak(key) || HasLineBreak(value))
            return false;

        // Through a symbolic link we replace the file it names, not the link.
        const std::optional<SaveTarget> target = FindSaveTarget(path);
        if (!target)
            return false;

        PrivateProfile profile;
        if (target->exists) {
            AnsiString bytes;
            if (ReadWholeFile(target->path, bytes, kMaxWrittenProfileBytes) != ReadStatus::Ok ||
                IsWideText(bytes))
                return false;
            profile = PrivateProfile(std::move(bytes));
        }
        profile.SetValue(section, key, value);
        return ReplaceFile(target->path, profile.Bytes(), target->exists ? &target->st : nullptr,
                           failPartWay);
    } catch (...) {
        return false;
    }
}
