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

// Lists a folder's collection files, each folder's entries in natural order. Plain
// directory reads with the entry types they carry: a folder of tens of thousands of files
// is listed without a path object or a status call per entry.
constexpr const char kIsOutput[] = "the output; not read as an input";

bool Same(const struct stat &st, const std::optional<FileId> &output)
{
    return output && st.st_dev == output->dev && st.st_ino == output->ino;
}

void Walk(const std::string &dir, std::vector<InputFile> &files, Importer &importer,
          const std::optional<FileId> &output)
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
        if (type != DT_DIR && !IsCollectionFile(name))
            continue;
        // The output may lie in a folder being read: the entry's own inode tells it apart
        // without a status call for every file; a link is followed to its file.
        bool isOutput = false;
        if (output && type != DT_DIR && (type == DT_LNK || e->d_ino == output->ino)) {
            isOutput = fstatat(dirfd(d), e->d_name, &st, 0) == 0 && Same(st, output);
        }
        entries.push_back({std::string(name), type == DT_DIR, isOutput});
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
            Walk(prefix + e.name, files, importer, output);
        else if (e.isOutput)
            importer.ReportWarning({prefix + e.name, 0, kIsOutput});
        else
            files.push_back({prefix + e.name, 0});
    }
}

} // namespace

std::vector<InputFile> CollectInputs(const std::vector<std::string> &inputs, Importer &importer,
                                     std::optional<FileId> output)
{
    std::vector<InputFile> files;
    for (const std::string &input : inputs) {
        struct stat st
        {
        };
        if (stat(input.c_str(), &st) != 0) {
            // A link loop or a folder that cannot be searched is not a missing file.
            importer.ReportUnreadable(input, errno == ENOENT ? std::string("no such file or folder")
                                                             : std::string(std::strerror(errno)));
        } else if (S_ISDIR(st.st_mode)) {
            Walk(input, files, importer, output);
        } else if (Same(st, output)) {
            importer.ReportWarning({input, 0, kIsOutput});
        } else {
            files.push_back({input, 0});
        }
    }
    return files;
}
