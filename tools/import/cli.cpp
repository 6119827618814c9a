#include "import/cli.h"

#include <filesystem>
#include <memory>
#include <ostream>
#include <system_error>

#include "aalib/libraryreader.h"
#include "import/importer.h"
#include "import/options.h"
#include "import/output.h"
#include "import/progressbar.h"
#include "import/walk.h"

namespace fs = std::filesystem;

namespace {

constexpr const char kName[] = "zubrik-import";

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
    ImportOptions o;
    if (const std::string bad = ParseImportOptions(args, o); !bad.empty()) {
        err << kName << ": " << bad << "\nTry 'zubrik-import --help' for more information.\n";
        return 2;
    }
    if (o.help) {
        out << kImportHelp;
        return 0;
    }

    LibraryForAppend existing;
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
            existing = ReadLibraryForAppend(*o.output);
            if (existing.status != ReadStatus::Ok) {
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
    std::vector<InputFile> files = CollectInputs(o.inputs, importer);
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
