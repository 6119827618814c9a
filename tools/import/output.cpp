/*
 * Prepares where the library is written: ResolveOutput follows -o through symbolic links to the
 * real file and notes what is there now, and ReadsAsLibrary checks an existing file's bytes.
 * Output then writes through an AtomicFile, in the order Open, Write any number of times, then
 * Commit. Errors come back as text naming the file in printable form.
 */
#include "import/output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "import/printable.h"
#include "platform/text/textencoding.h"

bool ResolveOutput(const std::string &named, OutputTarget &target, std::string &error)
{
    std::string path = named;
    // As many links as the system follows in one name.
    for (int hops = 0; hops <= 40; ++hops) {
        struct stat st
        {
        };
        if (lstat(path.c_str(), &st) != 0) {
            // Only a missing file ends the walk without an error: the name the last link led to
            // becomes the target, to be created, with no old file.
            if (errno != ENOENT) {
                error = Printable(named) + ": " + std::strerror(errno);
                return false;
            }
            target.path = path;
            target.old.reset();
            return true;
        }
        if (!S_ISLNK(st.st_mode)) {
            target.path = path;
            target.old = st;
            return true;
        }
        // A link's size is the length of its target, with 255 used when the system reports none;
        // the extra byte lets a target that grew be seen: a 3-byte target gets a 4-byte buffer,
        // and reading 4 bytes is treated as too long.
        std::vector<char> link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = readlink(path.c_str(), link.data(), link.size());
        if (n < 0 || static_cast<std::size_t>(n) >= link.size()) {
            error = Printable(named) + ": " + std::strerror(n < 0 ? errno : ENAMETOOLONG);
            return false;
        }
        const std::string to(link.data(), static_cast<std::size_t>(n));
        // A relative target is taken from the link's folder: "out/lib" leading to "real" becomes
        // "out/real"; a link named without a slash keeps the target as it stands.
        const std::size_t slash = path.rfind('/');
        path =
            to.starts_with('/') || slash == std::string::npos ? to : path.substr(0, slash + 1) + to;
    }
    // Every one of the 41 tries still met a link.
    error = Printable(named) + ": " + std::strerror(ELOOP);
    return false;
}

bool ReadsAsLibrary(const std::string &path, bool &library, std::string &error)
{
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        error = Printable(path) + ": " + std::strerror(errno);
        return false;
    }
    std::vector<char> buffer(1u << 16);
    // An empty file reads as a library: the first read returns 0 and leaves this true.
    library = true;
    bool first = true;
    for (;;) {
        const ssize_t n = read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = Printable(path) + ": " + std::strerror(errno);
            close(fd);
            return false;
        }
        if (n == 0)
            break;
        const std::string_view bytes(buffer.data(), static_cast<std::size_t>(n));
        // Only the first block is checked for a byte-order mark, since a mark can only stand at
        // the start.
        if (first && UnreadEncodingOf(bytes) != nullptr) {
            library = false; // UTF-16 or UTF-32
            break;
        }
        first = false;
        // A NUL ends what the program reads, UTF-32 big-endian's mark included.
        if (bytes.find('\0') != std::string_view::npos) {
            library = false;
            break;
        }
    }
    close(fd);
    return true;
}

bool Output::Open(std::string &error)
{
    if (file_.Open(target_.path, {}, false))
        return true;
    error = "cannot make a temporary file in " + Printable(file_.Folder()) + ": " +
            std::strerror(file_.Error());
    return false;
}

bool Output::Commit(std::string &error)
{
    // The file there now, looked at again: it may have come or gone while the run read.
    struct stat st
    {
    };
    // The fresh status, not target_.old, goes to Commit, so the kept mode is that of the file
    // there at commit time.
    const bool replacing = stat(target_.path.c_str(), &st) == 0;
    switch (file_.Commit(replacing ? &st : nullptr)) {
    case AtomicFile::Result::Placed:
        return true;
    case AtomicFile::Result::WriteFailed:
        error = "cannot write " + Printable(file_.TempPath()) + ": " + std::strerror(file_.Error());
        break;
    case AtomicFile::Result::PlaceFailed:
        error = "cannot put the library in place at " + Printable(target_.path) + ": " +
                std::strerror(file_.Error());
        break;
    }
    return false;
}
