#include "aalib/aalibrary.h"

#include <exception>
#include <vector>

#include "aalib/anchorrule.h"
#include "aalib/linesplitter.h"
#include "platform/text/codepage.h"
#include "platform/notices/notices.h"
#include "platform/files/textfile.h"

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
    : AALibrary(dir + kDefinitionFileName,
                std::make_unique<IndexedLibraryReader>(dir + kDefinitionFileName), notifier)
{
}

AALibrary::AALibrary(AnsiString path, std::unique_ptr<LibraryReader> reader, Notifier &notifier)
    : path_(std::move(path)), reader_(std::move(reader)), notifier_(notifier)
{
}

AAReading AALibrary::Read(long long index) const
{
    return reader_->Read(index);
}

int AALibrary::CountAA()
{
    return CountAA(Read(-1));
}

int AALibrary::CountAA(const AAReading &reading)
{
    if (reading.status == ReadStatus::Failed)
        notifier_.ShowNotice(AnsiFromUtf8(notices::kCountAAFailed));
    return reading.status == ReadStatus::Ok ? reading.count : -1;
}

bool AALibrary::LoadAA(int index, LineList &lines)
{
    try {
        return LoadAA(Read(index), lines);
    } catch (...) {
        return false;
    }
}

bool AALibrary::LoadAA(const AAReading &reading, LineList &lines)
{
    try {
        if (reading.status == ReadStatus::Failed)
            return false; // nothing was appended
        lines.AppendAll(SplitLines(reading.text));
        return true;
    } catch (...) {
        return false;
    }
}

int AALibrary::CountAnchors(int index)
{
    try {
        return CountAnchors(Read(index));
    } catch (...) {
        notifier_.ShowNotice(AnsiFromUtf8(notices::kCountAnchorsFailed));
        return 0;
    }
}

int AALibrary::CountAnchors(const AAReading &reading)
{
    try {
        // Line breaks are no '>', so the AA's bytes hold the anchors its lines hold; a failed
        // read holds none.
        return CountAnchorsInLine(reading.text);
    } catch (...) {
        notifier_.ShowNotice(AnsiFromUtf8(notices::kCountAnchorsFailed));
        return 0;
    }
}
