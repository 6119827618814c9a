/*
 * Keeps character formats as a sorted list of runs, each a start position and an index into a list
 * of distinct interned formats, so a format change costs one run rather than one entry per
 * position. Assign rebuilds the runs from marked positions; Merge and Edit rewrite them in place
 * by cutting runs at range bounds with Split, then rejoining equal neighbours with Coalesce. RunAt
 * finds a position's run by binary search over the ascending starts, and At and Within read
 * formats back through it. The mutators keep the first run starting at 0, so RunAt never steps
 * before the front.
 */
#include "checker/formatruns.h"

#include <algorithm>
#include <iterator>

FormatRuns::FormatRuns()
{
    Reset();
}

void FormatRuns::Reset()
{
    // One empty format and one run at 0 that covers every position.
    formats_.assign(1, QTextCharFormat());
    runs_.assign(1, Run{0, 0});
}

uint16_t FormatRuns::Intern(const QTextCharFormat &given)
{
    // A format of no type (a missing block's) merges nothing: it stands for the empty one.
    const QTextCharFormat format = given.isCharFormat() ? given : QTextCharFormat();
    // Linear search, since the list stays a handful of formats long; equal formats must share one
    // index for Coalesce to join their runs.
    const auto found = std::find(formats_.begin(), formats_.end(), format);
    if (found != formats_.end())
        return static_cast<uint16_t>(found - formats_.begin());
    // The checker uses a handful of formats; past the index's range the runs start over
    // with the formats they still use.
    if (formats_.size() > 0xFFFF) {
        // Each run's format moves to its first-use index in used, so indices are renumbered in
        // order of appearance in the runs.
        std::vector<QTextCharFormat> used;
        for (Run &run : runs_) {
            const QTextCharFormat f = formats_[run.format];
            const auto at = std::find(used.begin(), used.end(), f);
            run.format = static_cast<uint16_t>(at - used.begin());
            if (at == used.end())
                used.push_back(f);
        }
        formats_ = std::move(used);
    }
    formats_.push_back(format);
    return static_cast<uint16_t>(formats_.size() - 1);
}

void FormatRuns::Assign(const QTextCharFormat &regular, const QTextCharFormat &mark,
                        const std::vector<int> &marked)
{
    Reset();
    const uint16_t plain = Intern(regular);
    const uint16_t bold = Intern(mark);
    runs_.clear();
    runs_.reserve(marked.size() / 2 + 2);
    runs_.push_back(Run{0, plain});
    int end = 0; // where the last run of marks ends
    for (const int p : marked) {
        // A mark right after the current bold run extends it; any other mark first closes that run
        // with a plain one at its end. For marked {0,1,4} the runs come out {0 bold}, {2 plain},
        // {4 bold}, {5 plain}.
        if (runs_.back().format == bold) {
            if (p == end) {
                end = p + 1;
                continue;
            }
            runs_.push_back(Run{end, plain});
        }
        // Only the first run can start at p here, when p is 0: it turns bold instead of leaving an
        // empty plain run.
        if (runs_.back().start == p)
            runs_.back().format = bold;
        else
            runs_.push_back(Run{p, bold});
        end = p + 1;
    }
    if (runs_.back().format == bold)
        runs_.push_back(Run{end, plain});
}

size_t FormatRuns::RunAt(int position) const
{
    // upper_bound finds the first run starting after position; the one before it holds position,
    // and it exists while position is not negative, since the first run starts at 0.
    const auto after = std::upper_bound(runs_.begin(), runs_.end(), position,
                                        [](int p, const Run &run) { return p < run.start; });
    return static_cast<size_t>(std::distance(runs_.begin(), after)) - 1;
}

size_t FormatRuns::Split(int position)
{
    const size_t i = RunAt(std::max(position, 0));
    // An existing boundary is reused; otherwise the run is cut in two, and both halves keep its
    // format.
    if (runs_[i].start == position)
        return i;
    runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                 Run{position, runs_[i].format});
    return i + 1;
}

void FormatRuns::Coalesce(size_t from, size_t to)
{
    // The range is widened by one run on each side, so the changed runs can also join the
    // unchanged neighbours around them.
    from = from > 0 ? from - 1 : 0;
    to = std::min(to + 1, runs_.size());
    size_t out = from;
    for (size_t i = from + 1; i < to; ++i)
        if (runs_[i].format != runs_[out].format)
            runs_[++out] = runs_[i];
    if (out + 1 < to)
        runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(out) + 1,
                    runs_.begin() + static_cast<std::ptrdiff_t>(to));
}

void FormatRuns::Merge(int from, int to, const QTextCharFormat &format)
{
    from = std::max(from, 0);
    if (to <= from)
        return;
    const size_t first = Split(from);
    // This split inserts after first, so first still indexes the run that starts at from.
    const size_t last = Split(to);
    for (size_t i = first; i < last; ++i) {
        QTextCharFormat merged = formats_[runs_[i].format];
        merged.merge(format);
        runs_[i].format = Intern(merged);
    }
    Coalesce(first, last);
}

void FormatRuns::Edit(int position, int removed, int added, int formatOf)
{
    position = std::max(position, 0);
    removed = std::max(removed, 0);
    added = std::max(added, 0);
    if (removed == 0 && added == 0)
        return;
    // The added text's format is read before the runs change.
    const uint16_t format = runs_[RunAt(std::max(formatOf, 0))].format;
    const size_t first = Split(position);
    const size_t last = Split(position + removed);
    runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(first),
                runs_.begin() + static_cast<std::ptrdiff_t>(last));
    // Runs from first on begin at or after position+removed and move by the net length change.
    // Runs {0 A},{5 B} with 2 added at 3 become {0 A},{3 A},{5 A},{7 B}, which Coalesce turns into
    // {0 A},{7 B}.
    for (size_t i = first; i < runs_.size(); ++i)
        runs_[i].start += added - removed;
    if (added > 0)
        runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(first), Run{position, format});
    // Removing from position 0 with nothing added can erase the run at 0; the front is restored
    // with formatOf's format.
    if (runs_.empty() || runs_.front().start != 0)
        runs_.insert(runs_.begin(), Run{0, format});
    Coalesce(first, first + 1);
}

QTextCharFormat FormatRuns::At(int position) const
{
    return formats_[runs_[RunAt(std::max(position, 0))].format];
}

QList<QTextLayout::FormatRange> FormatRuns::Within(int from, int length) const
{
    QList<QTextLayout::FormatRange> ranges;
    const int to = from + length;
    for (size_t i = RunAt(std::max(from, 0)); i < runs_.size() && runs_[i].start < to; ++i) {
        // Runs of empty formats add nothing to a layout, so they are left out.
        if (runs_[i].format == 0 || formats_[runs_[i].format].properties().isEmpty())
            continue;
        const int start = std::max(runs_[i].start, from);
        // The last run is clipped at to, since it reaches to the end of any text.
        const int end = i + 1 < runs_.size() ? std::min(runs_[i + 1].start, to) : to;
        if (end > start)
            ranges.append({start - from, end - start, formats_[runs_[i].format]});
    }
    return ranges;
}
