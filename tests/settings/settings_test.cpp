/*
 * Checks loading and saving of the settings file, which holds the main window's bounds and
 * stay-on-top box in section zubrik, the checker window's bounds in section pikera and the list
 * window's in section list. FakeWindow takes the place of each window: it records every setter
 * call, can enforce a minimum size and can throw from one named setter. LoadBoth runs both loads
 * against one folder with a RecordingNotifier, so tests compare the bounds each window ended with
 * and the notices raised. Load tests cover defaults, number forms, centring, order, unreadable
 * files and failures while applying. Save tests cover layout, in-place edits, links, read-only and
 * full files and partial writes.
 */
#include "settings/settings.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <climits>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/text/codepage.h"
#include "platform/profile/privateprofile.h"
#include "platform/notices/notices.h"
#include "support/filesizelimit.h"
#include "support/failureseams.h"
#include "support/recordingnotifier.h"
#include "support/filekinds.h"
#include "support/tempdir.h"
#include "support/unixsocket.h"

namespace {

struct Bounds
{
    int height = 0;
    int width = 0;
    int top = 0;
    int left = 0;
    // Defaulted equality lets EXPECT_EQ compare whole bounds; operator<< below prints them when a
    // check fails.
    bool operator==(const Bounds &) const = default;
};

std::ostream &operator<<(std::ostream &os, const Bounds &b)
{
    return os << "h" << b.height << " w" << b.width << " t" << b.top << " l" << b.left;
}

// A window as the window system keeps one: it may enlarge a size below its minimum, and a
// test can make one setter fail to stand for a failure while the values are applied.
class FakeWindow : public MainSettingsWindow
{
public:
    // designed gives the bounds before loading and checked the box's state. The minimums start at
    // INT_MIN, so no size is enlarged unless a test raises them.
    explicit FakeWindow(Bounds designed, bool checked = false) : b(designed), checked(checked) {}

    int Height() const override { return b.height; }
    int Width() const override { return b.width; }
    int Top() const override { return b.top; }
    int Left() const override { return b.left; }
    // Clamps after Apply, so a size below the minimum is stored as the minimum.
    void SetHeight(int v) override { b.height = std::max(Apply("Height", v), minHeight); }
    void SetWidth(int v) override { b.width = std::max(Apply("Width", v), minWidth); }
    void SetTop(int v) override { b.top = Apply("Top", v); }
    void SetLeft(int v) override { b.left = Apply("Left", v); }
    ScreenSize PrimaryScreenSize() const override { return screen; }
    bool StayOnTopChecked() const override { return checked; }
    // Recorded as CheckBox1, the name AppliesInTheFixedOrder expects for the box.
    void SetStayOnTopChecked(bool v) override { checked = Apply("CheckBox1", v); }

    Bounds b;
    bool checked;
    ScreenSize screen{1024, 768};
    int minHeight = INT_MIN;
    int minWidth = INT_MIN;
    // Name of the one setter that throws; empty means none does.
    std::string failOn;
    // Every setter name in call order, the one that threw included.
    std::vector<std::string> calls;

private:
    // Records the call before checking for failure, so a failing setter still appears in calls but
    // its value is never stored.
    template <class T> T Apply(const char *what, T v)
    {
        calls.emplace_back(what);
        if (failOn == what)
            throw std::runtime_error("window refused");
        return v;
    }
};

// The designed bounds, before any settings are applied.
constexpr Bounds kMainDesigned{345, 651, 623, 386};
// Bounds are height, width, top, left.
constexpr Bounds kCheckerDesigned{260, 417, 543, 460};

struct Loaded
{
    Bounds main;
    bool checked = false;
    Bounds checker;
    std::vector<AnsiString> notices;
};

// Makes fresh windows for each call; checkedBefore sets the main box first, so a test can see
// whether the load changed it.
Loaded LoadBoth(const TempDir &dir, bool checkedBefore = false)
{
    FakeWindow main(kMainDesigned, checkedBefore);
    FakeWindow checker(kCheckerDesigned);
    RecordingNotifier notifier;
    // Both loads share one notifier, so one unreadable file can give two notices.
    LoadSettings(dir.Dir(), main, notifier);
    LoadCheckerSettings(dir.Dir(), checker, notifier);
    return {main.b, main.checked, checker.b, notifier.notices};
}

// Converted once, so notices can be compared in the form the notifier records.
const AnsiString kReadFailed = AnsiFromUtf8(notices::kSettingsReadFailed);

struct ColumnCase
{
    const char *name;
    // nullopt writes no file at all and an empty string writes an empty file; the two load
    // differently.
    std::optional<std::string> file;
    Bounds main;
    bool checked;
    Bounds checker;
};

TEST(SettingsLoad, DefaultsFollowWhetherTheFileExists)
{
    // With no file, the main window's default 300 by 656 is centred on the 1024 by 768 screen by
    // halving each side separately: 768 / 2 − 300 / 2 = 234 and 1024 / 2 − 656 / 2 = 184. The
    // checker's 417 gives 512 − 208 = 304, so each half is rounded down on its own. Once a file
    // exists, the box is ticked unless a key says otherwise, and the checker's missing position is
    // 0 rather than centred.
    const std::vector<ColumnCase> cases = {
        {"no file", std::nullopt, {300, 656, 234, 184}, false, {260, 417, 254, 304}},
        {"empty file", "", {300, 656, 234, 184}, true, {260, 417, 0, 0}},
        {"only other sections",
         "[other]\r\nHeight=1\r\n; c\r\n",
         {300, 656, 234, 184},
         true,
         {260, 417, 0, 0}},
        {"size without position",
         "[zubrik]\r\nHeight=301\r\nWidth=657\r\n[pikera]\r\nHeight=9\r\n",
         {301, 657, 234, 184},
         true,
         {9, 417, 0, 0}},
        {"every key",
         "[zubrik]\nHeight=400\nWidth=500\nTop=-7\nLeft=-2000\nStayOnTop=0\n"
         "[pikera]\nHeight=100\nWidth=200\nTop=300\nLeft=-400\n",
         {400, 500, -7, -2000},
         false,
         {100, 200, 300, -400}},
        {"sections and keys in other case",
         "[ZUBRIK]\nheight=400\nLEFT=1\n[Pikera]\ntOp=5\n",
         {400, 656, 184, 1},
         true,
         {260, 417, 5, 0}},
        {"values that are no numbers",
         "[zubrik]\nHeight=x\nWidth=700px\nTop=\n[pikera]\nLeft=1.5\n",
         {300, 656, 234, 184},
         true,
         {260, 417, 0, 0}},
    };
    for (const ColumnCase &c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        if (c.file)
            dir.Write(kSettingsFileName, *c.file);
        const Loaded got = LoadBoth(dir);
        EXPECT_EQ(got.main, c.main);
        EXPECT_EQ(got.checked, c.checked);
        EXPECT_EQ(got.checker, c.checker);
        // A missing key or a value that is no number raises no notice.
        EXPECT_TRUE(got.notices.empty());
    }
}

struct ValueCase
{
    const char *name;
    std::string text;
    int expected;
};

// "Left" defaults to 1024 / 2 - 656 / 2 = 184 when it gives no number.
TEST(SettingsLoad, ReadsIntegersOnlyInTheirExactForms)
{
    constexpr int kDefault = 184;
    // Besides decimal within int range, these rows accept hexadecimal after 0x, 0X, $, x or X with
    // at most eight digits, read as a 32-bit pattern, so 0xFFFFFFFF is −1. A sign goes before the
    // prefix, so −$FFFFFFFF negates −1 to 1. Anything else gives the default, nine digits with
    // leading zeros included. Blanks around the value and quotes are stripped; inside quotes,
    // blanks before the digits are skipped but a blank after them spoils the number.
    const std::vector<ValueCase> cases = {
        {"decimal", "12", 12},
        {"plus sign", "+5", 5},
        {"minus sign", "-2000", -2000},
        {"leading zeros", "0012", 12},
        {"minus zero", "-0", 0},
        {"lowest", "-2147483648", INT_MIN},
        {"highest", "2147483647", INT_MAX},
        {"above the range", "2147483648", kDefault},
        {"below the range", "-2147483649", kDefault},
        {"far above the range", "99999999999999999999", kDefault},
        {"0x prefix", "0x2A0", 672},
        {"0X prefix, small digits", "0X2a0", 672},
        {"dollar prefix", "$2A0", 672},
        {"x prefix", "x2A0", 672},
        {"X prefix", "X2A0", 672},
        {"all bits set", "0xFFFFFFFF", -1},
        {"sign bit only", "$80000000", INT_MIN},
        {"sign before the prefix", "-0x10", -16},
        {"sign before a pattern", "-$FFFFFFFF", 1},
        {"plus before the prefix", "+$10", 16},
        {"nine hex digits", "0x123456789", kDefault},
        {"nine hex digits with a leading zero", "0x000000010", kDefault},
        {"prefix alone", "0x", kDefault},
        {"dollar alone", "$", kDefault},
        {"sign alone", "-", kDefault},
        {"plus alone", "+", kDefault},
        {"sign after the prefix", "0x-5", kDefault},
        {"blank after the sign", "- 5", kDefault},
        {"two signs", "+-5", kDefault},
        {"letters after", "700px", kDefault},
        {"exponent", "1e3", kDefault},
        {"no hex digit", "0xG", kDefault},
        {"inner blank", "1 2", kDefault},
        {"empty", "", kDefault},
        {"blanks around are the file's", " \t12\t ", 12},
        {"spaces inside quotes ignored before", "\"  12\"", 12},
        {"space inside quotes after", "\"12 \"", kDefault},
        {"single quotes", "'34'", 34},
        {"two-byte digits", "\x82\x50\x82\x51", kDefault},
    };
    for (const ValueCase &c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // Only Left is given, so a rejected value shows as the centred 184.
        dir.Write(kSettingsFileName, "[zubrik]\r\nLeft=" + c.text + "\r\n");
        const Loaded got = LoadBoth(dir);
        EXPECT_EQ(got.main.left, c.expected);
        EXPECT_TRUE(got.notices.empty());
    }
}

struct StayOnTopCase
{
    const char *name;
    std::optional<std::string> text;
    bool expected;
};

TEST(SettingsLoad, StayOnTopIsAnyNumberButZero)
{
    // Any value that does not read as zero ticks the box, words and an empty value included, and
    // so does a missing key in an existing file.
    const std::vector<StayOnTopCase> cases = {
        {"zero", "0", false},      {"one", "1", true},         {"two", "2", true},
        {"minus one", "-1", true}, {"hex zero", "0x0", false}, {"plus zero", "+0", false},
        {"word", "yes", true},     {"empty", "", true},        {"missing key", std::nullopt, true},
    };
    for (const StayOnTopCase &c : cases) {
        // Each value is loaded over both states of the box, so the result shows the load set it
        // rather than left it.
        for (const bool before : {false, true}) {
            SCOPED_TRACE(std::string(c.name) +
                         (before ? ", checked before" : ", unchecked before"));
            TempDir dir;
            dir.Write(kSettingsFileName,
                      "[zubrik]\n" + (c.text ? "StayOnTop=" + *c.text + "\n" : std::string()));
            EXPECT_EQ(LoadBoth(dir, before).checked, c.expected);
        }
    }
}

TEST(SettingsLoad, CentresOnTheSizeTheWindowReallyTook)
{
    struct Case
    {
        const char *name;
        std::optional<std::string> file;
        Bounds expected;
    };
    const std::vector<Case> cases = {
        {"no file", std::nullopt, {400, 700, 184, 162}},
        {"file without position", "[zubrik]\nHeight=100\nWidth=100\n", {400, 700, 184, 162}},
        {"file with position", "[zubrik]\nHeight=100\nTop=3\nLeft=4\n", {400, 700, 3, 4}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        if (c.file)
            dir.Write(kSettingsFileName, *c.file);
        FakeWindow main(kMainDesigned);
        // The window enlarges the 300 by 656 default to 400 by 700, and the position is centred on
        // what it took: 384 − 200 = 184 and 512 − 350 = 162.
        main.minHeight = 400;
        main.minWidth = 700;
        RecordingNotifier notifier;
        LoadSettings(dir.Dir(), main, notifier);
        EXPECT_EQ(main.b, c.expected);
    }
    TempDir dir;
    FakeWindow checker(kCheckerDesigned);
    checker.minWidth = 501;
    // An odd screen: 1025 / 2 − 501 / 2 = 512 − 250 = 262 for left, and 769 / 2 − 260 / 2 = 384 −
    // 130 = 254 for top.
    checker.screen = {1025, 769};
    RecordingNotifier notifier;
    LoadCheckerSettings(dir.Dir(), checker, notifier);
    EXPECT_EQ(checker.b, (Bounds{260, 501, 254, 262}));
}

TEST(SettingsLoad, AppliesInTheFixedOrder)
{
    struct Case
    {
        const char *name;
        bool file;
        bool mainWindow;
        std::vector<std::string> calls;
    };
    // The position is set even without a file. The box is set last, and only for the main window
    // with a file present; the checker never touches one.
    const std::vector<Case> cases = {
        {"main, no file", false, true, {"Height", "Width", "Top", "Left"}},
        {"main, file", true, true, {"Height", "Width", "Top", "Left", "CheckBox1"}},
        {"checker, no file", false, false, {"Height", "Width", "Top", "Left"}},
        {"checker, file", true, false, {"Height", "Width", "Top", "Left"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        if (c.file)
            dir.Write(kSettingsFileName, "");
        // The same FakeWindow type serves for either load.
        FakeWindow window(kMainDesigned);
        RecordingNotifier notifier;
        if (c.mainWindow)
            LoadSettings(dir.Dir(), window, notifier);
        else
            LoadCheckerSettings(dir.Dir(), window, notifier);
        EXPECT_EQ(window.calls, c.calls);
    }
}

// Every key of both sections, with LF line ends.
const char kFullFile[] = "[zubrik]\nHeight=400\nWidth=500\nTop=10\nLeft=20\nStayOnTop=1\n"
                         "[pikera]\nHeight=100\nWidth=200\nTop=30\nLeft=40\n";

TEST(SettingsLoad, ContentThatCannotBeObtainedReadsAsAnEmptyFile)
{
    TempDir socketDir;
    // A bound socket at the settings path exists but gives no content.
    BoundSocket socket(socketDir.File(kSettingsFileName));
    const Loaded viaSocket = LoadBoth(socketDir);

    TempDir failingDir;
    failingDir.Write(kSettingsFileName, kFullFile);
    ScopedReadFailure fail(0);
    const Loaded viaReadFailure = LoadBoth(failingDir);

    // Both read as an empty existing file: main centred, box ticked, checker at 0, 0 and no
    // notice.
    for (const Loaded *got : {&viaSocket, &viaReadFailure}) {
        EXPECT_EQ(got->main, (Bounds{300, 656, 234, 184}));
        EXPECT_TRUE(got->checked);
        EXPECT_EQ(got->checker, (Bounds{260, 417, 0, 0}));
        EXPECT_TRUE(got->notices.empty());
    }
}

// A FIFO, a socket or a link to /dev/zero is a settings file whose content cannot be
// obtained; a directory is no settings file. None of them is read, so none can block the
// start or fill the memory.
TEST(SettingsLoad, WhatIsNoRegularFileIsNeverRead)
{
    // Each kind that is not a regular file is placed at the settings path in turn.
    for (const FileKind kind : NonRegularKinds()) {
        SCOPED_TRACE(KindName(kind));
        TempDir dir;
        PlacedFile placed(kind, dir.File(kSettingsFileName));
        const Loaded got = LoadBoth(dir);
        // Only a directory counts as no file, so the box keeps its unticked state and the checker
        // is centred; the other kinds read as an empty file.
        const bool missing = kind == FileKind::Directory;
        EXPECT_EQ(got.main, (Bounds{300, 656, 234, 184}));
        EXPECT_EQ(got.checked, !missing);
        EXPECT_EQ(got.checker, (missing ? Bounds{260, 417, 254, 304} : Bounds{260, 417, 0, 0}));
        EXPECT_TRUE(got.notices.empty());
        FakeWindow main(kMainDesigned);
        FakeWindow checker(kCheckerDesigned);
        // No such path can be saved over.
        EXPECT_FALSE(SaveSettings(dir.Dir(), main, checker));
    }
}

// Over 1 MiB the file is not read (defaults, as for a file without the keys); the save
// still sets the nine keys in it and keeps the rest.
TEST(SettingsLoad, AFileOverOneMebibyteReadsAsAnEmptyFileAndStillSaves)
{
    TempDir dir;
    // A comment line just over 1 MiB on its own, so the whole file passes the limit.
    const std::string tail = "; " + std::string(1 << 20, 'x') + "\r\n";
    dir.Write(kSettingsFileName, std::string(kFullFile) + tail);
    const Loaded got = LoadBoth(dir);
    EXPECT_EQ(got.main, (Bounds{300, 656, 234, 184}));
    EXPECT_TRUE(got.checked);
    EXPECT_EQ(got.checker, (Bounds{260, 417, 0, 0}));
    EXPECT_TRUE(got.notices.empty());

    FakeWindow main({401, 602, 5, 6}, true);
    FakeWindow checker({260, 417, 254, 304});
    ASSERT_TRUE(SaveSettings(dir.Dir(), main, checker));
    // The save edits the existing keys in place, keeps the file's LF ends and the long comment, so
    // the limit stops only the reading.
    EXPECT_EQ(dir.Read(kSettingsFileName),
              "[zubrik]\nHeight=401\nWidth=602\nTop=5\nLeft=6\nStayOnTop=1\n"
              "[pikera]\nHeight=260\nWidth=417\nTop=254\nLeft=304\n" +
                  tail);
}

TEST(SettingsLoad, AReadThatBreaksOffIsReportedAndAppliesNothing)
{
    TempDir dir;
    dir.Write(kSettingsFileName, kFullFile);
    // Here the read fails after it has begun.
    ScopedReadFailure fail(12);
    const Loaded got = LoadBoth(dir, true);
    // Nothing from the file is applied: both windows keep their designed bounds and the box its
    // ticked state, and each load sends the read-failed notice.
    EXPECT_EQ(got.main, kMainDesigned);
    EXPECT_TRUE(got.checked);
    EXPECT_EQ(got.checker, kCheckerDesigned);
    EXPECT_EQ(got.notices, (std::vector<AnsiString>{kReadFailed, kReadFailed}));
}

TEST(SettingsLoad, AFailureWhileApplyingKeepsWhatWasApplied)
{
    struct Case
    {
        const char *name;
        bool mainWindow;
        std::string failOn;
        Bounds expected;
        bool checked;
    };
    // kFullFile gives the main window 400, 500, 10, 20. A failure at Top keeps height 400 and
    // width 500 already set, while top and left stay at the designed 623 and 386. A failure at
    // Height changes nothing.
    const std::vector<Case> cases = {
        {"main at height", true, "Height", kMainDesigned, false},
        {"main at top", true, "Top", {400, 500, 623, 386}, false},
        {"main at the box", true, "CheckBox1", {400, 500, 10, 20}, false},
        {"checker at width", false, "Width", {100, 417, 543, 460}, false},
        {"checker at left", false, "Left", {100, 200, 30, 460}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.Write(kSettingsFileName, kFullFile);
        FakeWindow window(c.mainWindow ? kMainDesigned : kCheckerDesigned);
        window.failOn = c.failOn;
        RecordingNotifier notifier;
        if (c.mainWindow)
            LoadSettings(dir.Dir(), window, notifier);
        else
            LoadCheckerSettings(dir.Dir(), window, notifier);
        EXPECT_EQ(window.b, c.expected);
        EXPECT_EQ(window.checked, c.checked);
        // A failure while applying raises the read-failed notice once.
        EXPECT_EQ(notifier.notices, std::vector<AnsiString>{kReadFailed});
    }
}

struct SaveFixture
{
    // The main window at its default bounds with the box ticked, and the checker at its centred
    // defaults.
    FakeWindow main{{300, 656, 234, 184}, true};
    FakeWindow checker{{260, 417, 254, 304}};
};

TEST(SettingsSave, AFreshFileHoldsTheNineKeysInOrder)
{
    TempDir dir;
    SaveFixture w;
    ASSERT_TRUE(SaveSettings(dir.Dir(), w.main, w.checker));
    // A fresh file uses CR LF ends and a blank line between the two sections.
    EXPECT_EQ(dir.Read(kSettingsFileName),
              "[zubrik]\r\nHeight=300\r\nWidth=656\r\nTop=234\r\nLeft=184\r\nStayOnTop=1\r\n"
              "\r\n[pikera]\r\nHeight=260\r\nWidth=417\r\nTop=254\r\nLeft=304\r\n");
}

TEST(SettingsSave, WritesIntegersInPlainDecimal)
{
    const std::vector<ValueCase> cases = {
        {"zero", "0", 0},
        {"negative", "-2000", -2000},
        {"lowest", "-2147483648", INT_MIN},
        {"highest", "2147483647", INT_MAX},
    };
    for (const ValueCase &c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        SaveFixture w;
        w.main.b.left = c.expected;
        w.checker.b.top = c.expected;
        // Unticked, so StayOnTop must be written as 0.
        w.main.checked = false;
        ASSERT_TRUE(SaveSettings(dir.Dir(), w.main, w.checker));
        // Values are read back through PrivateProfile, so the test checks the text written rather
        // than what the load accepts.
        const PrivateProfile ini(dir.Read(kSettingsFileName));
        EXPECT_EQ(ini.Value("zubrik", "Left"), c.text);
        EXPECT_EQ(ini.Value("pikera", "Top"), c.text);
        EXPECT_EQ(ini.Value("zubrik", "StayOnTop"), "0");
    }
}

// Saves the windows of `w` into `dir` and loads them back, the box unticked by the save.
void ExpectSavedLoadsBack(const TempDir &dir, SaveFixture &w)
{
    // Unticked before saving while the load starts from a ticked box, so a false result can only
    // come from the file.
    w.main.checked = false;
    ASSERT_TRUE(SaveSettings(dir.Dir(), w.main, w.checker));
    const Loaded got = LoadBoth(dir, true);
    EXPECT_EQ(got.main, w.main.b);
    EXPECT_FALSE(got.checked);
    EXPECT_EQ(got.checker, w.checker.b);
}

TEST(SettingsSave, WhatIsSavedLoadsBack)
{
    TempDir dir;
    SaveFixture w;
    w.main.b = {401, 602, -30, -2000};
    // The extremes of int must survive both the decimal save and the parse.
    w.checker.b = {111, 222, INT_MIN, INT_MAX};
    ExpectSavedLoadsBack(dir, w);
}

struct RoundTripCase
{
    const char *name;
    std::string before;
    std::string after;
};

TEST(SettingsSave, ChangesOnlyTheNineValues)
{
    // Rows show the editing rules: an existing key keeps its spelling, spacing and indent, only
    // its value changes and its quotes go. Missing keys follow the section's last key, before any
    // blank or comment line. Missing sections go at the end after a blank line, in the file's own
    // line ends. Other sections and comments stay as they were.
    const std::vector<RoundTripCase> cases = {
        {"CR LF with comments and other sections",
         "; kept\r\n\r\n[ZUBRIK]\r\nheight = 1\r\nOther=x\r\n\r\n[more]\r\nTop=9\r\n"
         "[pikera]\r\n  Left=\"5\"\r\n; tail\r\n",
         "; kept\r\n\r\n[ZUBRIK]\r\nheight = 300\r\nOther=x\r\nWidth=656\r\nTop=234\r\n"
         "Left=184\r\nStayOnTop=1\r\n\r\n[more]\r\nTop=9\r\n"
         "[pikera]\r\n  Left=304\r\nHeight=260\r\nWidth=417\r\nTop=254\r\n; tail\r\n"},
        {"LF with every key present",
         "[zubrik]\nHeight=1\nWidth=2\nTop=3\nLeft=4\nStayOnTop=0\n\n[pikera]\nHeight=5\n"
         "Width=6\nTop=7\nLeft=8\n# odd line\n",
         "[zubrik]\nHeight=300\nWidth=656\nTop=234\nLeft=184\nStayOnTop=1\n\n[pikera]\n"
         "Height=260\nWidth=417\nTop=254\nLeft=304\n# odd line\n"},
        {"LF without the sections", "[other]\nk=v\n",
         "[other]\nk=v\n\n[zubrik]\nHeight=300\nWidth=656\nTop=234\nLeft=184\nStayOnTop=1\n"
         "\n[pikera]\nHeight=260\nWidth=417\nTop=254\nLeft=304\n"},
    };
    for (const RoundTripCase &c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.Write(kSettingsFileName, c.before);
        SaveFixture w;
        ASSERT_TRUE(SaveSettings(dir.Dir(), w.main, w.checker));
        EXPECT_EQ(dir.Read(kSettingsFileName), c.after);
        // A second save with the same values changes no byte.
        ASSERT_TRUE(SaveSettings(dir.Dir(), w.main, w.checker));
        EXPECT_EQ(dir.Read(kSettingsFileName), c.after);
    }
}

// A settings file ending in a bare CR: the save keeps every key and the next start reads
// them all back (the width was lost before).
TEST(SettingsSave, AFinalBareCRLosesNoKey)
{
    // One file ends with a key of the main section, the other holds neither section.
    for (const std::string before :
         {"[zubrik]\r\nHeight=400\r\nStayOnTop=0\r", "[other]\r\nx=1\r"}) {
        SCOPED_TRACE(before);
        TempDir dir;
        dir.Write(kSettingsFileName, before);
        SaveFixture w;
        w.main.b = {401, 602, 5, 6};
        ExpectSavedLoadsBack(dir, w);
        EXPECT_EQ(dir.Read(kSettingsFileName).find("\r\r"), std::string::npos);
    }
}

// Every name of a hard-linked settings file sees what the save wrote.
TEST(SettingsSave, AHardLinkedFileKeepsItsOtherName)
{
    TempDir dir;
    dir.Write(kSettingsFileName, kFullFile);
    // A save that wrote a new file and renamed it over the settings name would leave backup.ini
    // holding the old bytes.
    std::filesystem::create_hard_link(dir.File(kSettingsFileName), dir.File("backup.ini"));
    SaveFixture w;
    w.main.b = {401, 602, 5, 6};
    ASSERT_TRUE(SaveSettings(dir.Dir(), w.main, w.checker));
    EXPECT_EQ(dir.Read("backup.ini"), dir.Read(kSettingsFileName));
    EXPECT_NE(dir.Read("backup.ini").find("Height=401"), std::string::npos);
}

// Run as root too: the file's missing write bits alone stop the save at its first key.
TEST(SettingsSave, AReadOnlyFileStaysUnchanged)
{
    TempDir dir;
    dir.Write(kSettingsFileName, "[zubrik]\nHeight=1\n");
    // Read-only for everyone; the save must fail and leave the file byte for byte as it was.
    ASSERT_EQ(chmod(dir.File(kSettingsFileName).c_str(), 0444), 0);
    SaveFixture w;
    EXPECT_FALSE(SaveSettings(dir.Dir(), w.main, w.checker));
    EXPECT_EQ(dir.Read(kSettingsFileName), "[zubrik]\nHeight=1\n");
}

TEST(SettingsSave, ADirectoryThatCannotHoldTheFileFails)
{
    TempDir dir;
    dir.Write("plain", "x");
    SaveFixture w;
    // The folder path runs through a plain file.
    EXPECT_FALSE(SaveSettings(dir.File("plain") + "/", w.main, w.checker));
    EXPECT_EQ(dir.Read("plain"), "x");
}

TEST(SettingsSave, AFailurePartWayKeepsTheEarlierKeysAndAWholeFile)
{
    struct Key
    {
        const char *section;
        const char *key;
        const char *oldValue;
        const char *newValue;
    };
    const std::vector<Key> keys = {
        {"zubrik", "Height", "1", "300"},  {"zubrik", "Width", "2", "656"},
        {"zubrik", "Top", "3", "234"},     {"zubrik", "Left", "4", "184"},
        {"zubrik", "StayOnTop", "0", "1"}, {"pikera", "Height", "5", "260"},
        {"pikera", "Width", "6", "417"},   {"pikera", "Top", "7", "254"},
        {"pikera", "Left", "8", "304"},
    };
    std::string before;
    // Adds a section header the first time one of its keys appears, giving one section each with
    // the old values.
    for (const Key &k : keys) {
        if (before.find(std::string("[") + k.section) == std::string::npos)
            before += std::string("[") + k.section + "]\n";
        before += std::string(k.key) + "=" + k.oldValue + "\n";
    }
    // The save fails at the failing-th key. Keys before it must hold new values, and the failing
    // key and those after it the old ones: with failing = 3, Height and Width are saved and Top
    // onward stay.
    for (int failing = 1; failing <= static_cast<int>(keys.size()); ++failing) {
        SCOPED_TRACE("failing key " + std::to_string(failing));
        TempDir dir;
        dir.Write(kSettingsFileName, before);
        SaveFixture w;
        {
            ScopedWriteFailure fail(failing);
            EXPECT_FALSE(SaveSettings(dir.Dir(), w.main, w.checker));
        }
        const PrivateProfile ini(dir.Read(kSettingsFileName));
        for (int i = 0; i < static_cast<int>(keys.size()); ++i) {
            const Key &k = keys[static_cast<std::size_t>(i)];
            SCOPED_TRACE(std::string(k.section) + " " + k.key);
            EXPECT_EQ(ini.Value(k.section, k.key), i + 1 < failing ? k.newValue : k.oldValue);
        }
        // One entry in the folder: no temporary file remains after any failure.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Dir()),
                                std::filesystem::directory_iterator()),
                  1);
    }
}

// The AA list's own section: saved bounds, else the default size centred on the screen.
TEST(ListSettings, LoadsItsOwnSectionOrCentres)
{
    // The default 480 by 560 is centred: 384 − 240 = 144 and 512 − 280 = 232. With only a height
    // of 300 the top becomes 384 − 150 = 234. The section name matches in any case, and the main
    // window's section is never read here.
    const std::vector<std::pair<std::optional<std::string>, Bounds>> cases = {
        {std::nullopt, {480, 560, 144, 232}},
        {"[zubrik]\r\nHeight=1\r\n", {480, 560, 144, 232}},
        {"[LIST]\nheight=300\n", {300, 560, 234, 232}},
        {"[list]\nHeight=200\nWidth=300\nTop=-5\nLeft=7\n", {200, 300, -5, 7}},
    };
    for (const auto &[file, expected] : cases) {
        SCOPED_TRACE(file.value_or("no file"));
        TempDir dir;
        if (file)
            dir.Write(kSettingsFileName, *file);
        FakeWindow list({1, 1, 1, 1});
        RecordingNotifier notifier;
        LoadListSettings(dir.Dir(), list, notifier);
        EXPECT_EQ(list.b, expected);
        EXPECT_TRUE(notifier.notices.empty());
    }
}

TEST(ListSettings, SavesItsSectionAndKeepsEveryOtherLine)
{
    TempDir dir;
    const std::string before = "; kept\r\n[zubrik]\r\nHeight=300\r\n\r\n[pikera]\r\nTop=1\r\n";
    dir.Write(kSettingsFileName, before);
    FakeWindow list({410, 520, -3, 40});
    ASSERT_TRUE(SaveListSettings(dir.Dir(), list));
    const std::string after = dir.Read(kSettingsFileName);
    // A missing list section goes at the end after a blank line, in the file's CR LF ends.
    EXPECT_EQ(after, before + "\r\n[list]\r\nHeight=410\r\nWidth=520\r\nTop=-3\r\nLeft=40\r\n");
    FakeWindow back({1, 1, 1, 1});
    RecordingNotifier notifier;
    LoadListSettings(dir.Dir(), back, notifier);
    EXPECT_EQ(back.b, list.b);
    ASSERT_TRUE(SaveListSettings(dir.Dir(), list));
    EXPECT_EQ(dir.Read(kSettingsFileName), after) << "the same values change no byte";
    // Read-only with a changed value: the save fails and leaves the file as it was.
    ASSERT_EQ(chmod(dir.File(kSettingsFileName).c_str(), 0444), 0);
    list.b.height = 1;
    EXPECT_FALSE(SaveListSettings(dir.Dir(), list));
    EXPECT_EQ(dir.Read(kSettingsFileName), after);
}

} // namespace

namespace {

} // namespace

// A save that finds no room leaves the file as it was, whatever names it has; the save is
// reported, so the box tells the user.
TEST(SettingsSave, AFullDiskLeavesTheFileAsItWas)
{
    struct Row
    {
        const char *name;
        bool hardLinked;
    };
    const std::vector<Row> rows = {{"one name", false}, {"hard-linked", true}};
    // Notes pad the file, then it is cut back so that a line end and the pikera section close it
    // at exactly 4082 bytes; the last note may be cut short.
    std::string before = "[zubrik]\r\nHeight=300\r\nWidth=656\r\nTop=234\r\nLeft=184\r\n"
                         "StayOnTop=1\r\n";
    const std::string tail = "\r\n[pikera]\r\nHeight=260\r\nWidth=417\r\nTop=254\r\nLeft=304\r\n";
    while (before.size() + tail.size() < 4082)
        before += "; a note the user keeps\r\n";
    before.resize(4082 - tail.size() - 2);
    before += "\r\n" + tail;
    ASSERT_EQ(before.size(), 4082u);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        dir.Write(kSettingsFileName, before);
        if (row.hardLinked)
            std::filesystem::create_hard_link(dir.File(kSettingsFileName), dir.File("other.ini"));
        SaveFixture w;
        w.main.b = {3000, 656, 234, 184}; // one byte longer than the file's
        bool saved = true;
        {
            // Limits file size to the current size, so the save's one extra byte cannot be
            // written.
            ScopedFileSizeLimit full(before.size());
            saved = SaveSettings(dir.Dir(), w.main, w.checker);
        }
        EXPECT_FALSE(saved);
        // The file keeps its old bytes, and so does the other name when there is one.
        EXPECT_EQ(dir.Read(kSettingsFileName), before);
        if (row.hardLinked) {
            EXPECT_EQ(dir.Read("other.ini"), before);
        }
        std::size_t entries = 0;
        for ([[maybe_unused]] const auto &e : std::filesystem::directory_iterator(dir.Dir()))
            ++entries;
        EXPECT_EQ(entries, row.hardLinked ? 2u : 1u) << "no temporary file left";
    }
}

// A settings file in an encoding the program does not read is left as it is, and the save
// says it failed.
TEST(SettingsSave, AWideEncodingIsLeftAsItIs)
{
    struct Row
    {
        const char *name;
        std::string bytes;
    };
    // Each file begins with a UTF-16 or UTF-32 mark.
    const std::vector<Row> rows = {
        {"UTF-16 LE", std::string("\xFF\xFE[\0z\0]\0\r\0\n\0", 12)},
        {"UTF-16 BE", std::string("\xFE\xFF\0[\0z\0]\0\r\0\n", 12)},
        {"UTF-32 LE", std::string("\xFF\xFE\0\0[\0\0\0", 8)},
        {"UTF-32 BE", std::string("\0\0\xFE\xFF\0\0\0[", 8)},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        dir.Write(kSettingsFileName, row.bytes);
        SaveFixture w;
        // The save refuses and writes nothing.
        EXPECT_FALSE(SaveSettings(dir.Dir(), w.main, w.checker));
        EXPECT_EQ(dir.Read(kSettingsFileName), row.bytes);
    }
}
