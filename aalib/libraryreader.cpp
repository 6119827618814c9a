#include "aalib/libraryreader.h"

#include <exception>

#include "platform/files/textfile.h"
#include "platform/text/textencoding.h"

AAReading DefinitionFileReader::Read(long long index)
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

IndexedLibraryReader::IndexedLibraryReader(AnsiString path) : path_(std::move(path)) {}

IndexedLibraryReader::~IndexedLibraryReader() = default;

void IndexedLibraryReader::Drop()
{
    held_ = false;
    watch_.reset();
    decltype(separators_)().swap(separators_);
}

AAReading IndexedLibraryReader::Read(long long index)
{
    AAReading reading;
    lastFromIndex_ = false;
    try {
        if (held_ && ReadIndexed(index, reading)) {
            lastFromIndex_ = true;
        } else {
            reading = Scan(index);
        }
    } catch (const std::exception &) {
        Drop();
        reading = {ReadStatus::Failed, 0, {}, false}; // a line or the AA did not fit in memory
    }
    // Told once: the Read after the change.
    const FileIdentity now = held_ ? identity_ : IdentityOf(path_);
    reading.changed = haveLast_ && (now != last_ || reading.status != lastStatus_);
    haveLast_ = true;
    last_ = now;
    lastStatus_ = reading.status;
    return reading;
}

// The wanted AA's bytes from the file, when the index is still the file's; false when it
// cannot be known to be (the index is then dropped).
bool IndexedLibraryReader::ReadIndexed(long long index, AAReading &reading)
{
    if (watch_->Changed()) {
        Drop();
        return false;
    }
    long long from = 0;
    long long to = 0;
    const auto separators = static_cast<long long>(separators_.size());
    if (index >= 0 && index <= separators) {
        const auto k = static_cast<std::size_t>(index);
        from = index == 0 ? 0 : separators_[k - 1].end;
        to = index < separators ? separators_[k].start : textLength_;
        if (to < from)
            to = from;
    }
    std::string bytes;
    // Opened anew and looked at for every Read, an AA of no bytes too.
    if (!ReadFileRange(path_, identity_, skip_ + from, static_cast<std::size_t>(to - from),
                       bytes) ||
        watch_->Changed()) { // a change while it was read: what came may be of either
        Drop();
        return false;
    }
    reading.status = ReadStatus::Ok;
    reading.count = count_;
    if (utf8_ && !bytes.empty()) {
        Utf8ToCp932 converter;
        converter.Feed(bytes, reading.text);
        converter.Finish(reading.text);
    } else {
        reading.text = std::move(bytes);
    }
    return true;
}

// One pass over the whole file, as DefinitionFileReader reads it, keeping where the
// separators lie when the file can be known not to have changed meanwhile.
AAReading IndexedLibraryReader::Scan(long long index)
{
    Drop();
    auto watch = std::make_unique<FileWatch>(path_); // before the first look at the file
    const FileIdentity before = IdentityOf(path_);
    AAReading reading;
    AAScan scan(index);
    scan.RecordSeparators();
    TextFileInfo info;
    reading.status = ReadTextUnconverted(
        path_, [&scan](std::string_view chunk) { scan.Feed(chunk); }, info);
    if (reading.status != ReadStatus::Ok)
        return reading;
    const bool utf8 = info.encoding == TextEncoding::Utf8;
    scan.Finish(utf8);
    reading.count = scan.Count();
    reading.text = scan.TakeText();
    const FileIdentity after = IdentityOf(path_);
    if (!watch->Valid() || watch->Changed() || !before.present || before != after ||
        static_cast<long long>(info.sizeAtOpen) != after.size || !LocalFileSystem(path_))
        return reading; // not known to be the file read: the next Read reads it whole again
    watch_ = std::move(watch);
    identity_ = after;
    utf8_ = utf8;
    skip_ = info.bom ? static_cast<long long>(kUtf8Bom.size()) : 0;
    textLength_ = scan.TextLength();
    count_ = reading.count;
    separators_ = scan.TakeSeparators();
    held_ = true;
    return reading;
}

LibraryScan ScanLibrary(const AnsiString &path, const std::function<void(std::string_view)> &chunk,
                        bool recordSeparators)
{
    LibraryScan result;
    AAScan scan;
    if (recordSeparators)
        scan.RecordSeparators();
    TextFileInfo info;
    result.status = ReadTextChunks(
        path,
        [&](std::string_view c) {
            result.bytesRead += static_cast<long long>(c.size());
            chunk(c);
            scan.Feed(c);
        },
        &info);
    if (result.status != ReadStatus::Ok)
        return result;
    scan.Finish();
    result.utf8 = info.encoding == TextEncoding::Utf8;
    result.textLength = scan.TextLength();
    result.count = scan.Count();
    result.separatorLines = scan.SeparatorLines();
    result.endsOnSeparator = scan.EndsOnSeparator();
    if (recordSeparators)
        result.separators = scan.Separators();
    return result;
}

LibraryForAppend ReadLibraryForAppend(const AnsiString &path)
{
    LibraryForAppend library;
    try {
        const LibraryScan scan =
            ScanLibrary(path, [&library](std::string_view c) { library.bytes.append(c); });
        library.status = scan.status;
        if (scan.status != ReadStatus::Ok) {
            library.bytes.clear();
            return library;
        }
        library.bytes.resize(static_cast<std::size_t>(scan.textLength)); // nothing after a NUL
        library.utf8 = scan.utf8;
        const char last = library.bytes.empty() ? '\n' : library.bytes.back();
        library.endsWithBreak = last == '\n' || last == '\r';
        library.lastIsSeparator = scan.endsOnSeparator;
        library.separators = static_cast<long>(scan.separatorLines);
        library.count = scan.count;
        return library;
    } catch (const std::exception &) {
        return {ReadStatus::Failed, {}, false, true, false, 0, 0}; // it did not fit in memory
    }
}
