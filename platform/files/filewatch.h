#pragma once

#include <cstddef>
#include <string>

#include "platform/text/ansistring.h"

// What tells one version of a file from another for certain as far as the system can say:
// the device and inode it lives at, its size, and its modification and change times. The
// change time moves with every write and every attribute change, and no program can set it
// back, so a file rewritten with its old size and old timestamps still shows as another.
struct FileIdentity
{
    bool present = false; // a regular file was there
    unsigned long long device = 0;
    unsigned long long inode = 0;
    long long size = 0;
    long long mtimeNs = 0;
    long long ctimeNs = 0;
    bool operator==(const FileIdentity &) const = default;
};

// The identity of the regular file at `path` (after links); not present otherwise.
FileIdentity IdentityOf(const AnsiString &path);

// Whether what is kept of the file at `path` may be trusted from one look to the next:
// false on a network or user-space file system, whose changes made elsewhere the local
// kernel neither notifies nor always shows in the file's times.
bool LocalFileSystem(const AnsiString &path);

// Change notifications for one file and its folder (Linux inotify): writes, attribute
// changes, the file moved, removed or replaced by a rename, and the queue overflowing.
// Not Valid when the notifications cannot be had; then nothing may be taken as unchanged.
class FileWatch
{
public:
    explicit FileWatch(const AnsiString &path);
    ~FileWatch();
    FileWatch(const FileWatch &) = delete;
    FileWatch &operator=(const FileWatch &) = delete;

    bool Valid() const { return fd_ >= 0 && fileWatch_ >= 0 && folderWatch_ >= 0; }
    // Reads every notification pending, without blocking; true when one of them says the
    // file may have changed (or the queue overflowed, or reading failed).
    bool Changed();

    // Tests: the next Changed() of every watch finds the queue overflowed, as the kernel
    // reports it when more notifications came than it keeps.
    static void ReportOverflowForTests();

private:
    int fd_ = -1;
    int fileWatch_ = -1;
    int folderWatch_ = -1;
    std::string name_; // the file's name in its folder
    unsigned overflowSeen_ = 0;
};

// Reads `length` bytes of the file at `path` from byte `offset`, the path opened anew; the
// file must still be the one `expected` describes (checked on the open file) and hold the
// whole range. False on any difference or failure. Counts as a read for the read seams.
bool ReadFileRange(const AnsiString &path, const FileIdentity &expected, long long offset,
                   std::size_t length, std::string &out);
