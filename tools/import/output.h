#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/files/atomicfile.h"

// The library being written: a temporary file in its folder, renamed into place by Commit.
// Until then the file there stays as it was; the temporary goes when the object does.
class Output
{
public:
    explicit Output(std::string path) : path_(std::move(path)) {}

    // False, with the message in `error`, when no temporary file could be made.
    bool Open(std::string &error);
    // A failed write is reported by Commit.
    void Write(std::string_view bytes) { file_.Write(bytes); }
    // Puts the library in place with the mode of the file it replaces; false, with the
    // message in `error`, when the writing or the rename failed.
    bool Commit(std::string &error);

private:
    std::string path_;
    AtomicFile file_;
};
