#pragma once

#include <string>
#include <string_view>

// A file name as it can be printed on one line: control characters written as escapes
// ("\n", "\t", "\x1b"), so that a name cannot make lines that look like the command's own.
// Every other byte, backslashes included, stays as it is.
std::string Printable(std::string_view name);
