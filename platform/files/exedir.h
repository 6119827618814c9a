#pragma once

#include "platform/text/ansistring.h"

// The directory of the running binary with a trailing '/'; never the working directory.
// Empty when the system cannot tell.
AnsiString ExecutableDir();
