#include "checker/wordlist.h"

#include <algorithm>
#include <exception>

#include "aalib/linesplitter.h"
#include "platform/files/textfile.h"
#include "platform/text/textencoding.h"

size_t WordList::Begin(int index) const
{
    const auto i = static_cast<size_t>(index);
    return i == 0 ? 0 : ends_.at(i - 1);
}

std::string_view WordList::Word(int index) const
{
    const size_t begin = Begin(index);
    return std::string_view(bytes_).substr(begin, ends_.at(static_cast<size_t>(index)) - begin);
}

std::vector<size_t> WordList::ReferenceStarts(int index) const
{
    const size_t begin = Begin(index);
    const size_t end = ends_.at(static_cast<size_t>(index));
    std::vector<size_t> starts;
    for (auto at = std::lower_bound(references_.begin(), references_.end(), begin);
         at != references_.end() && *at < end; ++at)
        starts.push_back(*at - begin);
    return starts;
}

void WordList::Append(std::string_view word, const std::vector<size_t> &referenceStarts)
{
    for (const size_t start : referenceStarts)
        references_.push_back(bytes_.size() + start);
    bytes_.append(word);
    ends_.push_back(bytes_.size());
}

void WordList::Reserve(size_t bytes, size_t words)
{
    bytes_.reserve(bytes_.size() + bytes);
    ends_.reserve(ends_.size() + words);
}

void WordList::Truncate(int count)
{
    if (count < 0 || count >= Count())
        return;
    ends_.resize(static_cast<size_t>(count));
    bytes_.resize(ends_.empty() ? 0 : ends_.back());
    references_.erase(std::lower_bound(references_.begin(), references_.end(), bytes_.size()),
                      references_.end());
}

namespace {

// About the bytes of a line of a large word list, its break included: room for the words
// of a file of short words is kept from its size.
constexpr size_t kShortLineBytes = 8;

// The words from `from` on, read as the UTF-8 file's bytes, converted one by one: each
// conversion tells where it wrote references. No line break is part of a character, so a
// line converts as it would within the whole file.
void ConvertFromUtf8(WordList &words, int from)
{
    WordList read;
    for (int i = from; i < words.Count(); ++i)
        read.Append(words.Word(i));
    words.Truncate(from);
    std::vector<size_t> starts;
    for (int i = 0; i < read.Count(); ++i) {
        starts.clear();
        const AnsiString word = Cp932FromUtf8(read.Word(i), nullptr, &starts);
        words.Append(word, starts);
    }
}

} // namespace

ReadStatus ReadWordFile(const AnsiString &path, WordList &words)
{
    const int before = words.Count();
    try {
        LineSplitter splitter;
        const auto onLine = [&words](std::string_view line) { words.Append(line); };
        TextFileInfo info;
        bool reserved = false;
        const ReadStatus status = ReadTextUnconverted(
            path,
            [&](std::string_view chunk) {
                // The file's size is known by its first chunk; its lines hold no more bytes,
                // and a word list's lines are short.
                if (!reserved) {
                    words.Reserve(info.sizeAtOpen, info.sizeAtOpen / kShortLineBytes);
                    reserved = true;
                }
                splitter.Feed(chunk, onLine);
            },
            info);
        if (status == ReadStatus::Ok) {
            splitter.Finish(onLine);
            if (info.encoding == TextEncoding::Utf8)
                ConvertFromUtf8(words, before);
            return ReadStatus::Ok;
        }
        words.Truncate(before);
        return status;
    } catch (const std::exception &) {
        words.Truncate(before);
        return ReadStatus::Failed;
    }
}
