/*
 * Gives Resolve the hashes of the index's AAs: one AA through the index's text for it, or all of
 * them by streaming the library file through AAHashStream.
 */
#include "favorites/indexhashes.h"

#include <exception>

#include "platform/files/textfile.h"

std::optional<AAHash> IndexHashes::HashOf(int aa)
{
    const AnsiString text = index_.Text(aa);
    if (text.empty())
        return std::nullopt;
    return AAHashOf(text);
}

bool IndexHashes::ForEachHash(const std::function<void(int aa, AAHash hash)> &each)
{
    try {
        if (IdentityOf(path_) != indexed_)
            return false;
        AAHashStream stream(each);
        const ReadStatus status =
            ReadTextChunks(path_, [&stream](std::string_view chunk) { stream.Feed(chunk); });
        if (status != ReadStatus::Ok)
            return false;
        stream.Finish();
        // The file identity is checked again after the pass, along with the AA count, so a file
        // changed during the read gives false.
        return IdentityOf(path_) == indexed_ && stream.Count() == index_.AAsInFile();
    } catch (const std::exception &) {
        return false;
    }
}
