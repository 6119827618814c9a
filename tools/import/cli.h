#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// zubrik-import's command line: `args` without the program name. The summary goes to
// `out`, warnings and the progress bar (only when `terminal`) to `err`.
// Exit status: 0 done; 1 done, but some input could not be read; 2 nothing written
// (a usage error, an output that exists, an append that would hide AAs, a failed write).
int RunImport(const std::vector<std::string> &args, std::ostream &out, std::ostream &err,
              bool terminal);
