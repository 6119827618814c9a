/*
 * Builds the "【path】" heading lines: HeadingPart turns each on-disk name into one code page 932
 * part, and Heading joins the parts with "/" inside the brackets. HeadingWriter::Before keeps the
 * folder parts already headed for the current input, so only the folders new since the previous
 * file get a line, then the file itself.
 */
#include "import/headings.h"

#include "import/printable.h"
#include "platform/text/codepage.h"
#include "platform/text/textencoding.h"

namespace {

// "【", "】" and "］" in code page 932.
constexpr std::string_view kOpen = "\x81\x79";
constexpr std::string_view kClose = "\x81\x7a";
constexpr std::string_view kCloseStandIn = "\x81\x6e";

// One heading line from its parts.
AnsiString Heading(const std::vector<AnsiString> &parts, const AnsiString *last)
{
    // Parts {"a","b"} with last "c" give 【a/b/c】; with no last, the trailing "/" is dropped,
    // giving 【a/b】.
    AnsiString line(kOpen);
    for (const AnsiString &part : parts) {
        line += part;
        line += '/';
    }
    if (last != nullptr)
        line += *last;
    else if (!parts.empty())
        line.pop_back();
    line += kClose;
    return line;
}

} // namespace

AnsiString HeadingPart(std::string_view name, std::size_t &references)
{
    const std::string escaped = Printable(name);
    ConversionCounts counts;
    AnsiString converted = Cp932FromUtf8(escaped, &counts);
    // A name that is not valid UTF-8 keeps its escaped bytes unconverted, and its references are
    // not counted.
    if (counts.invalid != 0)
        converted = escaped;
    else
        references += counts.references;
    AnsiString part;
    part.reserve(converted.size());
    for (std::size_t i = 0; i < converted.size();) {
        // Stepping by whole two-byte characters keeps a trail byte from being matched as the start
        // of the closing bracket; a lead byte at the very end stands alone.
        const bool pair =
            IsLeadByte(static_cast<unsigned char>(converted[i])) && i + 1 < converted.size();
        const std::string_view ch(converted.data() + i, pair ? 2 : 1);
        part += ch == kClose ? kCloseStandIn : ch;
        i += ch.size();
    }
    return part;
}

std::string_view WithoutExtension(std::string_view name)
{
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
}

std::vector<AnsiString> HeadingWriter::Before(std::size_t input, std::string_view path,
                                              std::size_t below)
{
    // A new input starts with nothing headed, so a folder of the same name under another input is
    // headed again.
    if (!started_ || input != input_) {
        folders_.clear();
        written_.clear();
    }
    started_ = true;
    input_ = input;
    // The parts below the input; a name never holds "/", so each one is a folder but the
    // last, which is the file.
    std::vector<std::string_view> parts;
    std::string_view rest = below <= path.size() ? path.substr(below) : std::string_view();
    for (;;) {
        const std::size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        if (!part.empty())
            parts.push_back(part);
        if (slash == std::string_view::npos)
            break;
        rest.remove_prefix(slash + 1);
    }
    const std::string_view file = parts.empty() ? std::string_view() : parts.back();
    if (!parts.empty())
        parts.pop_back();
    // Folders shared with the previous file's path stay headed: previous folders a/b, now
    // a/c/f.txt, gives same 1, then 【a/c】 and 【a/c/f】.
    std::size_t same = 0;
    while (same < folders_.size() && same < parts.size() && folders_[same] == parts[same])
        ++same;
    folders_.resize(same);
    written_.resize(same);
    std::vector<AnsiString> headings;
    for (std::size_t i = same; i < parts.size(); ++i) {
        folders_.emplace_back(parts[i]);
        written_.push_back(HeadingPart(parts[i], references_));
        headings.push_back(Heading(written_, nullptr));
    }
    const AnsiString name = HeadingPart(WithoutExtension(file), references_);
    headings.push_back(Heading(written_, &name));
    return headings;
}
