#include "aalib/aalibrary.h"

#include <exception>
#include <vector>

#include "aalib/aascan.h"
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
    : path_(std::move(dir) + kDefinitionFileName), notifier_(notifier)
{
}

AAReading AALibrary::Read(long long index) const
{
    AAReading reading;
    try {
        // A UTF-8 library is scanned as it is and only the wanted AA converted.
        AAScan scan(index);
        TextFileInfo info;
        reading.status = ReadTextUnconverted(
            path_, [&scan](std::string_view chunk) { scan.Feed(chunk); }, info);
        if (reading.status == ReadStatus::Ok) {
            scan.Finish(info.encoding == TextEncoding::Utf8);
            reading.count = scan.Count();
            reading.text = scan.TakeText();
        }
        return reading;
    } catch (const std::exception &) {
        return {ReadStatus::Failed, 0, {}}; // a line or the AA did not fit in memory
    }
}

AALibrary::OneRead::OneRead(AALibrary &library, int index) : library_(library), index_(index)
{
    library_.action_ = this;
}

AALibrary::OneRead::~OneRead()
{
    library_.action_ = nullptr;
}

const AAReading &AALibrary::Reading(int index, AAReading &fresh)
{
    if (action_ != nullptr && (index == -1 || index == action_->index_)) {
        if (!action_->taken_) {
            action_->reading_ = Read(action_->index_);
            action_->taken_ = true;
        }
        return action_->reading_;
    }
    fresh = Read(index);
    return fresh;
}

int AALibrary::CountAA()
{
    AAReading fresh;
    const AAReading &reading = Reading(-1, fresh);
    if (reading.status == ReadStatus::Failed)
        notifier_.ShowNotice(AnsiFromUtf8(notices::kCountAAFailed));
    return reading.status == ReadStatus::Ok ? reading.count : -1;
}

bool AALibrary::LoadAA(int index, LineList &lines)
{
    try {
        AAReading fresh;
        const AAReading &reading = Reading(index, fresh);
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
        AAReading fresh;
        const AAReading &reading = Reading(index, fresh);
        // Line breaks are no '>', so the AA's bytes hold the anchors its lines hold; a failed
        // read holds none.
        return CountAnchorsInLine(reading.text);
    } catch (...) {
        notifier_.ShowNotice(AnsiFromUtf8(notices::kCountAnchorsFailed));
        return 0;
    }
}
