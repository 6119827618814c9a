#include "platform/files/atomicfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string_view>

namespace {

namespace fs = std::filesystem;

bool SyncDirectory(const std::string &dir)
{
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = fsync(fd) == 0;
    close(fd);
    return synced;
}

std::string TempPrefix(const std::string &base)
{
    return "." + base + ".";
}

// A temporary file that an interrupted save left behind (the program was killed between
// creating and renaming it): its name carries the process id of a save no longer running.
bool IsLeftOverTemp(const char *name, const std::string &prefix)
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

// ".<name>." and the six characters mkstemp puts after it.
bool IsRandomTemp(std::string_view name, const std::string &prefix)
{
    if (name.size() != prefix.size() + 6 || name.substr(0, prefix.size()) != prefix)
        return false;
    for (const char c : name.substr(prefix.size())) {
        const bool alnum =
            (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!alnum)
            return false;
    }
    return true;
}

// Removes the random-named temporaries of `base` that no running writer holds locked. A
// writer takes its lock right after making the file and then checks that its name still
// leads to it, so one caught between the two makes a new file.
void RemoveUnlockedTemps(const std::string &dir, const std::string &base)
{
    DIR *d = opendir(dir.c_str());
    if (d == nullptr)
        return;
    const std::string prefix = TempPrefix(base);
    while (const dirent *entry = readdir(d)) {
        if (!IsRandomTemp(entry->d_name, prefix))
            continue;
        const int fd =
            openat(dirfd(d), entry->d_name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            continue;
        struct stat st
        {
        };
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0) {
            struct stat now
            {
            };
            if (fstatat(dirfd(d), entry->d_name, &now, AT_SYMLINK_NOFOLLOW) == 0 &&
                now.st_dev == st.st_dev && now.st_ino == st.st_ino)
                unlinkat(dirfd(d), entry->d_name, 0);
        }
        close(fd);
    }
    closedir(d);
}

void RemoveLeftOverTemps(const std::string &dir, const std::string &base)
{
    DIR *d = opendir(dir.empty() ? "." : dir.c_str());
    if (d == nullptr)
        return;
    const std::string prefix = TempPrefix(base);
    while (const dirent *entry = readdir(d)) {
        if (!IsLeftOverTemp(entry->d_name, prefix))
            continue;
        const std::string path = dir + entry->d_name;
        struct stat st
        {
        };
        if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            unlink(path.c_str());
    }
    closedir(d);
}

} // namespace

std::optional<SaveTarget> FindSaveTarget(const std::string &path)
{
    SaveTarget target;
    target.path = path;
    if (lstat(path.c_str(), &target.st) != 0) {
        if (errno != ENOENT)
            return std::nullopt;
        return target;
    }
    if (S_ISLNK(target.st.st_mode)) {
        std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr),
                                                         &std::free);
        if (!real || stat(real.get(), &target.st) != 0)
            return std::nullopt;
        target.path = real.get();
    }
    target.exists = true;
    if (!S_ISREG(target.st.st_mode) || (target.st.st_mode & 0222) == 0 ||
        access(target.path.c_str(), W_OK) != 0)
        return std::nullopt;
    return target;
}

bool WriteFully(int fd, std::string_view bytes, int &error)
{
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

AtomicFile::~AtomicFile()
{
    if (fd_ >= 0)
        close(fd_);
    if (!temp_.empty())
        unlink(temp_.c_str());
}

bool AtomicFile::Open(const std::string &target, const Style &style, bool replacing)
{
    style_ = style;
    target_ = target;
    const bool opened =
        style.temp == TempName::Random ? OpenRandom(target) : OpenTagged(target, replacing);
    if (!opened)
        error_ = errno;
    return opened;
}

bool AtomicFile::OpenRandom(const std::string &target)
{
    const fs::path path(target);
    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    folder_ = dir.string();
    RemoveUnlockedTemps(folder_, path.filename().string());
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string tmpl = (dir / ("." + path.filename().string() + ".XXXXXX")).string();
        const int fd = mkostemp(tmpl.data(), O_CLOEXEC);
        if (fd < 0)
            return false;
        struct stat mine
        {
        };
        struct stat named
        {
        };
        if (flock(fd, LOCK_EX) != 0 || fstat(fd, &mine) != 0) {
            const int error = errno;
            close(fd);
            unlink(tmpl.c_str());
            errno = error;
            return false;
        }
        // Another run's clean-up may have taken the name before the lock was ours.
        if (lstat(tmpl.c_str(), &named) != 0 || named.st_ino != mine.st_ino ||
            named.st_dev != mine.st_dev) {
            close(fd);
            continue;
        }
        fd_ = fd;
        temp_ = tmpl;
        return true;
    }
    errno = EEXIST;
    return false;
}

bool AtomicFile::OpenTagged(const std::string &target, bool replacing)
{
    const std::size_t slash = target.rfind('/');
    const std::string dir =
        slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    folder_ = dir.empty() ? std::string(".") : dir;
    RemoveLeftOverTemps(dir, base);

    // A new file gets the usual mode under the umask; a replacement starts private and gets
    // the old file's mode before it is put in place.
    const mode_t mode = replacing ? 0600 : 0666;
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string path = dir + TempPrefix(base) + std::to_string(getpid()) + "-" +
                                 std::to_string(++counter) + ".tmp";
        fd_ = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd_ >= 0) {
            temp_ = path;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

void AtomicFile::Write(std::string_view bytes)
{
    constexpr std::size_t kBuffer = 1u << 20;
    if (bytes.size() >= kBuffer) { // large pieces go out without a copy
        Flush();
        WriteAll(bytes);
        return;
    }
    buffer_.append(bytes);
    if (buffer_.size() >= kBuffer)
        Flush();
}

bool AtomicFile::Flush()
{
    WriteAll(buffer_);
    buffer_.clear();
    return !failed_;
}

void AtomicFile::WriteAll(std::string_view bytes)
{
    if (failed_ || bytes.empty())
        return;
    int error = 0;
    if (!WriteFully(fd_, bytes, error)) {
        failed_ = true;
        error_ = error;
        return;
    }
    written_ += bytes.size();
    StartWriteback();
}

// Hands what was written to the disk as the writing goes on, so that the fsync before the
// rename has little left to wait for. Only a hint: failures are the fsync's to see.
void AtomicFile::StartWriteback()
{
    constexpr std::size_t kStep = 8u << 20;
    if (written_ - synced_ < kStep)
        return;
    sync_file_range(fd_, static_cast<off_t>(synced_), static_cast<off_t>(written_ - synced_),
                    SYNC_FILE_RANGE_WRITE);
    synced_ = written_;
}

AtomicFile::Result AtomicFile::Fail(Result result)
{
    error_ = errno;
    return result;
}

AtomicFile::Result AtomicFile::CommitInPlace(const struct stat &replaced)
{
    // The whole new content is on the disk beside the file before the file is touched.
    if (fsync(fd_) != 0)
        return Fail(Result::WriteFailed);
    const int out = open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (out < 0)
        return Fail(Result::PlaceFailed);
    const auto failed = [&](int error) {
        close(out);
        error_ = error;
        return Result::PlaceFailed;
    };
    struct stat now
    {
    };
    if (fstat(out, &now) != 0)
        return failed(errno);
    if (!S_ISREG(now.st_mode) || now.st_dev != replaced.st_dev || now.st_ino != replaced.st_ino)
        return failed(EAGAIN); // another file took its name meanwhile
    const off_t size = static_cast<off_t>(written_);
    if (size > now.st_size) {
        if (const int error = posix_fallocate(out, 0, size); error != 0) {
            // An emulated reservation may have grown the file before it ran out of room.
            [[maybe_unused]] const int ignored = ftruncate(out, now.st_size);
            return failed(error);
        }
    }
    std::string chunk(std::min<std::size_t>(written_, 1u << 20), '\0');
    for (off_t at = 0; at < size;) {
        const ssize_t n = pread(fd_, chunk.data(), chunk.size(), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return failed(n < 0 ? errno : EIO);
        int error = 0;
        const std::size_t got = static_cast<std::size_t>(n);
        std::size_t done = 0;
        while (done < got) {
            const ssize_t w =
                pwrite(out, chunk.data() + done, got - done, at + static_cast<off_t>(done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0) {
                error = w < 0 ? errno : ENOSPC;
                break;
            }
            done += static_cast<std::size_t>(w);
        }
        if (error != 0)
            return failed(error);
        at += n;
    }
    if (ftruncate(out, size) != 0 || fsync(out) != 0)
        return failed(errno);
    if (close(out) != 0)
        return Fail(Result::PlaceFailed);
    close(fd_);
    fd_ = -1;
    unlink(temp_.c_str());
    temp_.clear();
    return Result::Placed;
}

AtomicFile::Result AtomicFile::Commit(const struct stat *replaced)
{
    if (!Flush())
        return Result::WriteFailed;
    if (replaced && S_ISREG(replaced->st_mode) && replaced->st_nlink > 1)
        return CommitInPlace(*replaced);
    if (replaced) {
        if (fchmod(fd_, replaced->st_mode & 07777) != 0)
            return Fail(Result::WriteFailed);
        if (style_.keepOwner && (replaced->st_uid != geteuid() || replaced->st_gid != getegid())) {
            [[maybe_unused]] const int ignored = fchown(fd_, replaced->st_uid, replaced->st_gid);
        }
    } else if (style_.temp == TempName::Random) {
        // mkstemp made the file private; a new file gets the usual mode under the umask.
        const mode_t mask = umask(0);
        umask(mask);
        if (fchmod(fd_, 0666 & ~mask) != 0)
            return Fail(Result::WriteFailed);
    }
    if (fsync(fd_) != 0)
        return Fail(Result::WriteFailed);
    // Closed before the rename, so that a late write error is seen before anything is
    // replaced.
    const int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0 || rename(temp_.c_str(), target_.c_str()) != 0)
        return Fail(Result::PlaceFailed);
    temp_.clear();
    // A folder that refuses to be flushed (some network and shared-folder mounts do) must
    // not turn a done write into a reported failure.
    if (style_.syncFolder)
        SyncDirectory(folder_);
    return Result::Placed;
}
