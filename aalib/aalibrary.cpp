#include "aalib/aalibrary.h"

#include <new>
#include <vector>

#include "aalib/anchors.h"
#include "aalib/linesplitter.h"
#include "aalib/notices.h"
#include "platform/codepage.h"
#include "platform/filebytes.h"
#include "platform/textfile.h"

bool IsSeparator(std::string_view line)
{
    return line == kSeparator;
}

namespace {

// Runs onLine over every line of the file at `path`, streaming it as code page 932.
template <class OnLine> ReadStatus ForEachLine(const AnsiString &path, OnLine &&onLine)
{
    LineSplitter splitter;
    const ReadStatus status =
        ReadTextChunks(path, [&](std::string_view chunk) { splitter.Feed(chunk, onLine); });
    if (status == ReadStatus::Ok)
        splitter.Finish(onLine);
    return status;
}

} // namespace

LinesStatus ReadFileLines(const AnsiString &path, LineList &lines)
{
    try {
        std::vector<AnsiString> read;
        const ReadStatus status =
            ForEachLine(path, [&read](std::string_view line) { read.emplace_back(line); });
        if (status == ReadStatus::Missing)
            return LinesStatus::Missing;
        if (status == ReadStatus::Failed)
            return LinesStatus::Failed;
        for (const AnsiString &line : read)
            lines.Append(line);
        return LinesStatus::Ok;
    } catch (...) {
        return LinesStatus::Failed;
    }
}

AALibrary::AALibrary(AnsiString dir, Notifier &notifier)
    : path_(std::move(dir) + kDefinitionFileName), notifier_(notifier)
{
}

int AALibrary::CountAA()
{
    try {
        int count = 0;
        bool afterSeparator = false;
        const ReadStatus status = ForEachLine(path_, [&](std::string_view line) {
            if (IsSeparator(line)) {
                afterSeparator = true;
            } else if (afterSeparator) {
                ++count;
                afterSeparator = false;
            }
        });
        if (status == ReadStatus::Missing)
            return -1;
        if (status == ReadStatus::Ok)
            return count;
    } catch (...) {
    }
    notifier_.ShowNotice(AnsiFromUtf8(notices::kCountAAFailed));
    return -1;
}

bool AALibrary::LoadAA(int index, LineList &lines)
{
    try {
        // The wanted lines reach the caller only once the whole file was read, so a
        // failed read appends nothing.
        thread_local std::vector<AnsiString> wanted;
        wanted.clear();
        long long block = 0;
        const ReadStatus status = ForEachLine(path_, [&](std::string_view line) {
            if (IsSeparator(line))
                ++block;
            else if (block == index)
                wanted.emplace_back(line);
        });
        if (status == ReadStatus::Failed)
            return false;
        for (const AnsiString &line : wanted)
            lines.Append(line);
        wanted.clear();
        return true;
    } catch (...) {
        return false;
    }
}

int AALibrary::CountAnchors(int index)
{
    try {
        VectorLineList scratch;
        LoadAA(index, scratch); // a failed read counts what was appended: nothing
        return CountAnchorsInLines(scratch);
    } catch (...) {
        notifier_.ShowNotice(AnsiFromUtf8(notices::kCountAnchorsFailed));
        return 0;
    }
}
