#pragma once

#include <optional>
#include <string>
#include <vector>

// zubrik-import's command line.
struct ImportOptions
{
    std::vector<std::string> inputs;
    std::optional<std::string> output;
    bool force = false;
    bool append = false;
    bool titles = false;
    bool headings = false;
    bool verbose = false;
    bool dryRun = false;
    bool help = false;
};

// The --help text.
extern const char kImportHelp[];

// Reads `args` (without the program name) into `o`. Returns the error text of a bad command
// line, empty when it is fine.
std::string ParseImportOptions(const std::vector<std::string> &args, ImportOptions &o);
