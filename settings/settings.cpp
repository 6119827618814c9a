#include "settings/settings.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text/codepage.h"
#include "platform/files/filebytes.h"
#include "platform/notices/notices.h"
#include "platform/profile/privateprofile.h"

namespace {

constexpr const char kMainSection[] = "zubrik";
constexpr const char kCheckerSection[] = "pikera";
constexpr const char kListSection[] = "list";

constexpr int kMainHeight = 300;
constexpr int kMainWidth = 656;
constexpr int kCheckerHeight = 260;
constexpr int kCheckerWidth = 417;
constexpr int kListHeight = 480;
constexpr int kListWidth = 560;

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// An integer as the settings read it: optional leading spaces, an optional sign, then
// decimal in the signed 32-bit range or, after "0x", "0X", "$", "x" or "X", at most eight
// hexadecimal digits taken as a two's-complement pattern. Anything else gives nullopt.
std::optional<int> ParseSettingsInt(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    bool hex = false;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        hex = true;
        text.remove_prefix(2);
    } else if (!text.empty() &&
               (text.front() == '$' || text.front() == 'x' || text.front() == 'X')) {
        hex = true;
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;

    if (hex) {
        if (text.size() > 8)
            return std::nullopt;
        std::uint32_t pattern = 0;
        for (const char c : text) {
            const int d = HexDigit(c);
            if (d < 0)
                return std::nullopt;
            pattern = pattern << 4 | static_cast<std::uint32_t>(d);
        }
        // Negating the pattern modulo 2^32 keeps "-0x80000000" and "-0xFFFFFFFF" defined.
        if (negative)
            pattern = 0u - pattern;
        return static_cast<std::int32_t>(pattern);
    }

    // Accumulated as a magnitude with room for INT32_MIN's, checked digit by digit.
    constexpr std::int64_t kLimit = std::int64_t{1} << 31;
    std::int64_t magnitude = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > kLimit)
            return std::nullopt;
    }
    if (!negative && magnitude == kLimit)
        return std::nullopt;
    return static_cast<int>(negative ? -magnitude : magnitude);
}

int ReadInt(const PrivateProfile &ini, const char *section, const char *key, int fallback)
{
    const std::optional<AnsiString> text = ini.Value(section, key);
    if (!text)
        return fallback;
    return ParseSettingsInt(*text).value_or(fallback);
}

// Integer division truncates toward zero, as the centring wants.
int CentredTop(const SettingsWindow &window)
{
    return window.PrimaryScreenSize().height / 2 - window.Height() / 2;
}

int CentredLeft(const SettingsWindow &window)
{
    return window.PrimaryScreenSize().width / 2 - window.Width() / 2;
}

// No file at all: the size defaults, then centred on the size the window really took.
void ApplyFreshBounds(SettingsWindow &window, int height, int width)
{
    window.SetHeight(height);
    window.SetWidth(width);
    window.SetTop(CentredTop(window));
    window.SetLeft(CentredLeft(window));
}

// The no-file column, else the file's values through `fromFile`. False when a read broke
// off part-way; a file whose content cannot be obtained at all (NoContent) reads as an
// empty one, every key on its default, silently.
template <class FromFile>
bool ApplyBounds(const AnsiString &dir, SettingsWindow &window, int height, int width,
                 FromFile &&fromFile)
{
    const AnsiString path = dir + kSettingsFileName;
    if (!FileExists(path)) {
        ApplyFreshBounds(window, height, width);
        return true;
    }
    PrivateProfile ini;
    if (LoadPrivateProfile(path, ini) == ProfileLoadStatus::Failed)
        return false;
    fromFile(ini);
    return true;
}

// ApplyBounds guarded as one sequence: a failed read and a window refusing a value are
// one failure, reported once, with what was applied until then left in place.
template <class FromFile>
void LoadBounds(const AnsiString &dir, SettingsWindow &window, int height, int width,
                Notifier &notifier, FromFile &&fromFile)
{
    const bool applied = [&] {
        try {
            return ApplyBounds(dir, window, height, width, fromFile);
        } catch (...) {
            return false; // a window refused a value, or memory ran out
        }
    }();
    if (!applied)
        notifier.ShowNotice(AnsiFromUtf8(notices::kSettingsReadFailed));
}

} // namespace

// With no file CheckBox1 keeps its designed state; a file without the key checks it.
void LoadSettings(const AnsiString &dir, MainSettingsWindow &window, Notifier &notifier)
{
    LoadBounds(dir, window, kMainHeight, kMainWidth, notifier,
               [&window](const PrivateProfile &ini) {
                   window.SetHeight(ReadInt(ini, kMainSection, "Height", kMainHeight));
                   window.SetWidth(ReadInt(ini, kMainSection, "Width", kMainWidth));
                   window.SetTop(ReadInt(ini, kMainSection, "Top", CentredTop(window)));
                   window.SetLeft(ReadInt(ini, kMainSection, "Left", CentredLeft(window)));
                   window.SetStayOnTopChecked(ReadInt(ini, kMainSection, "StayOnTop", 1) != 0);
               });
}

// Unlike the main window, a file without position keys puts it at the screen's corner.
void LoadCheckerSettings(const AnsiString &dir, SettingsWindow &window, Notifier &notifier)
{
    LoadBounds(dir, window, kCheckerHeight, kCheckerWidth, notifier,
               [&window](const PrivateProfile &ini) {
                   window.SetHeight(ReadInt(ini, kCheckerSection, "Height", kCheckerHeight));
                   window.SetWidth(ReadInt(ini, kCheckerSection, "Width", kCheckerWidth));
                   window.SetTop(ReadInt(ini, kCheckerSection, "Top", 0));
                   window.SetLeft(ReadInt(ini, kCheckerSection, "Left", 0));
               });
}

// Missing keys take the size defaults and, for the place, the centre of the screen.
void LoadListSettings(const AnsiString &dir, SettingsWindow &window, Notifier &notifier)
{
    LoadBounds(dir, window, kListHeight, kListWidth, notifier,
               [&window](const PrivateProfile &ini) {
                   window.SetHeight(ReadInt(ini, kListSection, "Height", kListHeight));
                   window.SetWidth(ReadInt(ini, kListSection, "Width", kListWidth));
                   window.SetTop(ReadInt(ini, kListSection, "Top", CentredTop(window)));
                   window.SetLeft(ReadInt(ini, kListSection, "Left", CentredLeft(window)));
               });
}

namespace {

struct Entry
{
    const char *section;
    const char *key;
    int value;
};

// Each entry is its own update of the file; the first that fails ends the sequence.
template <std::size_t N> bool WriteEntries(const AnsiString &dir, const Entry (&entries)[N])
{
    try {
        const AnsiString path = dir + kSettingsFileName;
        for (const Entry &e : entries) {
            if (!WritePrivateProfileString(path, e.section, e.key, std::to_string(e.value)))
                return false;
        }
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

bool SaveListSettings(const AnsiString &dir, const SettingsWindow &list)
{
    try {
        const Entry entries[] = {
            {kListSection, "Height", list.Height()},
            {kListSection, "Width", list.Width()},
            {kListSection, "Top", list.Top()},
            {kListSection, "Left", list.Left()},
        };
        return WriteEntries(dir, entries);
    } catch (...) {
        return false;
    }
}

bool LoadListGrid(const AnsiString &dir)
{
    try {
        PrivateProfile ini;
        if (LoadPrivateProfile(dir + kSettingsFileName, ini) != ProfileLoadStatus::Ok)
            return false;
        return ReadInt(ini, kListSection, "Grid", 0) != 0;
    } catch (...) {
        return false;
    }
}

bool SaveListGrid(const AnsiString &dir, bool grid)
{
    const Entry entries[] = {{kListSection, "Grid", grid ? 1 : 0}};
    return WriteEntries(dir, entries);
}

bool SaveSettings(const AnsiString &dir, const MainSettingsWindow &main,
                  const SettingsWindow &checker)
{
    try {
        const Entry entries[] = {
            {kMainSection, "Height", main.Height()},
            {kMainSection, "Width", main.Width()},
            {kMainSection, "Top", main.Top()},
            {kMainSection, "Left", main.Left()},
            {kMainSection, "StayOnTop", main.StayOnTopChecked() ? 1 : 0},
            {kCheckerSection, "Height", checker.Height()},
            {kCheckerSection, "Width", checker.Width()},
            {kCheckerSection, "Top", checker.Top()},
            {kCheckerSection, "Left", checker.Left()},
        };
        return WriteEntries(dir, entries);
    } catch (...) {
        return false;
    }
}
