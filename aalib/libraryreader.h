#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "aalib/aascan.h"
#include "platform/text/ansistring.h"
#include "platform/files/filebytes.h"
#include "platform/files/filewatch.h"

// What one read of the definition file found, handed on as it is to whatever the action
// does with it: the AA count and one AA's bytes.
struct AAReading
{
    ReadStatus status = ReadStatus::Missing;
    int count = 0;   // the AA count (when Ok)
    AnsiString text; // the wanted AA's bytes with their line breaks (when Ok)
    // The file is not the one the reader's previous Read found (it was written, replaced,
    // removed or came back since); false for the first Read.
    bool changed = false;
};

// Where the AAs of the definition file come from. Every Read answers for the file as it
// is at that moment; how it gets there (a pass over the file, or something kept that is
// known to match it) is the reader's business.
class LibraryReader
{
public:
    virtual ~LibraryReader() = default;
    // The AA count and the bytes of AA `index` (none for -1 or an index no AA has).
    virtual AAReading Read(long long index) = 0;
};

// The definition file read afresh on every Read, in one pass over its chunks.
class DefinitionFileReader final : public LibraryReader
{
public:
    explicit DefinitionFileReader(AnsiString path) : path_(std::move(path)) {}
    const AnsiString &Path() const { return path_; }
    AAReading Read(long long index) override;

private:
    AnsiString path_;
};

// The definition file through an index of where its separators lie, built by one pass over
// the file and used only while it is proved to match the file: no change notification for
// the file or its folder is pending, and the file at the path is still the same one (device,
// inode, size, modification and change times), checked on the file opened anew for every
// Read. Then a Read takes only the wanted AA's bytes from the file; anything else (no
// notifications to be had, a network file system, a change, any doubt) is one pass over
// the whole file, as DefinitionFileReader makes, which builds the index again.
class IndexedLibraryReader final : public LibraryReader
{
public:
    explicit IndexedLibraryReader(AnsiString path);
    ~IndexedLibraryReader() override;
    const AnsiString &Path() const { return path_; }
    AAReading Read(long long index) override;

    // Whether the last Read was served by the index (tests and benchmarks).
    bool LastReadFromIndex() const { return lastFromIndex_; }
    // Whether an index is held now.
    bool Holds() const { return held_; }

private:
    AAReading Scan(long long index);
    bool ReadIndexed(long long index, AAReading &reading);
    void Drop();

    AnsiString path_;
    std::unique_ptr<FileWatch> watch_;
    bool held_ = false;
    FileIdentity identity_;    // the file the index was built from
    bool utf8_ = false;        // its bytes are UTF-8, converted as each AA is read
    long long skip_ = 0;       // bytes before the text (a UTF-8 byte-order mark)
    long long textLength_ = 0; // up to the first NUL
    int count_ = 0;
    std::vector<AAScan::SeparatorSpan> separators_; // offsets in the text
    bool lastFromIndex_ = false;
    bool haveLast_ = false; // a Read has been made
    FileIdentity last_;     // what the previous Read found at the path
    ReadStatus lastStatus_ = ReadStatus::Missing;
};

// One pass over the whole definition file as code page 932 (a UTF-8 file converted), every
// chunk handed to `chunk` as it comes, the separators found by the same scan as Read's.
struct LibraryScan
{
    ReadStatus status = ReadStatus::Missing;
    bool utf8 = false;        // the file was UTF-8
    long long bytesRead = 0;  // code page 932 bytes handed to `chunk`, a NUL and beyond too
    long long textLength = 0; // of them, the text: up to the first NUL
    int count = 0;            // the AA count
    long long separatorLines = 0;
    bool endsOnSeparator = false;                  // the text's last line is a separator
    std::vector<AAScan::SeparatorSpan> separators; // when asked for
};
LibraryScan ScanLibrary(const AnsiString &path, const std::function<void(std::string_view)> &chunk,
                        bool recordSeparators = false);

// What adding AAs to an existing library needs to know of it.
struct LibraryForAppend
{
    ReadStatus status = ReadStatus::Missing;
    AnsiString bytes; // as the program reads it: code page 932, no mark, nothing after a NUL
    bool utf8 = false;
    bool endsWithBreak = true; // no bytes, or the last is CR or LF
    bool lastIsSeparator = false;
    long separators = 0;
    long count = 0; // the AA count, as the program takes it
};
LibraryForAppend ReadLibraryForAppend(const AnsiString &path);
