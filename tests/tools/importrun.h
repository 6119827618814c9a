#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "import/cli.h"

// One run of zubrik-import's command line, with what it printed.
struct ImportRun
{
    int status = -1;
    std::string out;
    std::string err;
};

inline ImportRun Import(const std::vector<std::string> &args, bool terminal = false)
{
    std::ostringstream out;
    std::ostringstream err;
    ImportRun r;
    r.status = RunImport(args, out, err, terminal);
    r.out = out.str();
    r.err = err.str();
    return r;
}
