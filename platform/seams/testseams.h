#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The failures tests switch on to reach the file layer's error paths, and the window
// system they pretend to run on, all in this one place; the program never sets them.
namespace testseams {

// After this many bytes have been delivered, every read of any file fails.
// std::nullopt turns it off again.
void SetReadFailureAfterBytes(std::optional<std::size_t> bytes);
std::optional<std::size_t> ReadFailureAfterBytes();

// Counts the reads of the file named `name` (its last path component): every call of the
// file reader for it, a missing file's too. Setting it starts again from 0; std::nullopt
// turns it off.
void CountReadsOf(std::optional<std::string> name);
// The reader notes each read here.
void NoteRead(std::string_view path);
int CountedReads();

// The `update`-th private-profile update from now (1 = the next one) fails part-way
// through writing its new file, as on a full disk. std::nullopt turns it off.
void SetProfileWriteFailure(std::optional<int> update);
// Counts one update; true when it is the one that must fail (the seam is then off).
bool TakeProfileWriteFailure();

// Answers whether the window system places windows (false: as on Wayland) in place of
// the platform's own answer. std::nullopt turns it off.
void SetWindowSystemPlacesWindows(std::optional<bool> places);
std::optional<bool> WindowSystemPlacesWindows();

// While on, clipboard writes are dropped, as when another program keeps the clipboard.
void SetClipboardWriteRefused(bool refused);
bool ClipboardWriteRefused();

// The next guarded event handler (RunReported) fails as if memory ran out, once.
void SetHandlerFailure(bool fail);
// True once after SetHandlerFailure(true).
bool TakeHandlerFailure();

} // namespace testseams
