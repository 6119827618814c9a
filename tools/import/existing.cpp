/*
 * Reads an existing library whole into `e.bytes`, then splits it into lines to count separator
 * lines and the non-separator lines just after one, and to learn how the text ends.
 */
#include "import/existing.h"

#include <string_view>

#include "aalib/aalibrary.h"
#include "aalib/linesplitter.h"
#include "platform/textfile.h"

ReadStatus ReadExisting(const std::string &path, Existing &e)
{
    TextFileInfo info;
    const ReadStatus status = ReadTextChunks(
        path, [&e](std::string_view c) { e.bytes.append(c); }, &info);
    if (status != ReadStatus::Ok)
        return status;
    e.utf8 = info.encoding == TextEncoding::Utf8;
    LineSplitter splitter;
    bool afterSeparator = false;
    bool any = false;
    // Lines "a", separator, "b", separator give separators 2, count 1 and lastIsSeparator true; a
    // run before any separator is not counted.
    const auto onLine = [&](std::string_view line) {
        any = true;
        e.lastIsSeparator = IsSeparator(line);
        if (e.lastIsSeparator) {
            ++e.separators;
            afterSeparator = true;
        } else if (afterSeparator) {
            ++e.count;
            afterSeparator = false;
        }
    };
    splitter.Feed(e.bytes, onLine);
    splitter.Finish(onLine);
    if (splitter.Stopped())
        e.bytes.resize(e.bytes.find('\0')); // what lies after a NUL the program never reads
    e.endsWithBreak = !any || e.bytes.empty() || e.bytes.back() == '\n' || e.bytes.back() == '\r';
    return status;
}
