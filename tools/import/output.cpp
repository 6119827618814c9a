#include "import/output.h"

#include <sys/stat.h>

#include <cstring>

bool Output::Open(std::string &error)
{
    if (file_.Open(path_, {}, false))
        return true;
    error =
        "cannot make a temporary file in " + file_.Folder() + ": " + std::strerror(file_.Error());
    return false;
}

bool Output::Commit(std::string &error)
{
    struct stat st
    {
    };
    // The mode of the file there, through a link the file it names.
    const bool replacing = stat(path_.c_str(), &st) == 0;
    switch (file_.Commit(replacing ? &st : nullptr)) {
    case AtomicFile::Result::Placed:
        return true;
    case AtomicFile::Result::WriteFailed:
        error = "cannot write " + file_.TempPath() + ": " + std::strerror(file_.Error());
        break;
    case AtomicFile::Result::PlaceFailed:
        error = "cannot put the library in place at " + path_ + ": " + std::strerror(file_.Error());
        break;
    }
    return false;
}
