#pragma once

#include <string>

// The start-up trace, for developers measuring where start-up time goes: with the
// environment variable ZUBRIK_TRACE set to anything but an empty value, each phase prints
// one line to standard error,
//     zubrik-trace <phase> <ms since start> [key=value ...]
// where "start" is when the program's own code first runs (the libraries are loaded by
// then; the line "start" gives the monotonic clock's reading then, in ms, so that a
// launcher can add the loading). Unset or empty, nothing is printed, and in neither case
// does the program behave otherwise.

// Whether ZUBRIK_TRACE was set when the process started.
bool TraceOn();

// Prints the phase's line when the trace is on; `extra` ("key=value ...") follows the time.
void TracePhase(const char *phase, const std::string &extra = {});

// The line TracePhase prints, without its line end.
std::string TraceLine(const char *phase, double msSinceStart, const std::string &extra);

// The process's peak resident memory so far, in KiB.
long PeakResidentKiB();
