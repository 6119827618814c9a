#pragma once

#include <string_view>
#include <vector>

#include "aalib/linelist.h"
#include "platform/ansistring.h"
#include "platform/filebytes.h"
#include "platform/notifier.h"

// The line that separates AAs: exactly 38 hyphen-minus bytes, nothing before or after.
inline constexpr std::string_view kSeparator = "--------------------------------------";
inline constexpr const char kDefinitionFileName[] = "zubrik.txt";

bool IsSeparator(std::string_view line);

// The walk over the definition file's lines in file order: the AA count, and the lines of
// one AA collected into `wanted` (when given).
class AAWalk
{
public:
    explicit AAWalk(long long index = -1, std::vector<AnsiString> *wanted = nullptr)
        : index_(index), wanted_(wanted)
    {
    }
    void Line(std::string_view line)
    {
        if (IsSeparator(line)) {
            afterSeparator_ = true;
            ++block_;
            return;
        }
        if (afterSeparator_) {
            ++count_;
            afterSeparator_ = false;
        }
        if (wanted_ != nullptr && block_ == index_)
            wanted_->emplace_back(line);
    }
    int Count() const { return count_; }

private:
    long long index_;
    std::vector<AnsiString> *wanted_;
    long long block_ = 0;
    int count_ = 0;
    bool afterSeparator_ = false;
};

// Splits a file the way the definition file and the search word file are split, into
// `lines`. Lines are handed over only once the whole file was read.
// Missing when there is no file; Failed when it could not be read (lines untouched).
ReadStatus ReadFileLines(const AnsiString &path, LineList &lines);

// The AA library: the definition file, read afresh on every call (never cached).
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

private:
    AnsiString path_;
    Notifier &notifier_;
};
