#pragma once

#include <string_view>
#include <vector>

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

// What one read of the definition file found.
struct AAReading
{
    ReadStatus status = ReadStatus::Missing;
    int count = 0;   // the AA count (when Ok)
    AnsiString text; // the wanted AA's bytes with their line breaks (when Ok)
};

// The AA library: the definition file, read afresh for every action (never cached).
class AALibrary
{
public:
    // `dir` is the executable directory with its trailing separator.
    AALibrary(AnsiString dir, Notifier &notifier);

    const AnsiString &Path() const { return path_; }

    // The AA count: separators directly followed by a line that is no separator.
    // -1 when the file is missing (no notice) or cannot be read (with a notice).
    int CountAA();

    // Appends every line of AA `index` to `lines`, never clearing it. True also when
    // the file is missing or the index names no AA; false when anything failed.
    bool LoadAA(int index, LineList &lines);

    // Anchors of AA `index` as stored in the file; 0 after a failure.
    int CountAnchors(int index);

    // One pass over the file: the AA count and the lines of AA `index` (none for -1).
    AAReading Read(long long index) const;

    // One action, one read: while it lives, CountAA and the calls for AA `index` share
    // the one read the first of them takes. Nothing read outlives it, so the next action
    // sees the file as it is then.
    class OneRead
    {
    public:
        OneRead(AALibrary &library, int index);
        ~OneRead();
        OneRead(const OneRead &) = delete;
        OneRead &operator=(const OneRead &) = delete;

    private:
        friend class AALibrary;
        AALibrary &library_;
        int index_;
        bool taken_ = false;
        AAReading reading_;
    };

private:
    // The action's read when it covers `index` (-1: the count alone), else a read into `fresh`.
    const AAReading &Reading(int index, AAReading &fresh);

    AnsiString path_;
    Notifier &notifier_;
    OneRead *action_ = nullptr;
};
