#include "cli.h"

#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <system_error>

#include "aalib/aalibrary.h"
#include "aalib/linesplitter.h"
#include "platform/files/textfile.h"
#include "importer.h"
#include "naturalorder.h"

namespace fs = std::filesystem;

namespace {

constexpr const char kName[] = "zubrik-import";

constexpr const char kHelp[] =
    R"(Usage: zubrik-import [OPTION]... INPUT... -o FILE
Turns AA collections into one Zubrik library (zubrik.txt): code page 932, CR LF line
ends, AAs separated by a line of 38 hyphens, in input order.

Each INPUT is an .mlt file (a line that begins with "[SPLIT]" separates AAs), an .ast
file (a line "[AA][name]" starts an AA), a .txt file (one AA, or AAs already separated
by 38-hyphen lines) or a folder, walked recursively for those three kinds in natural
order ("2.txt" before "10.txt"). Each file is read as UTF-8 when it begins with a
byte-order mark or its start is valid UTF-8 with a three- or four-byte sequence, and as
code page 932 otherwise.

  -o, --output FILE  the library to write (through a temporary file in its folder)
      --force        replace FILE when it exists
      --append       add to FILE when it exists, after a separator where needed
      --titles       keep an .ast header's name as the AA's first line
      --dry-run      read everything, write nothing; print the warnings and the summary
  -h, --help         show this help and exit

Characters the code page lacks become numeric character references ("&#x1F600;"). A
line of exactly 38 hyphens inside an AA is kept with a full-width space after it and
reported. Empty AAs are dropped and trailing blank lines trimmed.

Exit status: 0 done; 1 done, but some input could not be read; 2 nothing written.
)";

struct Options
{
    std::vector<std::string> inputs;
    std::optional<std::string> output;
    bool force = false;
    bool append = false;
    bool titles = false;
    bool dryRun = false;
    bool help = false;
};

// Returns the error text of a bad command line, empty when it is fine.
std::string Parse(const std::vector<std::string> &args, Options &o)
{
    bool optionsEnd = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        if (optionsEnd || a.empty() || a[0] != '-' || a == "-") {
            o.inputs.push_back(a);
        } else if (a == "--") {
            optionsEnd = true;
        } else if (a == "-o" || a == "--output") {
            if (i + 1 == args.size())
                return a + " needs a file name";
            o.output = args[++i];
        } else if (a.starts_with("--output=")) {
            o.output = a.substr(9);
        } else if (a.starts_with("-o")) {
            o.output = a.substr(2);
        } else if (a == "--force") {
            o.force = true;
        } else if (a == "--append") {
            o.append = true;
        } else if (a == "--titles") {
            o.titles = true;
        } else if (a == "--dry-run") {
            o.dryRun = true;
        } else if (a == "-h" || a == "--help") {
            o.help = true;
        } else {
            return "unknown option " + a;
        }
    }
    if (o.help)
        return {};
    if (o.inputs.empty())
        return "no INPUT given";
    if (!o.output && !o.dryRun)
        return "no output given (-o FILE)";
    if (o.output && o.output->empty())
        return "the output name is empty";
    return {};
}

struct InputFile
{
    std::string path;
    std::uintmax_t size = 0;
};

// Lists a folder's collection files, each folder's entries in natural order. Plain
// directory reads with the entry types they carry: a folder of tens of thousands of files
// is listed without a path object or a status call per entry.
void Walk(const std::string &dir, std::vector<InputFile> &files, Importer &importer)
{
    const auto unreadable = [&](int error) {
        importer.ReportUnreadable(dir, std::string("folder cannot be read: ") +
                                           std::generic_category().message(error));
    };
    std::unique_ptr<DIR, int (*)(DIR *)> folder(opendir(dir.c_str()), closedir);
    DIR *const d = folder.get();
    if (d == nullptr) {
        unreadable(errno);
        return;
    }
    struct Entry
    {
        std::string name;
        bool folder;
    };
    std::vector<Entry> entries;
    for (;;) {
        errno = 0;
        const dirent *e = readdir(d);
        if (e == nullptr)
            break;
        const std::string_view name = e->d_name;
        if (name == "." || name == "..")
            continue;
        unsigned char type = e->d_type;
        struct stat st
        {
        };
        if (type == DT_UNKNOWN && fstatat(dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0)
            type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISLNK(st.st_mode) ? DT_LNK : DT_REG;
        // Folders are entered only as themselves, never through a link (no loops); a link
        // to a file is read as that file.
        if (type == DT_LNK && fstatat(dirfd(d), e->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode))
            continue;
        if (type == DT_DIR || IsCollectionFile(name))
            entries.push_back({std::string(name), type == DT_DIR});
    }
    const int error = errno;
    folder.reset(); // closed before the subfolders are opened: one open folder at a time
    if (error != 0) {
        unreadable(error);
        return;
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry &a, const Entry &b) { return NaturalLess(a.name, b.name); });
    const std::string prefix = dir.ends_with('/') ? dir : dir + '/';
    for (const Entry &e : entries) {
        if (e.folder)
            Walk(prefix + e.name, files, importer);
        else
            files.push_back({prefix + e.name, 0});
    }
}

std::vector<InputFile> Collect(const std::vector<std::string> &inputs, Importer &importer)
{
    std::vector<InputFile> files;
    for (const std::string &input : inputs) {
        std::error_code ec;
        const fs::file_status st = fs::status(input, ec);
        if (fs::is_directory(st)) {
            Walk(input, files, importer);
        } else if (fs::exists(st)) {
            files.push_back({input, 0});
        } else {
            importer.ReportUnreadable(input, "no such file or folder");
        }
    }
    return files;
}

// What appending needs to know of the library that is there.
struct Existing
{
    AnsiString bytes; // as the program reads it: code page 932, no mark
    bool utf8 = false;
    bool endsWithBreak = true;
    bool lastIsSeparator = false;
    long separators = 0;
    long count = 0; // the AA count, as the program takes it
};

ReadStatus ReadExisting(const std::string &path, Existing &e)
{
    TextFileInfo info;
    const ReadStatus status = ReadTextChunks(
        path, [&e](std::string_view c) { e.bytes.append(c); }, &info);
    if (status != ReadStatus::Ok)
        return status;
    e.utf8 = info.encoding == TextEncoding::Utf8;
    LineSplitter splitter;
    bool afterSeparator = false;
    bool any = false;
    const auto onLine = [&](std::string_view line) {
        any = true;
        e.lastIsSeparator = IsSeparator(line);
        if (e.lastIsSeparator) {
            ++e.separators;
            afterSeparator = true;
        } else if (afterSeparator) {
            ++e.count;
            afterSeparator = false;
        }
    };
    splitter.Feed(e.bytes, onLine);
    splitter.Finish(onLine);
    if (splitter.Stopped())
        e.bytes.resize(e.bytes.find('\0')); // what lies after a NUL the program never reads
    e.endsWithBreak = !any || e.bytes.empty() || e.bytes.back() == '\n' || e.bytes.back() == '\r';
    return status;
}

// The output, written to a temporary file in its folder and renamed into place.
class Output
{
public:
    explicit Output(std::string path) : path_(std::move(path)) {}
    ~Output()
    {
        if (fd_ >= 0)
            close(fd_);
        if (!temp_.empty())
            unlink(temp_.c_str());
    }
    Output(const Output &) = delete;
    Output &operator=(const Output &) = delete;

    bool Open(std::string &error)
    {
        const fs::path target(path_);
        const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
        std::string tmpl = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
        fd_ = mkstemp(tmpl.data());
        if (fd_ < 0) {
            error = "cannot make a temporary file in " + dir.string() + ": " + std::strerror(errno);
            return false;
        }
        temp_ = tmpl;
        return true;
    }

    void Write(std::string_view bytes)
    {
        constexpr std::size_t kBuffer = 1u << 20;
        if (bytes.size() >= kBuffer) { // large pieces go out without a copy
            Flush();
            WriteAll(bytes);
            return;
        }
        buffer_.append(bytes);
        if (buffer_.size() >= kBuffer)
            Flush();
    }

    bool Commit(std::string &error)
    {
        Flush();
        struct stat st
        {
        };
        mode_t mode = 0666;
        if (stat(path_.c_str(), &st) == 0) {
            mode = st.st_mode & 07777;
        } else {
            const mode_t mask = umask(0);
            umask(mask);
            mode &= ~mask;
        }
        if (failed_ || fchmod(fd_, mode) != 0 || fsync(fd_) != 0) {
            error = "cannot write " + temp_ + ": " + std::strerror(failed_ ? failedErrno_ : errno);
            return false;
        }
        const int fd = fd_;
        fd_ = -1;
        if (close(fd) != 0 || rename(temp_.c_str(), path_.c_str()) != 0) {
            error = "cannot put the library in place at " + path_ + ": " + std::strerror(errno);
            return false;
        }
        temp_.clear();
        return true;
    }

private:
    void Flush()
    {
        WriteAll(buffer_);
        buffer_.clear();
    }

    void WriteAll(std::string_view bytes)
    {
        const char *p = bytes.data();
        std::size_t left = bytes.size();
        while (left > 0 && !failed_) {
            const ssize_t n = write(fd_, p, left);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                failed_ = true;
                failedErrno_ = n < 0 ? errno : ENOSPC;
                break;
            }
            p += n;
            left -= static_cast<std::size_t>(n);
            written_ += static_cast<std::size_t>(n);
        }
        StartWriteback();
    }

    // Hands what was written to the disk as the import goes on, so that the fsync before
    // the rename has little left to wait for. Only a hint: failures are the fsync's to see.
    void StartWriteback()
    {
        constexpr std::size_t kStep = 8u << 20;
        if (failed_ || written_ - synced_ < kStep)
            return;
        sync_file_range(fd_, static_cast<off_t>(synced_), static_cast<off_t>(written_ - synced_),
                        SYNC_FILE_RANGE_WRITE);
        synced_ = written_;
    }

    std::string path_;
    std::string temp_;
    int fd_ = -1;
    std::string buffer_;
    std::size_t written_ = 0; // bytes written to fd_
    std::size_t synced_ = 0;  // bytes handed to the disk by StartWriteback
    bool failed_ = false;
    int failedErrno_ = 0;
};

// A one-line bar over the inputs' bytes, redrawn at most ten times a second.
class ProgressBar
{
public:
    ProgressBar(std::ostream &err, bool on)
        : err_(err), on_(on), start_(std::chrono::steady_clock::now())
    {
    }

    bool On() const { return on_; }

    void SetTotals(std::uintmax_t bytes, std::size_t files)
    {
        totalBytes_ = bytes;
        totalFiles_ = files;
    }

    void Update(std::uintmax_t bytes, std::size_t files, std::size_t aas, bool force = false)
    {
        if (!on_)
            return;
        const auto now = std::chrono::steady_clock::now();
        if (!force && now - last_ < std::chrono::milliseconds(100))
            return;
        last_ = now;
        const double fraction =
            totalBytes_ == 0
                ? 1.0
                : std::min(1.0, static_cast<double>(bytes) / static_cast<double>(totalBytes_));
        const double seconds = std::chrono::duration<double>(now - start_).count();
        const double rate = seconds > 0 ? static_cast<double>(bytes) / seconds / 1e6 : 0.0;
        constexpr int kWidth = 30;
        const int filled = static_cast<int>(fraction * kWidth);
        char line[160];
        std::snprintf(line, sizeof line, "\r[%s%s] %3d%%  %zu/%zu files  %zu AAs  %.1f MB/s",
                      std::string(static_cast<std::size_t>(filled), '#').c_str(),
                      std::string(static_cast<std::size_t>(kWidth - filled), '.').c_str(),
                      static_cast<int>(fraction * 100), files, totalFiles_, aas, rate);
        err_ << line << std::flush;
        drawn_ = true;
    }

    // Takes the bar off its line, so that a message can be printed there.
    void Clear()
    {
        if (drawn_)
            err_ << "\r\033[K" << std::flush;
        drawn_ = false;
    }

private:
    std::ostream &err_;
    bool on_;
    std::uintmax_t totalBytes_ = 0;
    std::size_t totalFiles_ = 0;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point last_{};
    bool drawn_ = false;
};

void PrintWarning(std::ostream &err, const ImportWarning &w)
{
    err << kName << ": " << w.file;
    if (w.line > 0)
        err << ':' << w.line;
    err << ": " << w.message << '\n';
}

} // namespace

int RunImport(const std::vector<std::string> &args, std::ostream &out, std::ostream &err,
              bool terminal)
{
    Options o;
    if (const std::string bad = Parse(args, o); !bad.empty()) {
        err << kName << ": " << bad << "\nTry 'zubrik-import --help' for more information.\n";
        return 2;
    }
    if (o.help) {
        out << kHelp;
        return 0;
    }

    Existing existing;
    bool outputExists = false;
    if (o.output) {
        std::error_code ec;
        const fs::file_status st = fs::status(*o.output, ec);
        if (fs::is_directory(st)) {
            err << kName << ": " << *o.output << " is a folder\n";
            return 2;
        }
        outputExists = fs::exists(st);
        if (outputExists && !o.force && !o.append) {
            err << kName << ": " << *o.output
                << " exists; --force replaces it, --append adds to it\n";
            return 2;
        }
        if (outputExists && o.append) {
            if (ReadExisting(*o.output, existing) != ReadStatus::Ok) {
                err << kName << ": " << *o.output << " cannot be read\n";
                return 2;
            }
            // The AAs added go on at the next AA number after the existing separators;
            // the program pages from 0 to the AA count, which a doubled separator lowers.
            const long firstNew = existing.separators + (existing.lastIsSeparator ? 0 : 1);
            const bool empty = existing.bytes.empty();
            if (!empty && firstNew > existing.count + 1) {
                err << kName << ": " << *o.output
                    << " has doubled separator lines; AAs added after them would lie beyond "
                       "the AAs Zubrik pages through. Nothing was written.\n";
                return 2;
            }
        }
    }
    // Texts of up to a few megabytes are made and dropped all through an import. Left to
    // itself, the allocator maps each one afresh and unmaps it after (a page fault for
    // every 4 KiB, again and again); kept on the heap, their memory is used again.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);

    const bool appending = o.append && outputExists;
    const bool existingAAs = appending && !existing.bytes.empty();

    std::unique_ptr<Output> output;
    if (!o.dryRun) {
        output = std::make_unique<Output>(*o.output);
        std::string error;
        if (!output->Open(error)) {
            err << kName << ": " << error << '\n';
            return 2;
        }
        if (appending) {
            output->Write(existing.bytes);
            if (!existing.endsWithBreak)
                output->Write("\r\n");
        }
    }

    ProgressBar bar(err, terminal && !o.dryRun);
    Importer importer(
        [&output](std::string_view bytes) {
            if (output)
                output->Write(bytes);
        },
        [&err, &bar](const ImportWarning &w) {
            bar.Clear();
            PrintWarning(err, w);
        },
        o.titles, existingAAs && !existing.lastIsSeparator);
    std::vector<InputFile> files = Collect(o.inputs, importer);
    std::uintmax_t total = 0;
    if (bar.On()) { // the sizes only serve the bar
        for (InputFile &f : files) {
            std::error_code ec;
            const std::uintmax_t size = fs::file_size(f.path, ec);
            f.size = ec ? 0 : size;
            total += f.size;
        }
    }
    bar.SetTotals(total, files.size());
    std::vector<std::string> paths;
    paths.reserve(files.size());
    for (const InputFile &f : files)
        paths.push_back(f.path);
    std::uintmax_t done = 0;
    importer.ImportFiles(paths, [&](std::size_t added) {
        done += files[added - 1].size;
        bar.Update(done, added, importer.Counts().aas, added == files.size());
    });
    bar.Clear();

    const ImportCounts &c = importer.Counts();
    if (existing.utf8) {
        importer.ReportWarning({*o.output, 0, "was UTF-8; written back in code page 932"});
    }
    // The program pages through AA 0 to the AA count, and shows nothing when that is 0.
    const std::size_t finalCount = existingAAs ? static_cast<std::size_t>(existing.count) + c.aas
                                               : (c.aas > 0 ? c.aas - 1 : 0);
    if (c.aas > 0 && finalCount == 0) {
        importer.ReportWarning({o.output.value_or("-"), 0,
                                "the library holds one AA; Zubrik shows a library once it holds "
                                "two (one separator followed by an AA)"});
    } else if (c.aas == 0) {
        importer.ReportWarning({o.output.value_or("-"), 0, "no AA found in the inputs"});
    }
    if (output) {
        std::string error;
        if (!output->Commit(error)) {
            err << kName << ": " << error << '\n';
            return 2;
        }
    }
    out << kName << ": " << c.files << " files, " << c.aas << " AAs, " << c.references
        << " references, " << c.warnings << " warnings" << (o.dryRun ? " (dry run)" : "") << '\n';
    return c.unreadable != 0 ? 1 : 0;
}
