#include "import/walk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <string_view>
#include <cstring>
#include <system_error>

#include "aalib/aalibrary.h"
#include "import/importer.h"
#include "import/naturalorder.h"

namespace fs = std::filesystem;

namespace {

// Lists a folder's collection files and the files it skips, each folder's entries in
// natural order. Plain directory reads with the entry types they carry: a folder of tens
// of thousands of files is listed without a path object or a status call per entry.
constexpr const char kIsOutput[] = "the output; not read as an input";

bool Same(const struct stat &st, const std::optional<FileId> &output)
{
    return output && st.st_dev == output->dev && st.st_ino == output->ino;
}

// `input` and `below` as InputFile has them, for the files found.
void Walk(const std::string &dir, std::size_t input, std::size_t below, CollectedInputs &found,
          Importer &importer, const std::optional<FileId> &output)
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
        bool isOutput;
        bool skipped;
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
        if (type != DT_DIR && !IsCollectionFile(name)) {
            entries.push_back({std::string(name), false, false, true});
            continue;
        }
        // The output may lie in a folder being read: the entry's own inode tells it apart
        // without a status call for every file; a link is followed to its file.
        bool isOutput = false;
        if (output && type != DT_DIR && (type == DT_LNK || e->d_ino == output->ino)) {
            isOutput = fstatat(dirfd(d), e->d_name, &st, 0) == 0 && Same(st, output);
        }
        entries.push_back({std::string(name), type == DT_DIR, isOutput, false});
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
    // The input's own folder: its path below begins after the separator.
    if (below == std::string::npos)
        below = prefix.size();
    for (const Entry &e : entries) {
        if (e.folder)
            Walk(prefix + e.name, input, below, found, importer, output);
        else if (e.skipped)
            found.skipped.push_back(prefix + e.name);
        else if (e.isOutput)
            importer.ReportWarning({prefix + e.name, 0, kIsOutput});
        else
            found.files.push_back({prefix + e.name, 0, input, below});
    }
}

} // namespace

CollectedInputs CollectInputs(const std::vector<std::string> &inputs, Importer &importer,
                              std::optional<FileId> output)
{
    CollectedInputs found;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const std::string &input = inputs[i];
        struct stat st
        {
        };
        if (stat(input.c_str(), &st) != 0) {
            // A link loop or a folder that cannot be searched is not a missing file.
            importer.ReportUnreadable(input, errno == ENOENT ? std::string("no such file or folder")
                                                             : std::string(std::strerror(errno)));
        } else if (S_ISDIR(st.st_mode)) {
            Walk(input, i, std::string::npos, found, importer, output);
        } else if (Same(st, output)) {
            importer.ReportWarning({input, 0, kIsOutput});
        } else {
            const std::size_t slash = input.find_last_of('/');
            found.files.push_back({input, 0, i, slash == std::string::npos ? 0 : slash + 1});
        }
    }
    return found;
}
