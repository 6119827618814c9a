#pragma once

#include "aalib/aaindex.h"
#include "favorites/aahashsource.h"
#include "platform/text/ansistring.h"
#include "platform/files/filewatch.h"

// The hashes of the AAs of the AA list's index: one AA read by its place in the file, or
// every AA in one pass over the file, as code page 932 (a UTF-8 library converted), while
// the file is still the one indexed.
class IndexHashes final : public AAHashSource
{
public:
    // `path` is the file `index` was loaded from, `indexed` its identity then.
    IndexHashes(const AAIndex &index, AnsiString path, FileIdentity indexed)
        : index_(index), path_(std::move(path)), indexed_(indexed)
    {
    }

    int Count() const override { return index_.AAsInFile(); }
    // nullopt for an AA without bytes too: an empty read cannot tell it from a failed one.
    std::optional<AAHash> HashOf(int aa) override;
    // False when the file is no longer the one indexed, before or after the pass, could not
    // be read whole, or held another count of AAs.
    bool ForEachHash(const std::function<void(int aa, AAHash hash)> &each) override;

private:
    const AAIndex &index_;
    AnsiString path_;
    FileIdentity indexed_;
};
