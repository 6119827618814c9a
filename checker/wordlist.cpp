#include "checker/wordlist.h"

#include <exception>

#include "aalib/linesplitter.h"
#include "platform/files/textfile.h"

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

void WordList::Truncate(int count)
{
    if (count < 0 || count >= Count())
        return;
    ends_.resize(static_cast<size_t>(count));
    bytes_.resize(ends_.empty() ? 0 : ends_.back());
}

ReadStatus ReadWordFile(const AnsiString &path, WordList &words)
{
    const int before = words.Count();
    try {
        LineSplitter splitter;
        const auto onLine = [&words](std::string_view line) { words.Append(line); };
        const ReadStatus status =
            ReadTextChunks(path, [&](std::string_view chunk) { splitter.Feed(chunk, onLine); });
        if (status == ReadStatus::Ok) {
            splitter.Finish(onLine);
            return ReadStatus::Ok;
        }
        words.Truncate(before);
        return status;
    } catch (const std::exception &) {
        words.Truncate(before);
        return ReadStatus::Failed;
    }
}
