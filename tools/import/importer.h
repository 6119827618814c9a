#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/ansistring.h"
#include "platform/files/largebuffer.h"
#include "import/headings.h"

// Turns AA collections into definition-file text: code page 932, CR LF, AAs separated by
// the 38-hyphen line, in input order. No window and no command line here.

enum class InputFormat {
    Mlt, // a line that begins with "[SPLIT]" separates AAs
    Ast, // a line "[AA][name]" starts an AA
    Txt  // one AA, or AAs already separated by the 38-hyphen line
};

// By the name's extension, in any case; anything else is taken as a text file.
InputFormat FormatOf(std::string_view path);
// Whether a folder walk takes a file of this name.
bool IsCollectionFile(std::string_view path);

struct ImportWarning
{
    std::string file;
    long line = 0; // 0: the file as a whole
    std::string message;
};

// One file to import; `size` is filled in only where the progress bar needs it. Its path
// below the input that named it begins at byte `below` (at its name for a file named
// itself), for its heading.
struct InputFile
{
    std::string path;
    std::uintmax_t size = 0;
    std::size_t input = 0; // which input named it, counted from 0
    std::size_t below = 0;
};

struct ImportCounts
{
    std::size_t files = 0;
    std::size_t aas = 0;        // the AAs of the inputs, headings not counted
    std::size_t headings = 0;   // the one-line heading AAs written before them
    std::size_t references = 0; // characters written as numeric character references
    std::size_t warnings = 0;
    std::size_t unreadable = 0;
    std::size_t bytes = 0; // input bytes read
};

// Whether a line holds nothing but spaces, tabs and full-width spaces.
bool IsBlankLine(std::string_view line);

// A file's text: most are a few kilobytes, but a collection file can make megabytes, which
// then lie in large pages (touched 4 KiB at a time, fresh memory costs more than the
// conversion that fills it).
using ImportText = std::basic_string<char, std::char_traits<char>, LargeBlockAllocator<char>>;

// One input file read into definition-file text: its AAs with the separator between
// them (none before the first, none after the last), CR LF after every line.
struct FileResult
{
    std::string path;
    bool read = false; // false: it could not be read, and nothing of it is kept
    std::string why;   // when it could not be read
    ImportText text;
    std::size_t aas = 0;
    std::size_t references = 0;
    std::size_t bytes = 0;
    std::vector<ImportWarning> warnings;
};

// Reads one file, its encoding decided on its own. `titles`: an AST header's name becomes
// the AA's first line. `buffer`: storage for the text to reuse, emptied first.
FileResult ReadCollectionFile(const std::string &path, InputFormat format, bool titles,
                              ImportText buffer = {});

// Puts the files' AAs together, in order, into one output.
class Importer
{
public:
    using Sink = std::function<void(std::string_view)>;
    using Warn = std::function<void(const ImportWarning &)>;

    // `separatorFirst`: the output already holds AAs that end without a separator line.
    // `headings`: each folder's and file's heading goes before its AAs (see HeadingWriter).
    Importer(Sink sink, Warn warn, bool titles, bool separatorFirst = false, bool headings = false);

    // Adds the AAs of one file; false (it is reported) when it could not be read.
    bool ImportFile(const InputFile &file);
    // Adds every file, in order; `progress` is called with the number of files added
    // after each one.
    void ImportFiles(const std::vector<InputFile> &files,
                     const std::function<void(std::size_t)> &progress);
    // Adds a file that was read; `file` tells where it lies, for its heading.
    bool Add(FileResult result, const InputFile &file);
    // Reports an input that is not there or cannot be listed, as an unreadable one.
    void ReportUnreadable(const std::string &path, const std::string &why);
    // Reports something about the run as a whole.
    void ReportWarning(ImportWarning warning);

    const ImportCounts &Counts() const { return counts_; }

private:
    // Add's work; the text is left in `result`, for its storage to be used again.
    bool AddRead(FileResult &result, const InputFile &file);
    // Writes one AA's text, after a separator when AAs came before it.
    void WriteAA(std::string_view text);

    Sink sink_;
    Warn warn_;
    bool titles_;
    bool separatorBeforeNext_;
    bool headings_;
    HeadingWriter headingWriter_;
    ImportCounts counts_;
};
