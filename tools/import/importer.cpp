#include "tools/import/importer.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "aalib/aalibrary.h"
#include "aalib/linesplitter.h"
#include "platform/textfile.h"

namespace {

constexpr std::string_view kSplit = "[SPLIT]";
constexpr std::string_view kAstHeader = "[AA][";
constexpr std::string_view kFullWidthSpace = "\x81\x40";
constexpr std::string_view kCrLf = "\r\n";

std::string LowerExtension(std::string_view path)
{
    const std::size_t slash = path.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot == std::string_view::npos || dot == 0)
        return {};
    std::string ext(name.substr(dot + 1));
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

} // namespace

InputFormat FormatOf(std::string_view path)
{
    const std::string ext = LowerExtension(path);
    if (ext == "mlt")
        return InputFormat::Mlt;
    if (ext == "ast")
        return InputFormat::Ast;
    return InputFormat::Txt;
}

bool IsCollectionFile(std::string_view path)
{
    const std::string ext = LowerExtension(path);
    return ext == "mlt" || ext == "ast" || ext == "txt";
}

bool IsBlankLine(std::string_view line)
{
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t')
            ++i;
        else if (line.substr(i, 2) == kFullWidthSpace)
            i += 2;
        else
            return false;
    }
    return true;
}

Importer::Importer(Sink sink, Warn warn, bool titles, bool separatorFirst)
    : sink_(std::move(sink)), warn_(std::move(warn)), titles_(titles),
      separatorBeforeNext_(separatorFirst)
{
}

void Importer::ReportWarning(ImportWarning warning)
{
    ++counts_.warnings;
    warn_(warning);
}

void Importer::ReportUnreadable(const std::string &path, const std::string &why)
{
    ++counts_.unreadable;
    ReportWarning({path, 0, why});
}

bool Importer::ImportFile(const std::string &path, InputFormat format)
{
    file_ = &path;
    lineNo_ = 0;
    out_.clear();
    fileAAs_ = 0;
    fileWarnings_.clear();
    started_ = false;
    blanks_.clear();
    const bool separatorBefore = separatorBeforeNext_;

    LineSplitter splitter;
    std::size_t bytes = 0;
    const auto onLine = [this, format](std::string_view line) {
        ++lineNo_;
        HandleLine(line, format);
    };
    TextFileInfo info;
    const ReadStatus status = ReadTextChunks(
        path,
        [&](std::string_view chunk) {
            bytes += chunk.size();
            splitter.Feed(chunk, onLine);
        },
        &info);
    if (status != ReadStatus::Ok) {
        separatorBeforeNext_ = separatorBefore;
        out_.clear();
        file_ = nullptr;
        ReportUnreadable(path, status == ReadStatus::Missing ? "no such file" : "cannot be read");
        return false;
    }
    splitter.Finish(onLine);
    EndAA();
    if (splitter.Stopped())
        fileWarnings_.push_back({path, 0,
                                 "a NUL byte ends the text after line " + std::to_string(lineNo_) +
                                     "; the rest is left out"});
    if (info.counts.invalid != 0)
        fileWarnings_.push_back({path, 0,
                                 std::to_string(info.counts.invalid) +
                                     " invalid UTF-8 sequence(s) taken as U+FFFD (&#xFFFD;)"});
    for (ImportWarning &w : fileWarnings_)
        ReportWarning(std::move(w));
    fileWarnings_.clear();
    sink_(out_);
    out_.clear();
    ++counts_.files;
    counts_.aas += fileAAs_;
    counts_.references += info.counts.references;
    counts_.bytes += bytes;
    file_ = nullptr;
    return true;
}

void Importer::HandleLine(std::string_view line, InputFormat format)
{
    switch (format) {
    case InputFormat::Mlt:
        if (line.starts_with(kSplit)) {
            EndAA();
            return;
        }
        break;
    case InputFormat::Ast:
        if (line.starts_with(kAstHeader)) {
            EndAA();
            if (titles_) {
                std::string_view name = line.substr(kAstHeader.size());
                if (name.ends_with(']'))
                    name.remove_suffix(1);
                if (!name.empty())
                    AddLine(name);
            }
            return;
        }
        break;
    case InputFormat::Txt:
        if (IsSeparator(line)) {
            EndAA();
            return;
        }
        break;
    }
    AddLine(line);
}

void Importer::AddLine(std::string_view line)
{
    if (IsBlankLine(line)) {
        blanks_.emplace_back(line); // kept only if a line with ink follows in this AA
        return;
    }
    if (!started_) {
        started_ = true;
        ++fileAAs_;
        if (separatorBeforeNext_) {
            out_.append(kSeparator);
            out_.append(kCrLf);
        }
    }
    for (const AnsiString &blank : blanks_) {
        out_.append(blank);
        out_.append(kCrLf);
    }
    blanks_.clear();
    out_.append(line);
    if (IsSeparator(line)) {
        // Kept inside its AA: one full-width space makes it an ordinary line.
        out_.append(kFullWidthSpace);
        fileWarnings_.push_back(
            {*file_, lineNo_, "a line of 38 hyphens inside an AA; kept with a full-width space"});
    }
    out_.append(kCrLf);
}

void Importer::EndAA()
{
    blanks_.clear();
    if (started_) {
        started_ = false;
        separatorBeforeNext_ = true;
    }
}
