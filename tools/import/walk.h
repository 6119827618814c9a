#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class Importer;

// One file to import; `size` is filled in only where the progress bar needs it.
struct InputFile
{
    std::string path;
    std::uintmax_t size = 0;
};

// A file as the system knows it, whatever name leads to it.
struct FileId
{
    dev_t dev = 0;
    ino_t ino = 0;
};

// The files the inputs name, in order: a file as itself, a folder walked recursively for the
// collection files, each folder's entries in natural order. What cannot be read is reported
// to `importer`. `output`, the file being written, is never taken as an input: named or
// met in a folder, it is skipped and said.
std::vector<InputFile> CollectInputs(const std::vector<std::string> &inputs, Importer &importer,
                                     std::optional<FileId> output = std::nullopt);
