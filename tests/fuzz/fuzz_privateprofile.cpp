// Any bytes as a settings file: a read never crashes, and writing a key the program writes
// sets that key and leaves every other line's content as it was (line ends aside).
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/profile/privateprofile.h"

namespace {

constexpr std::array<std::pair<const char *, const char *>, 9> kProgramKeys = {{
    {"zubrik", "Height"},
    {"zubrik", "Width"},
    {"zubrik", "Top"},
    {"zubrik", "Left"},
    {"zubrik", "StayOnTop"},
    {"pikera", "Height"},
    {"pikera", "Width"},
    {"pikera", "Top"},
    {"pikera", "Left"},
}};

// The reader's lines: up to each LF, less one CR before it (or before the end).
std::vector<std::string_view> Lines(std::string_view bytes)
{
    std::vector<std::string_view> lines;
    while (!bytes.empty()) {
        const std::size_t nl = bytes.find('\n');
        std::string_view line = bytes.substr(0, nl);
        bytes.remove_prefix(nl == std::string_view::npos ? bytes.size() : nl + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
    }
    return lines;
}

const PrivateProfile *g_before = nullptr;
const PrivateProfile *g_after = nullptr;

void Dump(const char *name, const PrivateProfile *profile)
{
    if (profile == nullptr)
        return;
    std::fprintf(stderr, "%s:", name);
    for (const unsigned char b : profile->Bytes())
        std::fprintf(stderr, " %02X", b);
    std::fprintf(stderr, "\n");
}

void Check(bool holds, const char *what)
{
    if (!holds) {
        std::fprintf(stderr, "broken invariant: %s\n", what);
        Dump("before", g_before);
        Dump("after", g_after);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    const auto [section, key] = kProgramKeys[input.ConsumeIntegralInRange<std::size_t>(0, 8)];
    const std::string value = std::to_string(input.ConsumeIntegral<int32_t>());
    const std::string probeSection = input.ConsumeRandomLengthString(16);
    const std::string probeKey = input.ConsumeRandomLengthString(16);
    const PrivateProfile before(input.ConsumeRemainingBytesAsString());

    (void)before.Value(probeSection, probeKey);
    std::array<std::optional<AnsiString>, kProgramKeys.size()> values;
    for (std::size_t i = 0; i < kProgramKeys.size(); ++i)
        values[i] = before.Value(kProgramKeys[i].first, kProgramKeys[i].second);

    PrivateProfile after = before;
    after.SetValue(section, key, value);
    g_before = &before;
    g_after = &after;

    Check(after.Value(section, key) == value, "the key reads back what was written");
    for (std::size_t i = 0; i < kProgramKeys.size(); ++i) {
        if (kProgramKeys[i].first == section && kProgramKeys[i].second == key)
            continue;
        Check(after.Value(kProgramKeys[i].first, kProgramKeys[i].second) == values[i],
              "every other key keeps its value");
    }

    const std::vector<std::string_view> old = Lines(before.Bytes());
    const std::vector<std::string_view> now = Lines(after.Bytes());
    if (before.Value(section, key)) {
        // Replaced in place: one line at most differs, and it holds the new value.
        Check(old.size() == now.size(), "an update in place adds no line");
        int differing = 0;
        for (std::size_t i = 0; i < old.size(); ++i) {
            if (old[i] != now[i]) {
                ++differing;
                Check(now[i].find(value) != std::string_view::npos,
                      "the changed line is the key's");
            }
        }
        Check(differing <= 1, "only the key's line changes");
        return 0;
    }
    // Added: one block of lines goes in at one place, and holds only the new key, its
    // section's header and a blank line.
    Check(now.size() > old.size() && now.size() <= old.size() + 3, "at most three lines are added");
    std::size_t head = 0;
    while (head < old.size() && old[head] == now[head])
        ++head;
    const std::size_t added = now.size() - old.size();
    for (std::size_t i = head; i < old.size(); ++i)
        Check(old[i] == now[i + added], "the lines after the added ones are kept");
    const std::string keyLine = std::string(key) + "=" + value;
    const std::string header = "[" + std::string(section) + "]";
    for (std::size_t i = head; i < head + added; ++i)
        Check(now[i].empty() || now[i] == keyLine || now[i] == header, "only the key is added");
    return 0;
}
