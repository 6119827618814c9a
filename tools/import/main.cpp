// zubrik-import: AA collections (.mlt, .ast, folders of .txt) into one Zubrik library.
#include <malloc.h>
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "import/cli.h"

int main(int argc, char **argv)
{
    std::ios::sync_with_stdio(false);
    // Texts of up to a few megabytes are made and dropped all through an import. Left to
    // itself, the allocator maps each one afresh and unmaps it after (a page fault for
    // every 4 KiB, again and again); kept on the heap, their memory is used again.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return RunImport(args, std::cout, std::cerr, isatty(STDERR_FILENO) == 1);
}
