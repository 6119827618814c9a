// Any bytes as a text file: the encoding decision, the UTF-8 conversion fed in chunks of any
// sizes, and the file reader that puts both together, each against the rules read literally
// over the whole input at once.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/textencoding.h"
#include "platform/files/textfile.h"
#include "fuzzinput.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// UTF-8 decoded literally, one sequence at a time: each maximal start of a sequence that
// cannot go on is one U+FFFD, and a sequence cut off by the end of the input is one too.
struct Decoded
{
    std::vector<char32_t> chars;
    std::size_t invalid = 0;
    bool cutOffAtEnd = false; // the input ended inside a sequence valid so far
    bool sawLong = false;     // a complete three- or four-byte sequence
};

Decoded DecodeLiterally(std::string_view bytes)
{
    Decoded d;
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    while (i < n) {
        const unsigned b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            d.chars.push_back(b);
            ++i;
            continue;
        }
        int length = 0;
        unsigned lower = 0x80, upper = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            if (b == 0xE0)
                lower = 0xA0;
            if (b == 0xED)
                upper = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            if (b == 0xF0)
                lower = 0x90;
            if (b == 0xF4)
                upper = 0x8F;
        }
        if (length == 0) {
            d.chars.push_back(kReplacement);
            ++d.invalid;
            ++i;
            continue;
        }
        char32_t cp = b & (0xFFu >> (length + 1));
        std::size_t j = i + 1;
        bool complete = true;
        for (int k = 1; k < length; ++k, ++j) {
            if (j >= n) {
                d.cutOffAtEnd = true;
                complete = false;
                break;
            }
            const unsigned c = static_cast<unsigned char>(bytes[j]);
            const unsigned lo = k == 1 ? lower : 0x80;
            const unsigned hi = k == 1 ? upper : 0xBF;
            if (c < lo || c > hi) {
                complete = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!complete) {
            d.chars.push_back(kReplacement);
            ++d.invalid;
            i = j; // the byte that did not fit starts afresh
            continue;
        }
        d.chars.push_back(cp);
        d.sawLong = d.sawLong || length >= 3;
        i = j;
    }
    return d;
}

struct Converted
{
    std::string bytes;
    std::size_t references = 0;
    std::size_t invalid = 0;
};

// The whole input converted: each character in its code page 932 form, or as "&#x...;".
Converted ConvertLiterally(std::string_view utf8)
{
    const Decoded d = DecodeLiterally(utf8);
    Converted c;
    c.invalid = d.invalid;
    for (const char32_t cp : d.chars) {
        const std::string_view form = Cp932OfCodePoint(cp);
        if (!form.empty()) {
            c.bytes.append(form);
            continue;
        }
        char ref[16];
        const int len = std::snprintf(ref, sizeof ref, "&#x%X;", static_cast<unsigned>(cp));
        c.bytes.append(ref, static_cast<std::size_t>(len));
        ++c.references;
    }
    return c;
}

// The decision read literally: a byte-order mark, or the first 64 KiB up to the first NUL
// valid UTF-8 (a sequence cut off where that window ends is no fault) with at least one
// three- or four-byte sequence.
bool IsUtf8Literally(std::string_view head)
{
    if (head.substr(0, 3) == "\xEF\xBB\xBF")
        return true;
    std::string_view window = head.substr(0, 64 * 1024);
    window = window.substr(0, window.find('\0'));
    const Decoded d = DecodeLiterally(window);
    return d.invalid == (d.cutOffAtEnd ? 1u : 0u) && d.sawLong;
}

std::string BeforeNul(std::string_view s)
{
    return std::string(s.substr(0, s.find('\0')));
}

// The one file the reader reads, rewritten for every input and removed when the run ends.
struct FuzzFile
{
    std::string path = "/tmp/zubrik-fuzz-encoding-" + std::to_string(getpid()) + ".txt";
    ~FuzzFile() { std::remove(path.c_str()); }
};

const std::string &FuzzFilePath()
{
    static const FuzzFile file;
    return file.path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    // One input in 32 is moved to just before the end of the decision's window, so
    // that a sequence can be cut off there.
    const bool nearWindowEnd = input.ConsumeIntegralInRange<int>(0, 31) == 0;
    const std::size_t shift = input.ConsumeIntegralInRange<std::size_t>(0, 8);
    const std::vector<std::size_t> chunkSizes = ConsumeChunkSizes(input);
    std::string bytes = input.ConsumeRemainingBytesAsString();
    if (nearWindowEnd)
        bytes.insert(0, kEncodingWindow - shift, 'a');

    // The decision.
    const bool utf8 = IsUtf8Literally(bytes);
    Check((DecideEncoding(bytes) == TextEncoding::Utf8) == utf8, "the decision is the rule's");

    // The conversion in chunks equals the whole input converted at once.
    const Converted whole = ConvertLiterally(bytes);
    {
        Utf8ToCp932 converter;
        std::string out;
        FeedInChunks(bytes, chunkSizes,
                     [&](std::string_view chunk) { converter.Feed(chunk, out); });
        converter.Finish(out);
        Check(out == whole.bytes, "chunked conversion equals the whole input's");
        Check(converter.Counts().references == whole.references, "references counted");
        Check(converter.Counts().invalid == whole.invalid, "invalid sequences counted");
        Check(Cp932FromUtf8(bytes) == whole.bytes, "one-call conversion equals the rule's");
    }

    // The reader: a decided UTF-8 file converted without its mark, any other byte for byte;
    // the text ends at its first NUL either way.
    const std::string &path = FuzzFilePath();
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::string read;
    TextFileInfo info;
    const ReadStatus status = ReadTextChunks(
        path, [&read](std::string_view chunk) { read.append(chunk); }, &info);
    Check(status == ReadStatus::Ok, "a regular file is read");
    const bool bom = std::string_view(bytes).starts_with("\xEF\xBB\xBF");
    std::string expected;
    if (utf8) {
        const std::string_view body = std::string_view(bytes).substr(bom ? 3 : 0);
        expected = ConvertLiterally(body.substr(0, body.find('\0'))).bytes;
    } else {
        expected = BeforeNul(bytes);
    }
    Check(info.encoding == (utf8 ? TextEncoding::Utf8 : TextEncoding::Cp932), "reader's decision");
    Check(info.bom == (utf8 && bom), "the mark is reported");
    Check(BeforeNul(read) == expected, "the text read is the rule's, up to its first NUL");
    return 0;
}
