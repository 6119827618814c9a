#include "aalib/libraryreader.h"

#include <exception>

#include "platform/files/textfile.h"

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
