#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ansistring.h"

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

struct ImportCounts
{
    std::size_t files = 0;
    std::size_t aas = 0;
    std::size_t references = 0; // characters written as numeric character references
    std::size_t warnings = 0;
    std::size_t unreadable = 0;
    std::size_t bytes = 0; // input bytes read
};

// Whether a line holds nothing but spaces, tabs and full-width spaces.
bool IsBlankLine(std::string_view line);

class Importer
{
public:
    using Sink = std::function<void(std::string_view)>;
    using Warn = std::function<void(const ImportWarning &)>;

    // `titles`: an AST header's name becomes the AA's first line. `separatorFirst`: the
    // output already holds AAs that end without a separator line.
    Importer(Sink sink, Warn warn, bool titles, bool separatorFirst = false);

    // Adds the AAs of one file, its encoding decided on its own. A file that cannot be
    // read adds nothing (not even the AAs read before the failure) and is reported.
    bool ImportFile(const std::string &path, InputFormat format);
    // Reports an input that is not there or cannot be listed, as an unreadable one.
    void ReportUnreadable(const std::string &path, const std::string &why);
    // Reports something about the run as a whole.
    void ReportWarning(ImportWarning warning);

    const ImportCounts &Counts() const { return counts_; }

private:
    void HandleLine(std::string_view line, InputFormat format);
    void AddLine(std::string_view line);
    void EndAA();

    Sink sink_;
    Warn warn_;
    bool titles_;
    bool separatorBeforeNext_;
    ImportCounts counts_;

    // The file being read.
    const std::string *file_ = nullptr;
    long lineNo_ = 0;
    AnsiString out_; // its AAs, handed on once the whole file was read
    std::size_t fileAAs_ = 0;
    std::vector<ImportWarning> fileWarnings_; // reported once the whole file was read
    bool started_ = false;                    // the current AA has a line that is not blank
    std::vector<AnsiString> blanks_;          // blank lines not yet known to be inside the AA
};
