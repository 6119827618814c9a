#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Writes all of `bytes` to `fd`, again after an interrupted write. False when a write
// fails; `error` is then its errno (ENOSPC for a write that took nothing).
bool WriteFully(int fd, std::string_view bytes, int &error);

// Where a save to `path` puts its bytes: through a symbolic link the file it names, and the
// file there now, if any, whose mode (and owner) the new one takes.
struct SaveTarget
{
    std::string path;
    bool exists = false;
    struct stat st
    {
    };
};
// nullopt when nothing may be written there: what stands there is no regular file, has no
// write permission bit at all (read-only for the user, even for root, who passes access()),
// cannot be written, or cannot be looked at; or the link leads nowhere.
std::optional<SaveTarget> FindSaveTarget(const std::string &path);

// A file written in full beside the one it replaces and renamed over it only once its bytes
// are on the disk: a reader sees the old file or the new one, never a part. Until Commit
// succeeds nothing of the target changes; a temporary file not put in place is removed
// when the object goes.
class AtomicFile
{
public:
    // How the temporary file beside the target is named.
    enum class TempName {
        // ".<name>.XXXXXX", six random characters (mkstemp), locked (flock) while its
        // writer runs; those nobody holds are what a killed run left, and are removed
        // first.
        Random,
        // ".<name>.<pid>-<n>.tmp"; those of saves no longer running are removed first, so a
        // save that was killed half-way leaves nothing behind once the next one is done.
        ProcessTagged,
    };

    struct Style
    {
        TempName temp = TempName::Random;
        // A replacement tries to keep the old file's owner too (only root may give a file
        // away; a refusal is no failure).
        bool keepOwner = false;
        // After the rename, the folder is flushed as well (its failure is no failure: the
        // new file is in place).
        bool syncFolder = false;
    };

    // What Commit did: put the file in place, or stopped at writing or at putting it there.
    enum class Result { Placed, WriteFailed, PlaceFailed };

    AtomicFile() = default;
    ~AtomicFile();
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;

    // Makes the temporary file in `target`'s folder. `replacing`: a file is there now; the
    // temporary then starts private until it takes that file's mode. False (Error() says
    // why) when no temporary could be made.
    bool Open(const std::string &target, const Style &style, bool replacing);

    // Adds bytes; small pieces are gathered first. A failed write is kept for Commit to
    // report, and nothing more is written after it.
    void Write(std::string_view bytes);
    // Writes out what is gathered; false once any write failed.
    bool Flush();

    // Flushes, gives the new file `replaced`'s mode (and owner, as the style says), or a new
    // file's mode (0666 under the umask) when `replaced` is null, syncs it and renames it
    // over the target. A regular file with more than one hard link is not replaced: a
    // rename would leave the old content under its other names. Its new content goes into
    // the file itself, and only once the temporary copy is whole and synced and the room
    // for the longer content is reserved (posix_fallocate), so a full disk leaves it as it
    // was.
    Result Commit(const struct stat *replaced);

    // The errno of the step that failed.
    int Error() const { return error_; }
    const std::string &TempPath() const { return temp_; }
    // The folder the temporary lies in, as it was opened: "." for a bare file name.
    const std::string &Folder() const { return folder_; }

private:
    bool OpenRandom(const std::string &target);
    bool OpenTagged(const std::string &target, bool replacing);
    void WriteAll(std::string_view bytes);
    void StartWriteback();
    Result CommitInPlace(const struct stat &replaced);
    Result Fail(Result result); // keeps errno as the error

    Style style_;
    std::string target_;
    std::string folder_;
    std::string temp_; // empty once renamed, or when none was made
    int fd_ = -1;
    std::string buffer_;
    std::size_t written_ = 0; // bytes written to fd_
    std::size_t synced_ = 0;  // bytes handed to the disk by StartWriteback
    bool failed_ = false;
    int error_ = 0;
};
