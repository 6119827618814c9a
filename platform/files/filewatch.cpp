/*
 * Tells whether one file may have changed and rereads parts of it only while it is still the same
 * file. FromStat turns a stat result into a FileIdentity, which IdentityOf and ReadFileRange
 * compare against. FileWatch keeps one inotify queue holding a watch on the file and one on its
 * folder. Changed drains that queue without blocking. An overflow counter shared by all watches
 * lets tests make every watch report one change.
 */
#include "platform/files/filewatch.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/seams/testseams.h"

namespace {

// Raised by ReportOverflowForTests; each watch keeps the value it last saw, so one raise reaches
// every watch once.
std::atomic<unsigned> overflowReports{0};

FileIdentity FromStat(const struct stat &st)
{
    FileIdentity id;
    // A directory, FIFO or device still fills the other fields but counts as not present.
    id.present = S_ISREG(st.st_mode);
    id.device = static_cast<unsigned long long>(st.st_dev);
    id.inode = static_cast<unsigned long long>(st.st_ino);
    id.size = static_cast<long long>(st.st_size);
    // Seconds times 1e9 plus nanoseconds: 2 s and 5 ns give 2000000005.
    id.mtimeNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    id.ctimeNs = static_cast<long long>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec;
    return id;
}

// "a.txt" gives ".", "/a.txt" gives "/", "d/a.txt" gives "d".
std::string FolderOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

FileIdentity IdentityOf(const AnsiString &path)
{
    struct stat st
    {
    };
    // A failed stat gives the default identity: not present, every field zero.
    if (stat(path.c_str(), &st) != 0)
        return {};
    return FromStat(st);
}

bool LocalFileSystem(const AnsiString &path)
{
    struct statfs fs
    {
    };
    // A path statfs cannot look at counts as not local.
    if (statfs(path.c_str(), &fs) != 0)
        return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case NFS_SUPER_MAGIC:
    case SMB_SUPER_MAGIC:
    case 0xFF534D42UL: // CIFS
    case 0xFE534D42UL: // SMB2
    case 0x65735546UL: // FUSE
    case CODA_SUPER_MAGIC:
    case 0x6B414653UL: // AFS
    case 0x01021997UL: // 9P
    case 0x00C36400UL: // Ceph
    case 0x47504653UL: // GPFS
    case 0x0BD00BD0UL: // Lustre
        return false;
    default:
        return true;
    }
}

// The overflow count is taken now, so only later reports count. A failed inotify_init1 or
// add_watch leaves its -1 in place, which makes Valid false. The folder watch sees the file's name
// created, removed or renamed over, which a watch on the file's inode alone would not report.
FileWatch::FileWatch(const AnsiString &path)
    : name_(NameOf(path)), overflowSeen_(overflowReports.load())
{
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0)
        return;
    fileWatch_ = inotify_add_watch(
        fd_, path.c_str(), IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVE_SELF | IN_DELETE_SELF);
    folderWatch_ = inotify_add_watch(fd_, FolderOf(path).c_str(),
                                     IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                         IN_MOVE_SELF | IN_DELETE_SELF | IN_ONLYDIR);
}

FileWatch::~FileWatch()
{
    if (fd_ >= 0)
        close(fd_);
}

bool FileWatch::Changed()
{
    if (!Valid())
        return true;
    bool changed = false;
    const unsigned reports = overflowReports.load();
    // An overflow reported since the last call counts as one change here.
    if (reports != overflowSeen_) {
        overflowSeen_ = reports;
        changed = true;
    }
    // Aligned so the event headers can be read in place.
    alignas(struct inotify_event) char buffer[16 * 1024];
    for (;;) {
        const ssize_t n = read(fd_, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK)
                changed = true; // the queue could not be read: anything may have happened
            return changed;
        }
        // A read of nothing is counted as a change.
        if (n == 0)
            return true;
        for (ssize_t at = 0; at < n;) {
            const auto *event = reinterpret_cast<const struct inotify_event *>(buffer + at);
            // Each record is a header plus len bytes of name, so the next one starts that far on.
            at += static_cast<ssize_t>(sizeof(struct inotify_event) + event->len);
            // IN_IGNORED means a watch is gone, so later changes would go unseen; that counts as a
            // change too.
            if ((event->mask & (IN_Q_OVERFLOW | IN_IGNORED)) != 0) {
                changed = true;
            } else if (event->wd == fileWatch_) {
                changed = true;
            } else if (event->wd == folderWatch_) {
                // The folder itself moved or went, or an entry of our file's name changed.
                if ((event->mask & (IN_MOVE_SELF | IN_DELETE_SELF)) != 0 || event->len == 0 ||
                    std::strcmp(event->name, name_.c_str()) == 0)
                    changed = true;
            }
        }
    }
}

void FileWatch::ReportOverflowForTests()
{
    overflowReports.fetch_add(1);
}

// The identity and size are checked on the open descriptor, so a file renamed in after the open
// cannot be read as the expected one.
bool ReadFileRange(const AnsiString &path, const FileIdentity &expected, long long offset,
                   std::size_t length, std::string &out)
{
    testseams::NoteRead(path);
    if (testseams::ReadFailureAfterBytes())
        return false; // the failure seams are served by the whole reads
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st
    {
    };
    // offset >= 0 is tested before the sum, so the cast never sees a negative offset. A 100-byte
    // file passes offset 90 with length 10 and fails length 11.
    bool ok = fstat(fd, &st) == 0 && FromStat(st) == expected && offset >= 0 &&
              static_cast<unsigned long long>(offset) + length <=
                  static_cast<unsigned long long>(st.st_size);
    if (ok) {
        out.resize(length);
        std::size_t done = 0;
        while (done < length) {
            // pread may return fewer bytes than asked, so it loops; a 0 return, the file shortened
            // meanwhile, fails.
            const ssize_t n = pread(fd, out.data() + done, length - done,
                                    static_cast<off_t>(offset + static_cast<long long>(done)));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                ok = false;
                break;
            }
            done += static_cast<std::size_t>(n);
        }
    }
    close(fd);
    // On failure out is emptied, so no partial range is left in it.
    if (!ok)
        out.clear();
    return ok;
}
