#include "checker/wordlist.h"

#include <exception>

#include "aalib/linesplitter.h"
#include "platform/textfile.h"

std::string_view WordList::Word(int index) const
{
    const auto i = static_cast<size_t>(index);
    const size_t begin = i == 0 ? 0 : ends_.at(i - 1);
    return std::string_view(bytes_).substr(begin, ends_.at(i) - begin);
}

void WordList::Append(std::string_view word)
{
    bytes_.append(word);
    ends_.push_back(bytes_.size());
}

void WordList::Append(const WordList &words)
{
    const size_t base = bytes_.size();
    bytes_.append(words.bytes_);
    ends_.reserve(ends_.size() + words.ends_.size());
    for (const size_t end : words.ends_)
        ends_.push_back(base + end);
}

ReadStatus ReadWordFile(const AnsiString &path, WordList &words)
{
    try {
        WordList read;
        LineSplitter splitter;
        const auto onLine = [&read](std::string_view line) { read.Append(line); };
        const ReadStatus status =
            ReadTextChunks(path, [&](std::string_view chunk) { splitter.Feed(chunk, onLine); });
        if (status != ReadStatus::Ok)
            return status;
        splitter.Finish(onLine);
        words.Append(read);
        return ReadStatus::Ok;
    } catch (const std::exception &) {
        return ReadStatus::Failed;
    }
}
