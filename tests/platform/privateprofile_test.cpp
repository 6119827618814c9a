/*
 * Tests an in-memory profile of bracketed sections and key=value lines, and the file functions
 * built on it. PrivateProfile holds raw bytes: Value looks a key up, SetValue changes or adds one
 * line and keeps every other byte, and Bytes gives the text back. LoadPrivateProfile fills a
 * profile from a path and returns a status, and every failing status shown here leaves the profile
 * empty. WritePrivateProfileString reads, edits and saves a file in one call. The seams make reads
 * or writes fail on demand, and ModeOf and NamesIn check the permission bits and the directory
 * listing afterwards.
 */
#include "platform/profile/privateprofile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/failureseams.h"
#include "support/filekinds.h"
#include "support/tempdir.h"
#include "support/unixsocket.h"

namespace {

// Masking with 07777 keeps only the permission, setuid, setgid and sticky bits, which can then be
// compared with a chmod mode such as 0640; if stat fails, the failure is reported and the zeroed
// struct gives 0.
mode_t ModeOf(const std::string &path)
{
    struct stat st
    {
    };
    EXPECT_EQ(stat(path.c_str(), &st), 0);
    return st.st_mode & 07777;
}

// Sorted because directory iteration order is unspecified; dot-named entries are listed too, so a
// temporary file left beside the profile makes the comparison fail.
std::vector<std::string> NamesIn(const TempDir &dir)
{
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(dir.Dir()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct ReadCase
{
    const char *name;
    std::string bytes;
    std::string section;
    std::string key;
    std::optional<std::string> expected;
};

TEST(PrivateProfileRead, FindsValuesAsTheSystemDoes)
{
    // The rows fix the lookup rules. Names match after blanks are trimmed and ASCII case is
    // ignored, but a byte after a lead byte is neither case-folded nor read as ']'. One pair of
    // matching outer quotes is dropped, and lines starting with ';' are comments. The first
    // section and the first key of a name win. A header that lacks ']' neither opens a section nor
    // closes the one before.
    const std::vector<ReadCase> cases = {
        {"plain CR LF", "[zubrik]\r\nHeight=300\r\n", "zubrik", "Height", "300"},
        {"section and key in other case", "[ZUBRIK]\nheight=400\n", "zubrik", "Height", "400"},
        {"blanks around names and value", "  [ zubrik ]  \n\t Height \t=  300 \t\n", "zubrik",
         "Height", "300"},
        {"blanks around the asked names", "[zubrik]\nHeight=1\n", " zubrik\t", " Height ", "1"},
        {"double quotes dropped", "[s]\nk=\"300\"\n", "s", "k", "300"},
        {"single quotes dropped", "[s]\nk='300'\n", "s", "k", "300"},
        {"blanks inside quotes kept", "[s]\nk= \" 12 \" \n", "s", "k", " 12 "},
        {"mismatched quotes kept", "[s]\nk=\"300'\n", "s", "k", "\"300'"},
        {"a lone quote kept", "[s]\nk=\"\n", "s", "k", "\""},
        {"only one pair dropped", "[s]\nk=\"\"x\"\"\n", "s", "k", "\"x\""},
        {"empty value", "[s]\nk=\n", "s", "k", ""},
        {"value holding an equals sign", "[s]\nk=a=b\n", "s", "k", "a=b"},
        {"unterminated last line", "[s]\nk=5", "s", "k", "5"},
        {"CR at the very end", "[s]\nk=5\r", "s", "k", "5"},
        {"missing key", "[s]\nother=1\n", "s", "k", std::nullopt},
        {"missing section", "[t]\nk=1\n", "s", "k", std::nullopt},
        {"empty file", "", "s", "k", std::nullopt},
        {"key of the next section", "[s]\nother=1\n[t]\nk=2\n", "s", "k", std::nullopt},
        {"key before any section", "k=1\n[s]\n", "s", "k", std::nullopt},
        {"comment is no key", "[s]\n;k=1\n  ; k=2\n", "s", "k", std::nullopt},
        {"first key of a name wins", "[s]\nk=1\nK=2\n", "s", "k", "1"},
        {"only the first section of a name counts", "[s]\nother=1\n[S]\nk=2\n", "s", "k",
         std::nullopt},
        {"text after the bracket ignored", "[s] ; note\nk=1\n", "s", "k", "1"},
        {"broken header ends no section", "[s]\n[broken\nk=1\n", "s", "k", "1"},
        {"broken header starts no section", "[s\nk=1\n", "s", "k", std::nullopt},
        {"line without equals sign skipped", "[s]\njunk\nk=1\n", "s", "k", "1"},
        {"trail byte like a letter is not folded", "[\x83\x61]\nk=1\n", "\x83\x41", "k",
         std::nullopt},
        {"two-byte name matches itself", "[\x83\x41]\nk=1\n", "\x83\x41", "k", "1"},
        {"trail byte like a bracket", "[\x81\x5Dx]\nk=1\n", "\x81\x5Dx", "k", "1"},
        {"value bytes kept", "[s]\nk=\x83\x41\x81\x5D\n", "s", "k", "\x83\x41\x81\x5D"},
    };
    for (const ReadCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The profile is built from the bytes alone, so these rows test parsing without any file.
        EXPECT_EQ(PrivateProfile(c.bytes).Value(c.section, c.key), c.expected);
    }
}

struct WriteCase
{
    const char *name;
    std::string before;
    std::string section;
    std::string key;
    std::string value;
    std::string after;
};

TEST(PrivateProfileWrite, SetsOneKeyAndKeepsEveryOtherByte)
{
    // The rows fix the edit rules. A new value replaces the old one with its quotes and keeps the
    // blanks around it. An added key goes right after the section's last key line, or right after
    // its header when the section has none. A new section follows a blank line. New lines copy the
    // file's line end, or CR LF for an empty file or one with no line end. A final bare CR is
    // finished only when something is added after it.
    const std::vector<WriteCase> cases = {
        {"existing key in place", "; c\r\n[zubrik]\r\nHeight=300\r\nWidth=1\r\n", "zubrik",
         "Height", "500", "; c\r\n[zubrik]\r\nHeight=500\r\nWidth=1\r\n"},
        {"blanks around the value kept, quotes replaced", "[s]\n  k = \"300\"  \n", "s", "k", "5",
         "[s]\n  k = 5  \n"},
        {"key in other case keeps its spelling", "[ZUBRIK]\nheight=1\n", "zubrik", "Height", "2",
         "[ZUBRIK]\nheight=2\n"},
        {"empty value filled", "[s]\nk=\n", "s", "k", "7", "[s]\nk=7\n"},
        {"added key after the section's last key", "[s]\na=1\n\n[t]\nb=2\n", "s", "k", "3",
         "[s]\na=1\nk=3\n\n[t]\nb=2\n"},
        {"added key right after the header", "[s]\n; note\n\n[t]\n", "s", "k", "3",
         "[s]\nk=3\n; note\n\n[t]\n"},
        {"added key after an unterminated last line", "[s]\na=1", "s", "k", "3", "[s]\na=1\nk=3\n"},
        {"added section after a blank line, CR LF", "[a]\r\nk=v\r\n", "s", "k", "1",
         "[a]\r\nk=v\r\n\r\n[s]\r\nk=1\r\n"},
        {"added section after a trailing blank line", "[a]\nk=v\n\n", "s", "k", "1",
         "[a]\nk=v\n\n[s]\nk=1\n"},
        {"added section to a file without line end", "k=v", "s", "k", "1",
         "k=v\r\n\r\n[s]\r\nk=1\r\n"},
        {"empty file", "", "s", "k", "1", "[s]\r\nk=1\r\n"},
        {"only the first section updated", "[z]\na=1\n[z]\nb=2\n", "z", "b", "3",
         "[z]\na=1\nb=3\n[z]\nb=2\n"},
        {"comment like the key untouched", "[s]\n;k=1\n", "s", "k", "5", "[s]\nk=5\n;k=1\n"},
        {"key of another section untouched", "[t]\nk=1\n[s]\n", "s", "k", "2",
         "[t]\nk=1\n[s]\nk=2\n"},
        {"final bare CR finished before an added key", "[zubrik]\r\nHeight=400\r\nStayOnTop=0\r",
         "zubrik", "Width", "656", "[zubrik]\r\nHeight=400\r\nStayOnTop=0\r\nWidth=656\r\n"},
        {"final bare CR finished before an added section", "[other]\r\nx=1\r", "zubrik", "Height",
         "1", "[other]\r\nx=1\r\n\r\n[zubrik]\r\nHeight=1\r\n"},
        {"final bare CR of the section's header", "[s]\r", "s", "k", "1", "[s]\r\nk=1\r\n"},
        {"final bare CR in an LF file", "[s]\na=1\r", "s", "k", "3", "[s]\na=1\r\nk=3\n"},
        {"a CR before the final bare CR stays the line's", "[t]\nv\r\r", "s", "k", "1",
         "[t]\nv\r\r\n\n[s]\nk=1\n"},
        {"final bare CR after a key being replaced stays", "[s]\r\nk=1\r", "s", "k", "2",
         "[s]\r\nk=2\r"},
    };
    for (const WriteCase &c : cases) {
        SCOPED_TRACE(c.name);
        PrivateProfile profile(c.before);
        profile.SetValue(c.section, c.key, c.value);
        EXPECT_EQ(profile.Bytes(), c.after);
        // Each edit must also read back through Value, so a line written where the parser would
        // not find it fails here.
        EXPECT_EQ(profile.Value(c.section, c.key), c.value);
    }
}

// The save's nine updates, one after the other, on a file whose last line ends in a bare
// CR: every key reads back what was written last, and the user's own line keeps its text.
TEST(PrivateProfileWrite, EveryKeyOfASaveSurvivesAFinalBareCR)
{
    // Nine pairs in two sections, set in order with values 10 to 18; the values differ, so a key
    // that reads another key's value is caught.
    const std::vector<std::pair<std::string, std::string>> keys = {
        {"zubrik", "Height"}, {"zubrik", "Width"},     {"zubrik", "Top"},
        {"zubrik", "Left"},   {"zubrik", "StayOnTop"}, {"pikera", "Height"},
        {"pikera", "Width"},  {"pikera", "Top"},       {"pikera", "Left"},
    };
    // Each start ends in a bare CR: after the keys of an existing section, after an unrelated
    // section, and right after the header of a section that is then filled.
    for (const std::string before :
         {"[zubrik]\r\nHeight=400\r\nStayOnTop=0\r", "[other]\r\nx=1\r", "[pikera]\r"}) {
        SCOPED_TRACE(before);
        PrivateProfile profile(before);
        int value = 10;
        for (const auto &[section, key] : keys)
            profile.SetValue(section, key, std::to_string(value++));
        value = 10;
        for (const auto &[section, key] : keys)
            EXPECT_EQ(profile.Value(section, key), std::to_string(value++)) << section << key;
        // None of these starts has two CRs in a row, so finding one means an added line followed a
        // bare CR that was never finished.
        EXPECT_EQ(profile.Bytes().find("\r\r"), std::string::npos);
    }
}

TEST(PrivateProfileLoad, TellsMissingFromUnreadableFromBrokenOff)
{
    TempDir dir;
    dir.Write("a.ini", "[s]\r\nk=1\r\n");
    std::filesystem::create_directory(dir.File("sub"));
    BoundSocket socket(dir.File("sock"));
    // The profile starts with bytes so that a failed load shows up by emptying it.
    PrivateProfile profile("left over");

    EXPECT_EQ(LoadPrivateProfile(dir.File("a.ini"), profile), ProfileLoadStatus::Ok);
    EXPECT_EQ(profile.Value("s", "k"), "1");
    // A missing path and a directory both read as Missing, while a socket exists but yields
    // NoContent.
    EXPECT_EQ(LoadPrivateProfile(dir.File("none.ini"), profile), ProfileLoadStatus::Missing);
    EXPECT_EQ(LoadPrivateProfile(dir.File("sub"), profile), ProfileLoadStatus::Missing);
    EXPECT_EQ(LoadPrivateProfile(dir.File("sock"), profile), ProfileLoadStatus::NoContent);
    EXPECT_EQ(profile.Bytes(), "");
    {
        // With the seam at 0 the load reports NoContent; at 4 it reports Failed, and the profile
        // is still left empty.
        ScopedReadFailure fail(0);
        EXPECT_EQ(LoadPrivateProfile(dir.File("a.ini"), profile), ProfileLoadStatus::NoContent);
    }
    {
        ScopedReadFailure fail(4);
        EXPECT_EQ(LoadPrivateProfile(dir.File("a.ini"), profile), ProfileLoadStatus::Failed);
        EXPECT_EQ(profile.Bytes(), "");
    }
}

TEST(PrivateProfileLoad, OnlyARegularFileIsRead)
{
    // Every non-regular kind reads as NoContent except a directory, which reads as Missing like an
    // absent file; no kind leaves the old bytes in place.
    for (const FileKind kind : NonRegularKinds()) {
        SCOPED_TRACE(KindName(kind));
        TempDir dir;
        PlacedFile placed(kind, dir.File("a.ini"));
        PrivateProfile profile("left over");
        EXPECT_EQ(LoadPrivateProfile(dir.File("a.ini"), profile),
                  kind == FileKind::Directory ? ProfileLoadStatus::Missing
                                              : ProfileLoadStatus::NoContent);
        EXPECT_EQ(profile.Bytes(), "");
    }
}

TEST(PrivateProfileLoad, AFileOverOneMebibyteIsNotRead)
{
    TempDir dir;
    const std::string head = "[s]\r\nk=1\r\n";
    // limit.ini is exactly kMaxReadProfileBytes long and is read; over.ini is one byte longer and
    // is refused with NoContent instead of being cut short.
    dir.Write("limit.ini", head + std::string(kMaxReadProfileBytes - head.size(), ';'));
    dir.Write("over.ini", head + std::string(kMaxReadProfileBytes - head.size() + 1, ';'));
    PrivateProfile profile;
    EXPECT_EQ(LoadPrivateProfile(dir.File("limit.ini"), profile), ProfileLoadStatus::Ok);
    EXPECT_EQ(profile.Value("s", "k"), "1");
    EXPECT_EQ(LoadPrivateProfile(dir.File("over.ini"), profile), ProfileLoadStatus::NoContent);
    EXPECT_EQ(profile.Bytes(), "");
}

TEST(PrivateProfileFile, ABigFileIsStillWrittenKeyByKey)
{
    TempDir dir;
    // The tail is one comment line twice the read limit, so writing is not bound by the load
    // limit. It must come back byte for byte, with the new key j placed after k and before the
    // comment.
    const std::string tail(2 * kMaxReadProfileBytes, ';');
    dir.Write("a.ini", "[s]\r\nk=1\r\n" + tail);
    ASSERT_TRUE(WritePrivateProfileString(dir.File("a.ini"), "s", "k", "2"));
    ASSERT_TRUE(WritePrivateProfileString(dir.File("a.ini"), "s", "j", "3"));
    EXPECT_EQ(dir.Read("a.ini"), "[s]\r\nk=2\r\nj=3\r\n" + tail);
}

TEST(PrivateProfileFile, CreatesAMissingFile)
{
    TempDir dir;
    ASSERT_TRUE(WritePrivateProfileString(dir.File("new.ini"), "s", "k", "v"));
    // A new file gets CR LF line ends, and the listing shows that no temporary file stays beside
    // it.
    EXPECT_EQ(dir.Read("new.ini"), "[s]\r\nk=v\r\n");
    EXPECT_EQ(NamesIn(dir), std::vector<std::string>{"new.ini"});
}

// We run the tests as root too: the missing write bits alone must stop the write.
TEST(PrivateProfileFile, WritePermissionDecidesAndTheBitsAreKept)
{
    struct Case
    {
        const char *name;
        mode_t mode;
        bool writable;
    };
    // Every writable row has the owner's write bit, and every other row has no write bit at all.
    const std::vector<Case> cases = {
        {"owner only", 0600, true},        {"group reads", 0640, true},
        {"group writes", 0664, true},      {"others read", 0604, true},
        {"group writes only", 0660, true}, {"read-only for all", 0444, false},
        {"owner reads only", 0400, false}, {"executable, no write", 0555, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.File("a.ini");
        dir.Write("a.ini", "[s]\nk=1\n");
        ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
        // One save replaces a key and one adds a section, so both edit paths must respect the
        // permission.
        EXPECT_EQ(WritePrivateProfileString(path, "s", "k", "2"), c.writable);
        EXPECT_EQ(WritePrivateProfileString(path, "t", "k", "2"), c.writable);
        // After a save and after a refusal alike, the mode must be exactly what chmod set.
        EXPECT_EQ(ModeOf(path), c.mode);
        EXPECT_EQ(dir.Read("a.ini"), c.writable ? "[s]\nk=2\n\n[t]\nk=2\n" : "[s]\nk=1\n");
        EXPECT_EQ(NamesIn(dir), std::vector<std::string>{"a.ini"});
    }
}

// A descriptor opened before the save still reads the old content whole, so for a file with one
// name the save puts a new file at the path instead of overwriting the old one.
TEST(PrivateProfileFile, AReaderOfTheOldFileKeepsItWhole)
{
    TempDir dir;
    const std::string path = dir.File("a.ini");
    dir.Write("a.ini", "[s]\nk=1\n");
    const int fd = open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(WritePrivateProfileString(path, "s", "k", "22"));
    char buf[64] = {};
    const ssize_t n = pread(fd, buf, sizeof buf, 0);
    EXPECT_EQ(close(fd), 0);
    ASSERT_GE(n, 0) << "the old file cannot be read through its open descriptor";
    EXPECT_EQ(std::string(buf, static_cast<std::size_t>(n)), "[s]\nk=1\n");
    EXPECT_EQ(dir.Read("a.ini"), "[s]\nk=22\n");
}

TEST(PrivateProfileFile, WritesThroughASymbolicLink)
{
    TempDir dir;
    dir.Write("real.ini", "[s]\nk=1\n");
    std::filesystem::create_symlink(dir.File("real.ini"), dir.File("link.ini"));
    // The link must stay a symbolic link, and the edit must land in the file it points to.
    ASSERT_TRUE(WritePrivateProfileString(dir.File("link.ini"), "s", "k", "2"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.ini")));
    EXPECT_EQ(dir.Read("real.ini"), "[s]\nk=2\n");
}

// Every name of the file sees the new content: the file itself is rewritten, not replaced.
TEST(PrivateProfileFile, AHardLinkedFileIsUpdatedInPlace)
{
    TempDir dir;
    dir.Write("a.ini", "[s]\r\nk=1\r\nother=keep\r\n");
    std::filesystem::create_hard_link(dir.File("a.ini"), dir.File("b.ini"));
    struct stat before
    {
    };
    ASSERT_EQ(stat(dir.File("a.ini").c_str(), &before), 0);

    // The second save goes through the other name and adds a section, so both names must show both
    // edits.
    ASSERT_TRUE(WritePrivateProfileString(dir.File("a.ini"), "s", "k", "22"));
    ASSERT_TRUE(WritePrivateProfileString(dir.File("b.ini"), "t", "x", "3"));
    const std::string expected = "[s]\r\nk=22\r\nother=keep\r\n\r\n[t]\r\nx=3\r\n";
    EXPECT_EQ(dir.Read("a.ini"), expected);
    EXPECT_EQ(dir.Read("b.ini"), expected);
    struct stat after
    {
    };
    ASSERT_EQ(stat(dir.File("a.ini").c_str(), &after), 0);
    // The inode is the same and there are still two links: here the file is rewritten in place,
    // unlike the singly linked case above, where an open reader kept the old content.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(NamesIn(dir), (std::vector<std::string>{"a.ini", "b.ini"}));

    // A shorter content leaves no bytes of the longer one behind.
    ASSERT_TRUE(WritePrivateProfileString(dir.File("a.ini"), "s", "k", "5"));
    // The new content is one byte shorter, so any byte left over from the old content would show
    // up at the end.
    EXPECT_EQ(dir.Read("b.ini"), "[s]\r\nk=5\r\nother=keep\r\n\r\n[t]\r\nx=3\r\n");
}

TEST(PrivateProfileFile, AHardLinkedFileThatCannotBeWrittenIsReported)
{
    TempDir dir;
    dir.Write("a.ini", "[s]\nk=1\n");
    std::filesystem::create_hard_link(dir.File("a.ini"), dir.File("b.ini"));
    {
        // The save fails at its write, and on the in-place path the false must still reach the
        // caller.
        ScopedWriteFailure fail(1);
        EXPECT_FALSE(WritePrivateProfileString(dir.File("a.ini"), "s", "k", "2"));
    }
    ASSERT_EQ(chmod(dir.File("a.ini").c_str(), 0444), 0);
    EXPECT_FALSE(WritePrivateProfileString(dir.File("a.ini"), "s", "k", "3"));
    // Both names still share one content, so neither failed save separated the two links.
    EXPECT_EQ(dir.Read("b.ini"), dir.Read("a.ini"));
}

// A save killed between writing its temporary file and renaming it leaves the file behind;
// the next save takes it away, but never one of a save that is still running.
TEST(PrivateProfileFile, TheNextSaveRemovesATemporaryFileLeftBehind)
{
    TempDir dir;
    dir.Write("a.ini", "[s]\nk=1\n");
    // No process has an id above the kernel's largest (4194304 at most).
    const std::string gone = ".a.ini.4194305-1.tmp";
    // The test's parent process is running, so a file named with its id counts as a save still
    // under way and must stay.
    const std::string running = ".a.ini." + std::to_string(getppid()) + "-7.tmp";
    dir.Write(gone, "[s]\nk=half");
    dir.Write(running, "[s]\nk=being written");
    // The id is just as stale, but the name belongs to another profile, so only a.ini's own
    // leftovers are removed.
    dir.Write(".b.ini.4194305-1.tmp", "another file's");
    // No number stands where the id goes, so the name is not treated as a leftover at all.
    dir.Write(".a.ini.x-1.tmp", "not ours");
    ASSERT_TRUE(WritePrivateProfileString(dir.File("a.ini"), "s", "k", "2"));
    EXPECT_EQ(dir.Read("a.ini"), "[s]\nk=2\n");
    std::vector<std::string> kept = {".a.ini.x-1.tmp", running, ".b.ini.4194305-1.tmp", "a.ini"};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(NamesIn(dir), kept);
}

TEST(PrivateProfileFile, FailsWhereNoFileCanBe)
{
    TempDir dir;
    dir.Write("plain", "x");
    std::filesystem::create_directory(dir.File("sub.ini"));
    BoundSocket socket(dir.File("sock.ini"));
    struct Case
    {
        const char *name;
        std::string path;
    };
    // None of these paths can hold a regular file, so each save must fail, and the listing
    // afterwards shows nothing new was created.
    const std::vector<Case> cases = {
        {"parent is a regular file", dir.File("plain") + "/a.ini"},
        {"parent is missing", dir.File("none") + "/a.ini"},
        {"path is a directory", dir.File("sub.ini")},
        {"path is a socket", dir.File("sock.ini")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(WritePrivateProfileString(c.path, "s", "k", "1"));
    }
    EXPECT_EQ(dir.Read("plain"), "x");
    EXPECT_EQ(NamesIn(dir), (std::vector<std::string>{"plain", "sock.ini", "sub.ini"}));
}

TEST(PrivateProfileFile, RefusesLineBreaksThatWouldAddLines)
{
    struct Case
    {
        const char *name;
        std::string section;
        std::string key;
        std::string value;
    };
    // A CR or LF in section, key or value would add lines, and a key or section that is empty
    // after trimming names nothing, so every row is refused and the file stays byte for byte.
    const std::vector<Case> cases = {
        {"value with LF", "s", "k", "1\n[t]"}, {"value with CR", "s", "k", "1\r"},
        {"key with LF", "s", "k\nx", "1"},     {"section with LF", "s\n", "k", "1"},
        {"empty key", "s", " ", "1"},          {"empty section", "", "k", "1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.Write("a.ini", "[s]\nk=0\n");
        EXPECT_FALSE(WritePrivateProfileString(dir.File("a.ini"), c.section, c.key, c.value));
        EXPECT_EQ(dir.Read("a.ini"), "[s]\nk=0\n");
    }
}

TEST(PrivateProfileFile, AFileThatCannotBeReadIsNotReplaced)
{
    TempDir dir;
    dir.Write("a.ini", "[s]\nk=1\nother=keep\n");
    // Whether the read fails at once or part way, the save returns false and the file keeps its
    // content.
    for (const std::size_t bytes : {std::size_t{0}, std::size_t{5}}) {
        SCOPED_TRACE(bytes);
        ScopedReadFailure fail(bytes);
        EXPECT_FALSE(WritePrivateProfileString(dir.File("a.ini"), "s", "k", "2"));
    }
    EXPECT_EQ(dir.Read("a.ini"), "[s]\nk=1\nother=keep\n");
}

TEST(PrivateProfileFile, AWriteThatFailsPartWayLeavesTheOldFileWhole)
{
    // For an existing file and for a new one, the seam lets the first save through and makes the
    // second fail; the file keeps the first save's content and no temporary file stays.
    for (const bool existing : {true, false}) {
        SCOPED_TRACE(existing ? "existing file" : "no file");
        TempDir dir;
        if (existing)
            dir.Write("a.ini", "[s]\r\nk=1\r\n");
        ScopedWriteFailure fail(2);
        EXPECT_TRUE(WritePrivateProfileString(dir.File("a.ini"), "s", "k", "2"));
        EXPECT_FALSE(WritePrivateProfileString(dir.File("a.ini"), "s", "k", "3"));
        EXPECT_EQ(dir.Read("a.ini"), "[s]\r\nk=2\r\n");
        EXPECT_EQ(NamesIn(dir), std::vector<std::string>{"a.ini"});
    }
    TempDir dir;
    dir.Write("a.ini", "[s]\r\nk=1\r\n");
    // At 1 the first save already fails, which leaves the original content and no other file.
    ScopedWriteFailure fail(1);
    EXPECT_FALSE(WritePrivateProfileString(dir.File("a.ini"), "s", "k", "2"));
    EXPECT_EQ(dir.Read("a.ini"), "[s]\r\nk=1\r\n");
    EXPECT_EQ(NamesIn(dir), std::vector<std::string>{"a.ini"});
}

} // namespace
