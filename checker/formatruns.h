#pragma once

#include <QList>
#include <QTextCharFormat>
#include <QTextLayout>
#include <cstdint>
#include <vector>

// The character formats of a plain-text document, kept beside it as runs over its
// positions rather than in it: formats that change every other character of a 10 MB text
// cost a few bytes a change, and a block takes its formats only when it is laid out.
// A run goes on to the next one; the last one to the end of any text.
class FormatRuns
{
public:
    FormatRuns();

    // Every position back to the empty format: the document's own look.
    void Reset();
    // Every position `regular`, but those of `marked` (ascending, distinct) `mark`.
    void Assign(const QTextCharFormat &regular, const QTextCharFormat &mark,
                const std::vector<int> &marked);
    // Merges `format` into the formats of the positions from `from` up to `to`, as a
    // cursor's selection takes it.
    void Merge(int from, int to, const QTextCharFormat &format);
    // The text changed as a document reports it: `removed` positions from `position` gave
    // way to `added` ones, which take the format position `formatOf` had before.
    void Edit(int position, int removed, int added, int formatOf);

    QTextCharFormat At(int position) const;
    // The formats of the positions from `from` on for `length`, relative to `from`, as a
    // text layout takes them; runs of the empty format are left out.
    QList<QTextLayout::FormatRange> Within(int from, int length) const;

private:
    struct Run
    {
        int start;
        uint16_t format; // index into formats_
    };
    uint16_t Intern(const QTextCharFormat &format);
    size_t RunAt(int position) const;
    size_t Split(int position);
    void Coalesce(size_t from, size_t to);

    std::vector<Run> runs_;                // ascending starts, the first at 0
    std::vector<QTextCharFormat> formats_; // the distinct formats in use, the empty one first
};
