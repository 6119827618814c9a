/*
 * Reads and writes the favourites file, a header line followed by one tab-separated line per
 * entry. ParseFavorites splits the bytes at LF and drops a trailing CR. It checks the header only
 * on the first line, then parses every other line into the favourite or recent list, merging lines
 * that share a hash. Lines that are not entries are kept word for word. FormatFavorites writes the
 * header, then the favourites, the recent entries and the kept lines, each ended by CR LF, so a
 * kept line moves behind the entries when the file is saved again.
 */
#include "favorites/favoritesfile.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <optional>

#include "platform/text/textencoding.h"

namespace {

// A first line with this prefix is a header; if it is not exactly kFavoritesHeader, the file is
// another version.
constexpr std::string_view kHeaderName = "Zubrik.favorites\t";

// Digits alone, no sign or blank, at most `maxDigits` of them, in `base`.
template <class T> std::optional<T> Digits(std::string_view text, std::size_t maxDigits, int base)
{
    // from_chars takes a leading minus for signed types, so signs are refused before it runs.
    if (text.empty() || text.size() > maxDigits || text.front() == '-' || text.front() == '+')
        return std::nullopt;
    T value = 0;
    const char *const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, base);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

std::optional<long long> ParseCount(std::string_view text)
{
    // At most 18 decimal digits stay below 10^18, so a long long never overflows here.
    return Digits<long long>(text, 18, 10);
}

std::optional<AAHash> ParseHash(std::string_view text)
{
    // Exactly 16 hex digits, as AppendHex writes them; from_chars also accepts upper-case digits.
    if (text.size() != 16)
        return std::nullopt;
    return Digits<AAHash>(text, 16, 16);
}

// "-" for none, else an AA number an int holds.
std::optional<int> ParseHint(std::string_view text)
{
    if (text == "-")
        return -1;
    // Ten digits can reach 9,999,999,999, past INT_MAX, so the value is read wide and checked.
    const std::optional<long long> value = Digits<long long>(text, 10, 10);
    if (!value || *value > INT_MAX)
        return std::nullopt;
    return static_cast<int>(*value);
}

std::optional<AnsiString> Unescape(std::string_view text)
{
    AnsiString out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // A backslash as the last byte escapes nothing, so the field is refused.
        if (++i == text.size())
            return std::nullopt;
        switch (text[i]) {
        case '\\':
            out += '\\';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case 'n':
            out += '\n';
            break;
        default:
            // Any escape other than the four that AppendEscaped writes makes the line no entry.
            return std::nullopt;
        }
    }
    return out;
}

void AppendEscaped(AnsiString &out, std::string_view text)
{
    for (const char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        default:
            out += c;
        }
    }
}

// The five fields of an entry line; nullopt when it is not one.
std::optional<FavoriteEntry> ParseEntry(std::string_view line)
{
    std::string_view fields[5];
    // The first four fields each end at a tab; whatever follows the fourth tab is the fifth field.
    for (int i = 0; i < 4; ++i) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos)
            return std::nullopt;
        fields[i] = line.substr(0, tab);
        line.remove_prefix(tab + 1);
    }
    // TAB and CR stand in a first line only escaped (an LF would have ended the line).
    if (line.find_first_of("\t\r") != std::string_view::npos)
        return std::nullopt;
    fields[4] = line;

    FavoriteEntry entry;
    if (fields[0] == "F")
        entry.kind = FavoriteKind::Favorite;
    else if (fields[0] == "R")
        entry.kind = FavoriteKind::Recent;
    else
        return std::nullopt;
    const std::optional<long long> count = ParseCount(fields[1]);
    const std::optional<AAHash> hash = ParseHash(fields[2]);
    const std::optional<int> hint = ParseHint(fields[3]);
    std::optional<AnsiString> first = Unescape(fields[4]);
    // One bad field makes the whole line a kept line, not an entry.
    if (!count || !hash || !hint || !first)
        return std::nullopt;
    entry.count = *count;
    entry.hash = *hash;
    entry.hint = *hint;
    entry.firstLine = std::move(*first);
    return entry;
}

// Adds `entry` to its list, or its count to the entry there for the same AA.
void Add(std::vector<FavoriteEntry> &list, FavoriteEntry entry)
{
    for (FavoriteEntry &e : list) {
        if (e.hash == entry.hash) {
            // The entry met first keeps its hint and first line; only the counts are summed,
            // capped at kMaxCount.
            e.count = std::min(kMaxCount, e.count + entry.count);
            return;
        }
    }
    list.push_back(std::move(entry));
}

void AppendDecimal(AnsiString &out, long long value)
{
    out += std::to_string(value);
}

void AppendHex(AnsiString &out, AAHash value)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    // Sixteen nibbles, highest first, so 0x1F is written as "000000000000001f".
    for (int shift = 60; shift >= 0; shift -= 4)
        out += kDigits[(value >> shift) & 0xF];
}

void AppendEntry(AnsiString &out, const FavoriteEntry &e)
{
    out += e.kind == FavoriteKind::Favorite ? "F\t" : "R\t";
    // The count is clamped into 0 to kMaxCount, the range that ParseCount and Add can give back.
    AppendDecimal(out, std::min(std::max(e.count, 0LL), kMaxCount));
    out += '\t';
    AppendHex(out, e.hash);
    out += '\t';
    if (e.hint < 0)
        out += '-';
    else
        AppendDecimal(out, e.hint);
    out += '\t';
    AppendEscaped(out, e.firstLine);
    out += "\r\n";
}

} // namespace

FavoritesParse ParseFavorites(std::string_view bytes, FavoritesFile &out)
{
    out = FavoritesFile();
    // A file in a wide encoding is refused whole, leaving `out` empty.
    if (UnreadEncodingOf(bytes) != nullptr)
        return FavoritesParse::WideText;
    bool first = true;
    while (!bytes.empty()) {
        const std::size_t lf = bytes.find('\n');
        std::string_view line = bytes.substr(0, lf);
        // A last line without an LF is still read, and the loop then ends.
        bytes.remove_prefix(lf == std::string_view::npos ? bytes.size() : lf + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (first) {
            first = false;
            if (line.starts_with(kHeaderName)) {
                if (line != kFavoritesHeader) {
                    out = FavoritesFile();
                    return FavoritesParse::OtherVersion;
                }
                continue;
            }
        }
        // Blank lines are dropped, not kept, so saving removes them.
        if (line.empty())
            continue;
        if (std::optional<FavoriteEntry> entry = ParseEntry(line)) {
            Add(entry->kind == FavoriteKind::Favorite ? out.favorites : out.recent,
                std::move(*entry));
        } else {
            out.kept.emplace_back(line);
        }
    }
    // Only the first kRecentLimit recent entries, in file order, survive.
    if (out.recent.size() > kRecentLimit)
        out.recent.resize(kRecentLimit);
    return FavoritesParse::Ok;
}

AnsiString FormatFavorites(const FavoritesFile &file)
{
    AnsiString out = kFavoritesHeader;
    out += "\r\n";
    for (const FavoriteEntry &e : file.favorites)
        AppendEntry(out, e);
    for (const FavoriteEntry &e : file.recent)
        AppendEntry(out, e);
    for (const AnsiString &line : file.kept)
        out.append(line).append("\r\n");
    return out;
}
