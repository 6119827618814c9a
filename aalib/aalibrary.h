#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "aalib/libraryreader.h"
#include "aalib/linelist.h"
#include "platform/text/ansistring.h"
#include "platform/files/filebytes.h"
#include "platform/notices/notifier.h"

// The line that separates AAs: exactly 38 hyphen-minus bytes, nothing before or after.
inline constexpr std::string_view kSeparator = "--------------------------------------";
inline constexpr const char kDefinitionFileName[] = "zubrik.txt";

bool IsSeparator(std::string_view line);

// Splits a file the way the definition file and the search word file are split, into
// `lines`. Lines are handed over only once the whole file was read.
// Missing when there is no file; Failed when it could not be read (lines untouched).
ReadStatus ReadFileLines(const AnsiString &path, LineList &lines);

// The AA library: the definition file, read afresh for every action (never cached). An
// action reads once (Read) and hands the reading to the calls that take one; the calls
// that take an index read for themselves.
class AALibrary
{
public:
    // `dir` is the executable directory with its trailing separator.
    AALibrary(AnsiString dir, Notifier &notifier);
    // The library of the definition file at `path`, its AAs given by `reader`.
    AALibrary(AnsiString path, std::unique_ptr<LibraryReader> reader, Notifier &notifier);

    const AnsiString &Path() const { return path_; }

    // One read: the AA count and the lines of AA `index` (none for -1).
    AAReading Read(long long index) const;

    // The AA count: separators directly followed by a line that is no separator.
    // -1 when the file is missing (no notice) or cannot be read (with a notice).
    int CountAA();
    int CountAA(const AAReading &reading);

    // Appends every line of AA `index` to `lines`, never clearing it. True also when
    // the file is missing or the index names no AA; false when anything failed.
    bool LoadAA(int index, LineList &lines);
    bool LoadAA(const AAReading &reading, LineList &lines);

    // Anchors of AA `index` as stored in the file; 0 after a failure.
    int CountAnchors(int index);
    int CountAnchors(const AAReading &reading);

private:
    AnsiString path_;
    std::unique_ptr<LibraryReader> reader_;
    Notifier &notifier_;
};
