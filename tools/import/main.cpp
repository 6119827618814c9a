// zubrik-import: AA collections (.mlt, .ast, folders of .txt) into one Zubrik library.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "cli.h"

int main(int argc, char **argv)
{
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return RunImport(args, std::cout, std::cerr, isatty(STDERR_FILENO) == 1);
}
