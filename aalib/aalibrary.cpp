#include "aalib/aalibrary.h"

#include <exception>
#include <vector>

#include "aalib/anchorrule.h"
#include "aalib/linesplitter.h"
#include "platform/codepage.h"
#include "platform/notices.h"
#include "platform/textfile.h"

bool IsSeparator(std::string_view line)
{
    return line == kSeparator;
}

namespace {

// Runs onLine over every line of the file at `path`, streamed as code page 932. A line or a result
// that does not fit in memory makes the read Failed.
template <class OnLine> ReadStatus ForEachLine(const AnsiString &path, OnLine &&onLine)
{
    try {
        LineSplitter splitter;
        const ReadStatus status =
            ReadTextChunks(path, [&](std::string_view chunk) { splitter.Feed(chunk, onLine); });
        if (status == ReadStatus::Ok)
            splitter.Finish(onLine);
        return status;
    } catch (const std::exception &) {
        return ReadStatus::Failed;
    }
}

} // namespace

ReadStatus ReadFileLines(const AnsiString &path, LineList &lines)
{
    std::vector<AnsiString> read;
    const ReadStatus status =
        ForEachLine(path, [&read](std::string_view line) { read.emplace_back(line); });
    if (status != ReadStatus::Ok)
        return status;
    try {
        for (const AnsiString &line : read)
            lines.Append(line);
        return ReadStatus::Ok;
    } catch (...) {
        return ReadStatus::Failed; // the list could not take a line
    }
}

AALibrary::AALibrary(AnsiString dir, Notifier &notifier)
    : path_(std::move(dir) + kDefinitionFileName), notifier_(notifier)
{
}

int AALibrary::CountAA()
{
    AAWalk walk;
    const ReadStatus status =
        ForEachLine(path_, [&walk](std::string_view line) { walk.Line(line); });
    if (status == ReadStatus::Failed)
        notifier_.ShowNotice(AnsiFromUtf8(notices::kCountAAFailed));
    return status == ReadStatus::Ok ? walk.Count() : -1;
}

bool AALibrary::LoadAA(int index, LineList &lines)
{
    try {
        // The wanted lines reach the caller only once the whole file was read, so a
        // failed read appends nothing.
        thread_local std::vector<AnsiString> wanted;
        wanted.clear();
        AAWalk walk(index, &wanted);
        const ReadStatus status =
            ForEachLine(path_, [&walk](std::string_view line) { walk.Line(line); });
        if (status == ReadStatus::Failed)
            return false;
        lines.AppendAll(wanted);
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
