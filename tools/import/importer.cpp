#include "import/importer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cctype>
#include <exception>
#include <new>
#include <optional>
#include <thread>
#include <vector>

#include "aalib/aalibrary.h"
#include "aalib/linesplitter.h"
#include "platform/files/textfile.h"
#include "import/parallelreader.h"

namespace {

constexpr std::string_view kSplit = "[SPLIT]";
constexpr std::string_view kAstHeader = "[AA][";
constexpr std::string_view kFullWidthSpace = "\x81\x40";
constexpr std::string_view kCrLf = "\r\n";

std::string LowerExtension(std::string_view path)
{
    const std::size_t slash = path.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot == std::string_view::npos || dot == 0)
        return {};
    std::string ext(name.substr(dot + 1));
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

} // namespace

InputFormat FormatOf(std::string_view path)
{
    const std::string ext = LowerExtension(path);
    if (ext == "mlt")
        return InputFormat::Mlt;
    if (ext == "ast")
        return InputFormat::Ast;
    return InputFormat::Txt;
}

bool IsCollectionFile(std::string_view path)
{
    const std::string ext = LowerExtension(path);
    return ext == "mlt" || ext == "ast" || ext == "txt";
}

bool IsBlankLine(std::string_view line)
{
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t')
            ++i;
        else if (line.substr(i, 2) == kFullWidthSpace)
            i += 2;
        else
            return false;
    }
    return true;
}

namespace {

// Why a file could not be read, in the system's words where it has some: the read is tried
// again as far as its first byte to learn them.
std::string WhyUnreadable(const std::string &path, ReadStatus status)
{
    struct stat st
    {
    };
    if (stat(path.c_str(), &st) != 0)
        return errno == ENOENT ? std::string("no such file") : std::string(std::strerror(errno));
    if (status == ReadStatus::Missing)
        return "no such file";
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::string("cannot be read: ") + std::strerror(errno);
    char byte = 0;
    const ssize_t n = read(fd, &byte, 1);
    const int error = errno;
    close(fd);
    if (n < 0)
        return std::string("cannot be read: ") + std::strerror(error);
    return "cannot be read";
}

// The state of reading one file.
class FileReader
{
public:
    FileReader(const std::string &path, InputFormat format, bool titles, ImportText buffer)
        : format_(format), titles_(titles)
    {
        result_.path = path;
        result_.text = std::move(buffer);
        result_.text.clear();
    }

    FileResult Read()
    {
        LineSplitter splitter;
        const auto onLine = [this](std::string_view line) {
            ++lineNo_;
            HandleLine(line);
        };
        TextFileInfo info;
        const ReadStatus status = ReadTextChunks(
            result_.path,
            [&](std::string_view chunk) {
                if (result_.bytes == 0)
                    MakeRoom(info.sizeAtOpen);
                result_.bytes += chunk.size();
                splitter.Feed(chunk, onLine);
            },
            &info);
        if (status != ReadStatus::Ok) {
            FileResult failed;
            failed.path = std::move(result_.path);
            failed.why = WhyUnreadable(failed.path, status);
            return failed;
        }
        splitter.Finish(onLine);
        EndAA();
        if (splitter.Stopped())
            Warn(0, "a NUL byte ends the text after line " + std::to_string(lineNo_) +
                        "; the rest is left out");
        if (info.counts.invalid != 0)
            Warn(0, std::to_string(info.counts.invalid) +
                        " invalid UTF-8 sequence(s) taken as U+FFFD (&#xFFFD;)");
        result_.read = true;
        result_.references = info.counts.references;
        return std::move(result_);
    }

private:
    // Room for the text a file of `bytes` makes, taken at once: grown line by line, a
    // large text is copied at every step and its pages are faulted in anew. Code page 932
    // comes out about as long as it went in, with a little more for separators and CR LF;
    // UTF-8 comes out shorter. A text that needs more still grows. Only a hint: a size
    // the memory cannot hold at once (a sparse file, say) leaves the text to grow as it
    // is read, and to end at its first NUL.
    void MakeRoom(std::size_t bytes)
    {
        constexpr std::size_t kMostAtOnce = 256u << 20;
        const std::size_t size = std::min(bytes, kMostAtOnce);
        std::size_t room = size + size / 8 + 256;
        // Large storage comes in whole large pages anyway; asking for all of them lets
        // storage given back fit a file of like size.
        if (room >= kLargePage) // the storage also holds the final NUL
            room = (room + kLargePage) / kLargePage * kLargePage - 1;
        if (result_.text.capacity() >= room)
            return;
        // Storage given back that is too small goes first: a string grown from it would
        // take twice its size rather than the room asked for. (Assigning an empty string
        // would keep it.)
        ImportText().swap(result_.text);
        try {
            result_.text.reserve(room);
        } catch (const std::bad_alloc &) {
        }
    }

    void Warn(long line, std::string message)
    {
        result_.warnings.push_back({result_.path, line, std::move(message)});
    }

    void HandleLine(std::string_view line)
    {
        switch (format_) {
        case InputFormat::Mlt:
            if (line.starts_with(kSplit)) {
                EndAA();
                return;
            }
            break;
        case InputFormat::Ast:
            if (line.starts_with(kAstHeader)) {
                EndAA();
                if (titles_) {
                    std::string_view name = line.substr(kAstHeader.size());
                    if (name.ends_with(']'))
                        name.remove_suffix(1);
                    if (!name.empty())
                        AddLine(name);
                }
                return;
            }
            break;
        case InputFormat::Txt:
            if (IsSeparator(line)) {
                EndAA();
                return;
            }
            break;
        }
        AddLine(line);
    }

    void AddLine(std::string_view line)
    {
        if (IsBlankLine(line)) {
            blanks_.emplace_back(line); // kept only if a line with ink follows in this AA
            return;
        }
        ImportText &out = result_.text;
        if (!started_) {
            started_ = true;
            if (result_.aas++ != 0) {
                out.append(kSeparator);
                out.append(kCrLf);
            }
        }
        for (const AnsiString &blank : blanks_) {
            out.append(blank);
            out.append(kCrLf);
        }
        blanks_.clear();
        out.append(line);
        if (IsSeparator(line)) {
            // Kept inside its AA: one full-width space makes it an ordinary line.
            out.append(kFullWidthSpace);
            Warn(lineNo_, "a line of 38 hyphens inside an AA; kept with a full-width space");
        }
        out.append(kCrLf);
    }

    void EndAA()
    {
        blanks_.clear();
        started_ = false;
    }

    InputFormat format_;
    bool titles_;
    FileResult result_;
    long lineNo_ = 0;
    bool started_ = false;           // the current AA has a line that is not blank
    std::vector<AnsiString> blanks_; // blank lines not yet known to be inside the AA
};

} // namespace

FileResult ReadCollectionFile(const std::string &path, InputFormat format, bool titles,
                              ImportText buffer)
{
    try {
        return FileReader(path, format, titles, std::move(buffer)).Read();
    } catch (const std::exception &) {
        FileResult failed; // out of memory
        failed.path = path;
        failed.why = "cannot be read: out of memory";
        return failed;
    }
}

Importer::Importer(Sink sink, Warn warn, bool titles, bool separatorFirst, bool headings)
    : sink_(std::move(sink)), warn_(std::move(warn)), titles_(titles),
      separatorBeforeNext_(separatorFirst), headings_(headings)
{
}

void Importer::ReportWarning(ImportWarning warning)
{
    ++counts_.warnings;
    warn_(warning);
}

void Importer::ReportUnreadable(const std::string &path, const std::string &why)
{
    ++counts_.unreadable;
    ReportWarning({path, 0, why});
}

bool Importer::Add(FileResult result, const InputFile &file)
{
    return AddRead(result, file);
}

void Importer::WriteAA(std::string_view text)
{
    if (separatorBeforeNext_) {
        sink_(kSeparator);
        sink_(kCrLf);
    }
    sink_(text);
    separatorBeforeNext_ = true;
}

bool Importer::AddRead(FileResult &result, const InputFile &file)
{
    if (!result.read) {
        ReportUnreadable(result.path, result.why);
        return false;
    }
    for (ImportWarning &w : result.warnings)
        ReportWarning(std::move(w));
    if (result.aas != 0) {
        if (headings_) {
            const std::size_t before = headingWriter_.References();
            for (AnsiString &heading : headingWriter_.Before(file.input, file.path, file.below)) {
                heading += kCrLf;
                WriteAA(heading);
                ++counts_.headings;
            }
            counts_.references += headingWriter_.References() - before;
        }
        WriteAA(result.text);
    }
    ++counts_.files;
    counts_.aas += result.aas;
    counts_.references += result.references;
    counts_.bytes += result.bytes;
    return true;
}

bool Importer::ImportFile(const InputFile &file)
{
    return Add(ReadCollectionFile(file.path, FormatOf(file.path), titles_), file);
}

void Importer::ImportFiles(const std::vector<InputFile> &files,
                           const std::function<void(std::size_t)> &progress)
{
    std::vector<std::string> paths;
    paths.reserve(files.size());
    for (const InputFile &f : files)
        paths.push_back(f.path);
    // Reading and converting is the work; on more than one core the files are read side
    // by side, and added here in their order as before.
    const unsigned cores = std::thread::hardware_concurrency();
    if (cores > 1 && paths.size() > 1) {
        std::optional<ParallelReader> reader;
        try {
            reader.emplace(paths, titles_, std::min(cores, 4u), ParallelReader::Limits{});
        } catch (const std::exception &) {
            // no thread could be started: read them one by one below
        }
        if (reader) {
            std::size_t added = 0;
            for (std::vector<FileResult> run = reader->TakeRun(); !run.empty();
                 run = reader->TakeRun()) {
                for (FileResult &result : run) {
                    AddRead(result, files[added]);
                    reader->GiveBack(std::move(result.text));
                    progress(++added);
                }
            }
            return;
        }
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        ImportFile(files[i]);
        progress(i + 1);
    }
}
