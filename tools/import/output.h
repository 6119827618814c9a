#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/files/atomicfile.h"

// What -o names, as it will be written: through symbolic links, the file they lead to.
struct OutputTarget
{
    std::string path;               // the file written; the name given when no link leads on
    std::optional<struct stat> old; // the file there now
};

// Follows the links from `named` to the file they lead to, which need not exist yet. False,
// with the system's reason in `error`, when that cannot be done (a loop, say).
bool ResolveOutput(const std::string &named, OutputTarget &target, std::string &error);

// Whether the bytes start a file the program reads as a definition file: no byte-order mark
// of UTF-16 or UTF-32 and no NUL byte, after which the program reads nothing. False, with
// the system's reason in `error` when the file cannot be read.
bool ReadsAsLibrary(const std::string &path, bool &library, std::string &error);

// The library being written: a temporary file in its folder, renamed into place by Commit
// (a file with other names gets the new content in place instead). Until then the file
// there stays as it was; the temporary goes when the object does.
class Output
{
public:
    explicit Output(OutputTarget target) : target_(std::move(target)) {}

    // False, with the message in `error`, when no temporary file could be made.
    bool Open(std::string &error);
    // A failed write is reported by Commit.
    void Write(std::string_view bytes) { file_.Write(bytes); }
    // Puts the library in place, keeping the mode of the file it replaces; false, with the
    // message in `error`, when the writing or the placing failed.
    bool Commit(std::string &error);

private:
    OutputTarget target_;
    AtomicFile file_;
};
