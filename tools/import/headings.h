#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/ansistring.h"

// The headings --headings writes: before the AAs of each folder and each file, a one-line
// AA "【path】", the path below the input with its parts joined by "/" and the file's
// extension left off.

// One part of a heading's path, from a name as it lies on disk, in code page 932: control
// characters written as escapes ("\n", "\x1b"), so that the heading stays one line; "】"
// written as "］", so that it does not end the heading early. A name that is valid UTF-8
// is converted (characters the code page lacks become references such as "&#x1F600;",
// counted in `references`); any other name is taken as code page 932, byte for byte, as
// older archives hold them.
AnsiString HeadingPart(std::string_view name, std::size_t &references);

// A file's name without its extension: "a.b.txt" is "a.b"; a name that begins with its
// only dot is kept whole.
std::string_view WithoutExtension(std::string_view name);

// Tells which headings go before each file's AAs, given the files in the order they are
// written: the folders below the input not headed yet (outermost first), then the file.
// A folder is headed right before its first child that gives AAs, so each folder's heading
// is followed at once by its first child's; files and folders that give no AA are never
// asked about and get none.
class HeadingWriter
{
public:
    // `path`: the file's path; its part below the input begins at byte `below` (for a file
    // named as an input, at its name). `input`: which input named it; the folders of one
    // input are never taken for another's.
    std::vector<AnsiString> Before(std::size_t input, std::string_view path, std::size_t below);

    std::size_t References() const { return references_; }

private:
    bool started_ = false;
    std::size_t input_ = 0;
    std::vector<std::string> folders_; // the folders headed, outermost first, as on disk
    std::vector<AnsiString> written_;  // their heading parts
    std::size_t references_ = 0;
};
