#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/unixsocket.h"

// What else than a regular file a user's system can put where one of our files belongs.
enum class FileKind {
    FifoWithIdleWriter, // another program holds it open and writes nothing
    LinkToDevZero,      // endless NUL bytes
    Directory,
    Socket,
};

inline const char *KindName(FileKind kind)
{
    switch (kind) {
    case FileKind::FifoWithIdleWriter:
        return "FIFO with an idle writer";
    case FileKind::LinkToDevZero:
        return "link to /dev/zero";
    case FileKind::Directory:
        return "directory";
    case FileKind::Socket:
        return "socket";
    }
    return "?";
}

inline std::vector<FileKind> NonRegularKinds()
{
    return {FileKind::FifoWithIdleWriter, FileKind::LinkToDevZero, FileKind::Directory,
            FileKind::Socket};
}

// Puts one such thing at `path` for the life of the object.
class PlacedFile
{
public:
    PlacedFile(FileKind kind, const std::string &path) : path_(path)
    {
        switch (kind) {
        case FileKind::FifoWithIdleWriter:
            if (mkfifo(path.c_str(), 0644) != 0)
                throw std::runtime_error("cannot make FIFO");
            // Read-write, so the open does not wait for a reader; nothing is ever written.
            writer_ = open(path.c_str(), O_RDWR | O_CLOEXEC);
            if (writer_ < 0)
                throw std::runtime_error("cannot open FIFO");
            break;
        case FileKind::LinkToDevZero:
            std::filesystem::create_symlink("/dev/zero", path);
            break;
        case FileKind::Directory:
            std::filesystem::create_directory(path);
            break;
        case FileKind::Socket:
            socket_ = std::make_unique<BoundSocket>(path);
            break;
        }
    }
    ~PlacedFile()
    {
        if (writer_ >= 0)
            close(writer_);
        socket_.reset();
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    PlacedFile(const PlacedFile &) = delete;
    PlacedFile &operator=(const PlacedFile &) = delete;

private:
    std::string path_;
    int writer_ = -1;
    std::unique_ptr<BoundSocket> socket_;
};
