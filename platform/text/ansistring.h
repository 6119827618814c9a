#pragma once

#include <string>

// Text in the ANSI code page (code page 932): the bytes are the truth, never a decoding.
using AnsiString = std::string;
