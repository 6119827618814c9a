#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Importer;

// One file to import; `size` is filled in only where the progress bar needs it.
struct InputFile
{
    std::string path;
    std::uintmax_t size = 0;
};

// The files the inputs name, in order: a file as itself, a folder walked recursively for the
// collection files, each folder's entries in natural order. What cannot be read is reported
// to `importer`.
std::vector<InputFile> CollectInputs(const std::vector<std::string> &inputs, Importer &importer);
