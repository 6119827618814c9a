/*
 * Runs the import command: parses options, checks the output target, opens an Output unless it is
 * a dry run, and copies an existing library into it when appending. It then lets an Importer read
 * the collected inputs, writing each piece through a callback and each warning to err, clearing
 * the progress bar first. After the import it adds whole-library warnings and either drops the
 * output, leaving the old file as it was, or commits it. Every path prints the summary except the
 * early usage errors. The status is 2 for usage, output or kept-old cases, 1 when an input was
 * unreadable, and 0 otherwise.
 */
#include "import/cli.h"

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <memory>
#include <ostream>
#include <system_error>

#include "aalib/libraryreader.h"
#include "import/importer.h"
#include "import/options.h"
#include "import/output.h"
#include "import/printable.h"
#include "import/progressbar.h"
#include "import/walk.h"

namespace fs = std::filesystem;

namespace {

// Prefix of every line the command prints.
constexpr const char kName[] = "zubrik-import";
// Why a folder walk passed a file by.
constexpr const char kSkippedWhy[] = "not AA text";

// Prints file:line: message, leaving the line out when it is 0, as for the warnings about the
// whole library added below.
void PrintWarning(std::ostream &err, const ImportWarning &w)
{
    err << kName << ": " << Printable(w.file);
    if (w.line > 0)
        err << ':' << w.line;
    err << ": " << w.message << '\n';
}

} // namespace

int RunImport(const std::vector<std::string> &args, std::ostream &out, std::ostream &err,
              bool terminal)
{
    ImportOptions o;
    // An empty string means the options parsed; otherwise it is the message to print.
    if (const std::string bad = ParseImportOptions(args, o); !bad.empty()) {
        err << kName << ": " << bad << "\nTry 'zubrik-import --help' for more information.\n";
        return 2;
    }
    // Checked only after parsing, so help needs no input or output.
    if (o.help) {
        out << kImportHelp;
        return 0;
    }

    LibraryForAppend existing;
    bool outputExists = false;
    OutputTarget target;
    std::optional<FileId> outputId;
    // Without -o, as in a dry run, target keeps its default and the output checks are skipped.
    if (o.output) {
        const std::string name = Printable(*o.output);
        std::string error;
        // target.old holds the stat of an existing file, or is empty when nothing is there.
        if (!ResolveOutput(*o.output, target, error)) {
            err << kName << ": " << error << '\n';
            return 2;
        }
        outputExists = target.old.has_value();
        if (outputExists && S_ISDIR(target.old->st_mode)) {
            err << kName << ": " << name << " is a folder\n";
            return 2;
        }
        // A FIFO or a device is not a library: writing would replace it with a file.
        if (outputExists && !S_ISREG(target.old->st_mode)) {
            err << kName << ": " << name << " is not a regular file; nothing was written\n";
            return 2;
        }
        if (outputExists && !o.force && !o.append) {
            err << kName << ": " << name << " exists; --force replaces it, --append adds to it\n";
            return 2;
        }
        if (outputExists)
            outputId = FileId{target.old->st_dev, target.old->st_ino};
        if (outputExists && o.append) {
            // What the program would not read whole could not be written back whole.
            bool library = false;
            if (!ReadsAsLibrary(target.path, library, error)) {
                err << kName << ": " << error << '\n';
                return 2;
            }
            if (!library) {
                err << kName << ": " << name
                    << " is not a library Zubrik reads (UTF-16 or UTF-32, or NUL bytes); "
                       "nothing was written\n";
                return 2;
            }
            existing = ReadLibraryForAppend(target.path);
            if (existing.status != ReadStatus::Ok) {
                err << kName << ": " << name << " cannot be read\n";
                return 2;
            }
            // The AAs added go on at the next AA number after the existing separators;
            // the program pages from 0 to the AA count, which a doubled separator lowers.
            const long firstNew = existing.separators + (existing.lastIsSeparator ? 0 : 1);
            // An empty file holds no separators to compare.
            const bool empty = existing.bytes.empty();
            if (!empty && firstNew > existing.count + 1) {
                err << kName << ": " << name
                    << " has doubled separator lines; AAs added after them would lie beyond "
                       "the AAs Zubrik pages through. Nothing was written.\n";
                return 2;
            }
        }
    }
    // --append to a missing file just creates it, like a new output.
    const bool appending = o.append && outputExists;
    // An empty existing file counts as holding no AAs, so the import writes as if the file were
    // new.
    const bool existingAAs = appending && !existing.bytes.empty();

    std::unique_ptr<Output> output;
    if (!o.dryRun) {
        // Opened before any input is read, so an output that cannot be opened ends the run with 2
        // before any work.
        output = std::make_unique<Output>(target);
        std::string error;
        if (!output->Open(error)) {
            err << kName << ": " << error << '\n';
            return 2;
        }
        if (appending) {
            output->Write(existing.bytes);
            // The existing bytes are copied as they are, LF lines included. Only a missing final
            // break is added, so "A" becomes "A\r\n" before the separator.
            if (!existing.endsWithBreak)
                output->Write("\r\n");
        }
    }

    // No bar in a dry run or when err is not a terminal.
    ProgressBar bar(err, terminal && !o.dryRun);
    // The write callback does nothing when there is no output, which is how a dry run discards
    // bytes. The fourth argument is true when the old library ends in an AA, the case where the
    // tests expect a separator before the first added AA.
    Importer importer(
        [&output](std::string_view bytes) {
            if (output)
                output->Write(bytes);
        },
        [&err, &bar](const ImportWarning &w) {
            // Clearing first keeps the warning from being printed on the bar's line.
            bar.Clear();
            PrintWarning(err, w);
        },
        o.titles, existingAAs && !existing.lastIsSeparator, o.headings);
    CollectedInputs inputs = CollectInputs(o.inputs, importer, outputId);
    std::vector<InputFile> &files = inputs.files;
    if (o.verbose) {
        for (const std::string &path : inputs.skipped)
            out << kName << ": " << Printable(path) << ": skipped (" << kSkippedWhy << ")\n";
    }
    std::uintmax_t total = 0;
    // Sizes are read only when the bar is on; otherwise each stays 0.
    if (bar.On()) { // the sizes only serve the bar
        for (InputFile &f : files) {
            std::error_code ec;
            const std::uintmax_t size = fs::file_size(f.path, ec);
            // A size that cannot be read counts as 0; the file is still imported.
            f.size = ec ? 0 : size;
            total += f.size;
        }
    }
    bar.SetTotals(total, files.size());
    std::uintmax_t done = 0;
    // added is the number of files finished so far, counted from 1, so files[added - 1] is the
    // file just done.
    importer.ImportFiles(files, [&](std::size_t added) {
        done += files[added - 1].size;
        bar.Update(done, added, importer.Counts().aas, added == files.size());
    });
    bar.Clear();

    const ImportCounts &c = importer.Counts();
    // Set only when an existing UTF-8 library was read for appending.
    if (existing.utf8) {
        importer.ReportWarning({*o.output, 0, "was UTF-8; written back in code page 932"});
    }
    // The program pages through AA 0 to the AA count, and shows nothing when that is 0.
    const std::size_t written = c.aas + c.headings;
    const std::size_t finalCount = existingAAs ? static_cast<std::size_t>(existing.count) + written
                                               : (written > 0 ? written - 1 : 0);
    if (c.aas > 0 && finalCount == 0) {
        importer.ReportWarning({o.output.value_or("-"), 0,
                                "the library holds one AA; Zubrik shows a library once it holds "
                                "two (one separator followed by an AA)"});
    } else if (c.aas == 0) {
        importer.ReportWarning({o.output.value_or("-"), 0, "no AA found in the inputs"});
    }
    // Asked to replace or add to a library, a run that brings no AA, or not every AA it
    // was given, keeps the library as it was.
    const bool keepOld = (o.force || o.append) && (c.aas == 0 || c.unreadable != 0);
    if (output && keepOld) {
        err << kName << ": " << (c.aas == 0 ? "no AA" : "an input could not be read")
            << "; nothing was written, " << Printable(*o.output)
            << (outputExists ? " is as it was\n" : " was not made\n");
        // Dropping the output without Commit leaves the target as it was.
        output.reset();
    }
    if (output) {
        std::string error;
        // A failed commit ends the run with 2 and no summary.
        if (!output->Commit(error)) {
            err << kName << ": " << error << '\n';
            return 2;
        }
    }
    // The summary is printed even when the old library was kept.
    out << kName << ": " << c.files << " files, ";
    if (!inputs.skipped.empty())
        out << inputs.skipped.size() << " skipped (" << kSkippedWhy << "), ";
    out << c.aas << " AAs";
    if (o.headings)
        out << " (and " << c.headings << " headings)";
    out << ", " << c.references << " references, " << c.warnings << " warnings"
        << (o.dryRun ? " (dry run)" : "") << '\n';
    // The summary comes first and the status 2 after it. A dry run never writes, so it never takes
    // this path.
    if (!o.dryRun && keepOld)
        return 2;
    return c.unreadable != 0 ? 1 : 0;
}
