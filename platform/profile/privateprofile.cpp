#include "platform/profile/privateprofile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/text/codepage.h"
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

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool SyncDirectory(const AnsiString &dir)
{
    const int fd = open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = fsync(fd) == 0;
    close(fd);
    return synced;
}

AnsiString TempPrefix(const AnsiString &base)
{
    return "." + base + ".";
}

// A temporary file that an interrupted save left behind (the program was killed between
// creating and renaming it): its name carries the process id of a save no longer running.
bool IsLeftOverTemp(const char *name, const AnsiString &prefix)
{
    const std::string_view n(name);
    constexpr std::string_view kSuffix = ".tmp";
    if (n.size() <= prefix.size() + kSuffix.size() || n.substr(0, prefix.size()) != prefix ||
        n.substr(n.size() - kSuffix.size()) != kSuffix)
        return false;
    const std::string_view middle =
        n.substr(prefix.size(), n.size() - prefix.size() - kSuffix.size());
    const std::size_t dash = middle.find('-');
    if (dash == 0 || dash == std::string_view::npos)
        return false;
    long long pid = 0;
    for (const char c : middle.substr(0, dash)) {
        if (c < '0' || c > '9' || pid > 1'000'000'000)
            return false;
        pid = pid * 10 + (c - '0');
    }
    for (const char c : middle.substr(dash + 1)) {
        if (c < '0' || c > '9')
            return false;
    }
    if (pid == getpid())
        return false;
    // A running process of that id may be another Zubrik saving right now.
    return kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

void RemoveLeftOverTemps(const AnsiString &dir, const AnsiString &base)
{
    DIR *d = opendir(dir.empty() ? "." : dir.c_str());
    if (d == nullptr)
        return;
    const AnsiString prefix = TempPrefix(base);
    while (const dirent *entry = readdir(d)) {
        if (!IsLeftOverTemp(entry->d_name, prefix))
            continue;
        const AnsiString path = dir + entry->d_name;
        struct stat st
        {
        };
        if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            unlink(path.c_str());
    }
    closedir(d);
}

// A new file beside the one it will replace; removed again unless it was renamed into place.
class TempFile
{
public:
    TempFile(const AnsiString &dir, const AnsiString &base, mode_t mode)
    {
        static unsigned counter = 0;
        for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
            path_ = dir + TempPrefix(base) + std::to_string(getpid()) + "-" +
                    std::to_string(++counter) + ".tmp";
            fd_ = open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (fd_ < 0 && errno != EEXIST)
                return;
        }
        created_ = fd_ >= 0;
    }
    ~TempFile()
    {
        if (fd_ >= 0)
            close(fd_);
        if (created_ && !renamed_)
            unlink(path_.c_str());
    }
    TempFile(const TempFile &) = delete;
    TempFile &operator=(const TempFile &) = delete;

    int fd() const { return fd_; }

    // Flushed and closed first, so that a late write error is seen before anything is replaced.
    bool RenameOver(const AnsiString &target)
    {
        const bool synced = fsync(fd_) == 0;
        const bool closed = close(fd_) == 0;
        fd_ = -1;
        renamed_ = synced && closed && rename(path_.c_str(), target.c_str()) == 0;
        return renamed_;
    }

private:
    AnsiString path_;
    int fd_ = -1;
    bool created_ = false;
    bool renamed_ = false;
};

// Rewrites a file that has other names too: a rename would give this name a new file and
// leave the old content under the others, so the bytes go into the file itself.
bool RewriteInPlace(const AnsiString &target, std::string_view bytes, bool failPartWay)
{
    const int fd = open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    bool ok = false;
    if (failPartWay) {
        WriteAll(fd, bytes.substr(0, bytes.size() / 2));
    } else {
        ok = WriteAll(fd, bytes) && ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 &&
             fsync(fd) == 0;
    }
    return close(fd) == 0 && ok;
}

// Writes `bytes` to a new file beside `target` and renames it over `target`; `old` is the
// file being replaced, whose mode and owner the new one takes.
bool ReplaceFile(const AnsiString &target, std::string_view bytes, const struct stat *old,
                 bool failPartWay)
{
    const std::size_t slash = target.rfind('/');
    const AnsiString dir = slash == AnsiString::npos ? AnsiString() : target.substr(0, slash + 1);
    const AnsiString base = slash == AnsiString::npos ? target : target.substr(slash + 1);
    RemoveLeftOverTemps(dir, base);

    // A new settings file gets the usual mode under the umask; a replacement gets the old one.
    TempFile temp(dir, base, old ? 0600 : 0666);
    if (temp.fd() < 0)
        return false;
    if (failPartWay) {
        WriteAll(temp.fd(), bytes.substr(0, bytes.size() / 2));
        return false;
    }
    if (!WriteAll(temp.fd(), bytes))
        return false;
    if (old) {
        if (fchmod(temp.fd(), old->st_mode & 07777) != 0)
            return false;
        // Keeping another owner is best effort: only root may give a file away.
        if (old->st_uid != geteuid() || old->st_gid != getegid()) {
            [[maybe_unused]] const int ignored = fchown(temp.fd(), old->st_uid, old->st_gid);
        }
    }
    if (!temp.RenameOver(target))
        return false;
    // The new file is in place: a directory that refuses to be flushed (some network and
    // shared-folder mounts do) must not turn a done write into a reported failure.
    SyncDirectory(dir);
    return true;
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
        AnsiString target = path;
        struct stat st
        {
        };
        bool exists = false;
        if (lstat(path.c_str(), &st) == 0) {
            if (S_ISLNK(st.st_mode)) {
                std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr),
                                                                 &std::free);
                if (!real || stat(real.get(), &st) != 0)
                    return false;
                target = real.get();
            }
            exists = true;
            // Root passes access(); the missing write bits still say the user means read-only.
            if (!S_ISREG(st.st_mode) || (st.st_mode & 0222) == 0 ||
                access(target.c_str(), W_OK) != 0)
                return false;
        } else if (errno != ENOENT) {
            return false;
        }

        PrivateProfile profile;
        if (exists) {
            AnsiString bytes;
            if (ReadWholeFile(target, bytes, kMaxWrittenProfileBytes) != ReadStatus::Ok)
                return false;
            profile = PrivateProfile(std::move(bytes));
        }
        profile.SetValue(section, key, value);
        if (exists && st.st_nlink > 1)
            return RewriteInPlace(target, profile.Bytes(), failPartWay);
        return ReplaceFile(target, profile.Bytes(), exists ? &st : nullptr, failPartWay);
    } catch (...) {
        return false;
    }
}
