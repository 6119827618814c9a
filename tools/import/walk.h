#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "import/importer.h"

// A file as the system knows it, whatever name leads to it.
struct FileId
{
    dev_t dev = 0;
    ino_t ino = 0;
};

// What the inputs name.
struct CollectedInputs
{
    std::vector<InputFile> files;
    std::vector<std::string> skipped; // files met in a folder that are of no collection kind
};

// The files the inputs name, in order: a file as itself, a folder walked recursively for the
// collection files, each folder's entries in natural order; the walk's other files are
// skipped, and told. What cannot be read is reported to `importer`. `output`, the file
// being written, is never taken as an input: named or met in a folder, it is skipped and
// said.
CollectedInputs CollectInputs(const std::vector<std::string> &inputs, Importer &importer,
                              std::optional<FileId> output = std::nullopt);
