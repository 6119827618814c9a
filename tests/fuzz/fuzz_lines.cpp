// Any bytes as a definition file, fed in chunks of any sizes: the lines and the AAs are those
// of the whole file split at once, nothing after the first NUL counts, and the separator
// scan finds the same AA count and the same lines of the wanted AA as the line walk.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "aalib/aalibrary.h"
#include "aalib/aascan.h"
#include "aalib/linesplitter.h"
#include "support/linewalk.h"

namespace {

// The splitting rule read literally, over the whole input at once.
std::vector<std::string> LiteralLines(std::string_view bytes)
{
    // Everything from the first NUL on is dropped before splitting, so a NUL ends the text even in
    // the middle of a line.
    const std::size_t nul = bytes.find('\0');
    if (nul != std::string_view::npos)
        bytes = bytes.substr(0, nul);
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' || bytes[i] == '\n') {
            // A CR directly followed by LF is one break, so "a\r\nb" gives "a" and "b", while
            // "a\r\rb" gives "a", "" and "b".
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            lines.push_back(line);
            line.clear();
        } else {
            line += bytes[i];
        }
    }
    // A last line without a break is kept only if it holds bytes, so "a\n" gives one line and an
    // empty input gives none.
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// Aborting makes the fuzzer keep the input as a crash, with the broken invariant named on stderr.
void Check(bool holds, const char *what)
{
    if (!holds) {
        std::fprintf(stderr, "broken invariant: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider input(data, size);
    // The AA whose lines are wanted; -1 equals no block number below, so nothing is wanted then.
    const long long index = input.ConsumeIntegralInRange<long long>(-1, 6);
    std::vector<std::size_t> chunkSizes(input.ConsumeIntegralInRange<std::size_t>(0, 16));
    for (std::size_t &chunk : chunkSizes)
        chunk = input.ConsumeIntegralInRange<std::size_t>(0, 64);
    const std::string bytes = input.ConsumeRemainingBytesAsString();

    const std::vector<std::string> expected = LiteralLines(bytes);
    std::vector<std::string> lines;
    std::vector<AnsiString> wanted;
    // Each line from the splitter goes to the walk as well, so walk and splitter see the same
    // lines in order.
    AAWalk walk(index, &wanted);
    const auto onLine = [&](std::string_view line) {
        lines.emplace_back(line);
        walk.Line(line);
    };
    LineSplitter splitter;
    AAScan scan(index);
    // Turned on before the first Feed, so the spans checked below can cover every separator in the
    // input.
    scan.RecordSeparators();
    std::string_view rest = bytes;
    std::size_t next = 0;
    while (!rest.empty()) {
        // Sizes run out into one last chunk; a zero size feeds an empty chunk.
        const std::size_t n = next < chunkSizes.size() ? chunkSizes[next++] : rest.size();
        // A size past what is left takes only the rest: 64 with 10 bytes left takes 10.
        const std::size_t taken = std::min(n, rest.size());
        splitter.Feed(rest.substr(0, taken), onLine);
        scan.Feed(rest.substr(0, taken));
        rest.remove_prefix(taken);
    }
    splitter.Finish(onLine);
    scan.Finish();
    Check(lines == expected, "chunked lines equal the whole file's");
    Check(splitter.Stopped() == (bytes.find('\0') != std::string::npos), "a NUL stops the text");

    // Every separator ends a block, and only one followed by a non-separator line adds to count:
    // "x", separator, separator, "y" gives block 2 and count 1, with "y" in block 2.
    int count = 0;
    bool afterSeparator = false;
    long long block = 0;
    std::vector<std::string> literalWanted;
    for (const std::string &line : expected) {
        const bool separator = line == kSeparator;
        if (separator) {
            afterSeparator = true;
            ++block;
        } else {
            if (afterSeparator)
                ++count;
            afterSeparator = false;
            if (block == index)
                literalWanted.push_back(line);
        }
    }
    Check(walk.Count() == count, "the AA count");
    Check(wanted == literalWanted, "the lines of the wanted AA");
    Check(scan.Count() == count, "the separator scan's AA count");
    Check(scan.TakeLines() == literalWanted, "the separator scan's lines of the wanted AA");
    Check(scan.Stopped() == splitter.Stopped(), "a NUL stops the separator scan");
    Check(scan.SeparatorLines() == block, "the separator scan's separator lines");
    Check(scan.EndsOnSeparator() == (!expected.empty() && expected.back() == kSeparator),
          "the separator scan knows whether the last line is a separator");
    Check(scan.Separators().size() == static_cast<std::size_t>(block),
          "every separator's place is recorded");
    long long after = 0;
    for (const AAScan::SeparatorSpan &span : scan.Separators()) {
        // A span's offsets index the raw bytes and cover the separator text with its break.
        const std::string_view there = std::string_view(bytes).substr(
            static_cast<std::size_t>(span.start), static_cast<std::size_t>(span.end - span.start));
        // Whatever follows the separator text inside the span must be empty or exactly one break.
        const std::string_view brk = there.substr(std::min(there.size(), kSeparator.size()));
        Check(span.start >= after && there.starts_with(kSeparator) &&
                  (brk.empty() || brk == "\r" || brk == "\n" || brk == "\r\n"),
              "a recorded separator is a separator line with its break");
        // A span ending on a CR whose next byte is LF would split one break in two; this is
        // checked only while span.end is below the scan's text length.
        Check(!(brk == "\r" && span.end < scan.TextLength() &&
                bytes[static_cast<std::size_t>(span.end)] == '\n'),
              "a recorded separator's CR LF is one break");
        // Each next span must start at or after this one's end, so the recorded spans are in order
        // and never overlap.
        after = span.end;
    }
    return 0;
}
