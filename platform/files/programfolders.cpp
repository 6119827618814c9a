/*
 * Decides whether this run is a portable or an installed copy and where its files go, then creates
 * folders and copies the shipped samples. DecideProgramFolders takes the environment through a
 * lookup, and ProgramFoldersOfThisRun feeds it the process environment. PlaceSamples and
 * PrepareSettingsFolder act only for an installed copy and build on MakeFolders. CopyIfAbsent
 * writes through a temporary file and link(), so a target is never half written nor replaced.
 */
#include "platform/files/programfolders.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/files/exedir.h"
#include "platform/files/filebytes.h"

namespace {

constexpr const char kLibraryName[] = "zubrik.txt";
constexpr const char kWordsName[] = "search.txt";
constexpr const char kSettingsName[] = "Zubrik.ini";

bool IsDirectory(const AnsiString &path)
{
    struct stat st
    {
    };
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// "/usr/bin/" -> "/usr/"; empty when the directory is not a "bin/" folder.
AnsiString PrefixOfBin(const AnsiString &exeDir)
{
    // Example: "/usr/bin/" keeps all but the last four characters, giving "/usr/"; "/bin/" gives
    // "/".
    constexpr std::string_view kBin = "/bin/";
    if (exeDir.size() < kBin.size() ||
        exeDir.compare(exeDir.size() - kBin.size(), kBin.size(), kBin) != 0)
        return {};
    return exeDir.substr(0, exeDir.size() - kBin.size() + 1);
}

// An XDG base directory: the variable when it holds an absolute path, else $HOME/fallback.
AnsiString BaseDir(const EnvironmentLookup &env, const char *name, const char *fallback)
{
    const char *value = env(name);
    // A relative value is passed over; an absolute one gets a '/' added, so "/x" becomes "/x/".
    if (value != nullptr && value[0] == '/')
        return AnsiString(value) + "/";
    const char *home = env("HOME");
    // With no HOME the base is "/", giving "/.local/share/".
    AnsiString base = home != nullptr ? home : "";
    if (base.empty() || base.back() != '/')
        base += '/';
    return base + fallback;
}

// Copies `from` to `to` unless `to` exists; the copy appears whole or not at all.
bool CopyIfAbsent(const AnsiString &from, const AnsiString &to)
{
    if (FileExists(to))
        return true;
    AnsiString bytes;
    if (ReadWholeFile(from, bytes) != ReadStatus::Ok)
        return false;
    AnsiString tmp = to + ".XXXXXX";
    // The temporary lies beside the target, so link() stays on one file system.
    const int fd = mkstemp(tmp.data());
    if (fd < 0)
        return false;
    bool ok = true;
    for (size_t done = 0; ok && done < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write that returns 0 ends the loop as a failure instead of spinning.
        ok = n > 0;
        if (ok)
            done += static_cast<size_t>(n);
    }
    // mkstemp makes the file 0600; the copy gets 0644. close is checked because a write error can
    // be reported there.
    ok = fchmod(fd, 0644) == 0 && ok;
    ok = close(fd) == 0 && ok;
    // link() never replaces: a file that appeared meanwhile stays as it is.
    ok = ok && (link(tmp.c_str(), to.c_str()) == 0 || errno == EEXIST);
    // The temporary name is removed in every case; after a link the target keeps the data.
    unlink(tmp.c_str());
    return ok;
}

} // namespace

ProgramFolders DecideProgramFolders(const AnsiString &exeDir, const EnvironmentLookup &env)
{
    ProgramFolders portable;
    portable.library = exeDir;
    portable.settings = exeDir;
    const AnsiString prefix = PrefixOfBin(exeDir);
    if (prefix.empty())
        return portable;
    const AnsiString samples = prefix + "share/zubrik/";
    // A library or settings file next to the binary keeps the copy portable even in an installed
    // layout.
    if (!IsDirectory(samples) || FileExists(exeDir + kLibraryName) ||
        FileExists(exeDir + kSettingsName))
        return portable;
    ProgramFolders installed;
    installed.installed = true;
    installed.library = BaseDir(env, "XDG_DATA_HOME", ".local/share/") + "zubrik/";
    installed.settings = BaseDir(env, "XDG_CONFIG_HOME", ".config/") + "zubrik/";
    installed.samples = samples;
    return installed;
}

ProgramFolders ProgramFoldersOfThisRun()
{
    return DecideProgramFolders(ExecutableDir(), [](const char *name) -> const char * {
        const char *value = std::getenv(name);
        if (value != nullptr && value[0] != '\0')
            return value;
        if (AnsiString(name) == "HOME") {
            const passwd *pw = getpwuid(getuid());
            return pw != nullptr ? pw->pw_dir : nullptr;
        }
        return value;
    });
}

bool MakeFolders(const AnsiString &dir)
{
    if (dir.empty())
        return false;
    // Starts at index 1, so the leading '/' is not made; "/a/b/" makes "/a" and then "/a/b".
    for (size_t slash = dir.find('/', 1); slash != AnsiString::npos;
         slash = dir.find('/', slash + 1)) {
        const AnsiString part = dir.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    // A path without a trailing '/' gets its last part made here.
    if (dir.back() != '/' && mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    // EEXIST can also mean a file of that name, so the result is checked to be a directory.
    return IsDirectory(dir);
}

bool PlaceSamples(const ProgramFolders &folders)
{
    // Once the library file exists nothing is copied, even when the word list is missing.
    if (!folders.installed || FileExists(folders.library + kLibraryName))
        return true;
    if (!MakeFolders(folders.library))
        return false;
    const bool library =
        CopyIfAbsent(folders.samples + kLibraryName, folders.library + kLibraryName);
    // The word list is copied even when the library copy failed.
    const bool words = CopyIfAbsent(folders.samples + kWordsName, folders.library + kWordsName);
    return library && words;
}

bool PrepareSettingsFolder(const ProgramFolders &folders)
{
    return !folders.installed || MakeFolders(folders.settings);
}
