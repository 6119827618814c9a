#pragma once

// The copied reply must still paste after the program has ended. At the end, while this
// program still owns the clipboard, a running clipboard manager takes the text over (Qt
// hands it over when the application object goes); without one, a small process of our
// own serves the text until another program takes the clipboard, or for an hour at most.

// Called once the windows have closed, with the application object still there. Returns
// quickly: it waits at most a moment for the keeper to hold the clipboard.
void KeepClipboardAfterExit();

// The keeper is this same binary started under the name "zubrik-clipboard"; main()
// runs it instead of the program when this says so.
bool IsClipboardKeeper(const char *argv0);
int RunClipboardKeeper(int argc, char **argv);
