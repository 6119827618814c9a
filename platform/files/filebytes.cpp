#include "platform/files/filebytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "platform/seams/testseams.h"

namespace {

constexpr std::size_t kChunkSize = 256 * 1024;

class Fd
{
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

} // namespace

bool FileExists(const AnsiString &path)
{
    struct stat st
    {
    };
    return stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

FileStamp StampOf(const AnsiString &path)
{
    struct stat st
    {
    };
    if (stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return {};
    return {static_cast<long long>(st.st_size),
            static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

ReadStatus ReadFileChunks(const AnsiString &path,
                          const std::function<bool(std::string_view)> &chunk, std::size_t maxBytes,
                          std::size_t *sizeAtOpen)
{
    testseams::NoteRead(path);
    // O_NONBLOCK so that a FIFO without a writer cannot hang the window at open; what was
    // opened is then looked at before one byte is read. Only a regular file is read, and a
    // regular file's reads do not heed O_NONBLOCK, so the flag can stay.
    Fd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0)
        return FileExists(path) ? ReadStatus::Failed : ReadStatus::Missing;
    struct stat st
    {
    };
    if (fstat(fd.get(), &st) != 0)
        return ReadStatus::Failed;
    if (S_ISDIR(st.st_mode)) // a folder of that name is no file at all
        return ReadStatus::Missing;
    if (!S_ISREG(st.st_mode) || static_cast<std::size_t>(st.st_size) > maxBytes)
        return ReadStatus::Failed;

    // One buffer per thread, reused: it stays hot in the cache and costs no page faults.
    thread_local std::unique_ptr<char[]> buffer(new char[kChunkSize]);
    std::size_t delivered = 0;
    const auto size = static_cast<std::size_t>(st.st_size);
    if (sizeAtOpen != nullptr)
        *sizeAtOpen = size;
    for (;;) {
        std::size_t want = kChunkSize;
        if (const std::optional<std::size_t> failAfter = testseams::ReadFailureAfterBytes()) {
            if (delivered >= *failAfter)
                return ReadStatus::Failed;
            want = std::min(want, *failAfter - delivered);
        }
        // Once the size the file had at open is in, no read is spent on finding its end
        // (a third more calls over a folder of small files). Bytes added meanwhile are
        // left for the next read, as if they had come a moment later.
        if (size > 0 && delivered == size)
            return ReadStatus::Ok;
        const ssize_t n = read(fd.get(), buffer.get(), want);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return ReadStatus::Failed;
        }
        if (n == 0)
            return ReadStatus::Ok;
        delivered += static_cast<std::size_t>(n);
        if (delivered > maxBytes) // the file grew while it was read
            return ReadStatus::Failed;
        if (!chunk(std::string_view(buffer.get(), static_cast<std::size_t>(n))))
            return ReadStatus::Ok;
    }
}

ReadStatus ReadWholeFile(const AnsiString &path, AnsiString &out, std::size_t maxBytes)
{
    out.clear();
    return ReadFileChunks(
        path,
        [&out](std::string_view c) {
            out.append(c);
            return true;
        },
        maxBytes);
}
