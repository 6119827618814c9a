/*
 * Counts anchors and writes reply numbers from the anchor fields into a view of an AA's lines.
 * InsertReplyNumber puts one field's text right after the anchor its label numbers, counting
 * anchors across all lines, and first removes the text it last put there, so a second insert
 * replaces rather than stacks. RefillAnchors does this for fields 1 to the AA's anchor count, at
 * most 20. AllAnchorsFilled tells whether each of those fields holds text.
 */
#include "aalib/anchors.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "aalib/notices.h"
#include "platform/codepage.h"

bool IsAnchorAt(std::string_view line, size_t p)
{
    if (p + 1 >= line.size() || line[p] != '>' || line[p + 1] != '>')
        return false;
    if (p > 0 && line[p - 1] == '>')
        return false;
    return p + 2 >= line.size() || line[p + 2] != '>';
}

int CountAnchorsInLine(std::string_view line)
{
    int count = 0;
    for (size_t p = line.find(">>"); p != std::string_view::npos; p = line.find(">>", p + 1)) {
        if (IsAnchorAt(line, p))
            ++count;
    }
    return count;
}

int CountAnchorsInLines(const LineList &lines)
{
    int count = 0;
    for (int i = 0; i < lines.Count(); ++i)
        count += CountAnchorsInLine(lines.Get(i));
    return count;
}

namespace {

// The field's number as its label gives it; throws when the label holds no number.
int FieldNumber(const AnchorFields &fields, int field)
{
    const AnsiString label = fields.FieldLabel(field);
    int k = 0;
    const auto [end, ec] = std::from_chars(label.data(), label.data() + label.size(), k);
    // The whole label must parse as a number from 1 to 20: "0", "21" or "3a" throw, and
    // InsertReplyNumber turns that into a notice.
    if (ec != std::errc() || end != label.data() + label.size() || k < 1 || k > kMaxAnchorFields)
        throw std::invalid_argument("field label is not a field number");
    return k;
}

} // namespace

void InsertReplyNumber(int field, LineList &view, AnchorFields &fields, Notifier &notifier)
{
    // A field outside 1..FieldCount does nothing and shows no notice.
    if (field < 1 || field > fields.FieldCount())
        return; // no such field exists
    try {
        const int k = FieldNumber(fields, field);
        const AnsiString text = fields.FieldText(field);
        VectorLineList copy;
        for (int i = 0; i < view.Count(); ++i)
            copy.Append(view.Get(i));
        int found = 0;
        for (int i = 0; i < copy.Count(); ++i) {
            AnsiString s = copy.Get(i);
            const size_t len = s.size(); // the scan covers the line as it was
            for (size_t p = 0; p < len; ++p) {
                if (IsAnchorAt(s, p))
                    ++found;
                // `found` counts anchors over all lines, so it first equals k exactly at the k-th
                // anchor; with k = 2 and the line ">>1 >>5", that is p = 4 and the text goes in at
                // byte 6.
                if (found != k)
                    continue;
                const size_t q = p + 2;
                const AnsiString old = fields.LastInserted(k);
                // The last text is removed only when it stands right after the anchor: with "12"
                // last inserted, ">>12" becomes ">>15" for "15", not ">>1512"; otherwise the new
                // text goes in before whatever follows.
                if (s.size() - q >= old.size() && s.compare(q, old.size(), old) == 0)
                    s.erase(q, old.size());
                s.insert(q, text);
                fields.SetLastInserted(k, text);
                view.Replace(i, s);
                return;
            }
        }
    } catch (...) {
        // A label that is no number, or any other exception, ends in the insert-failed notice
        // rather than leaving the function.
        notifier.ShowNotice(AnsiFromUtf8(notices::kInsertFailed));
    }
}

void RefillAnchors(int index, AALibrary &library, LineList &view, AnchorFields &fields,
                   Notifier &notifier)
{
    // A failed read gives 0 anchors, so nothing is refilled; anchors past the 20th have no field.
    const int n = std::min(library.CountAnchors(index), kMaxAnchorFields);
    for (int k = 1; k <= n; ++k)
        InsertReplyNumber(k, view, fields, notifier);
}

bool AllAnchorsFilled(int index, AALibrary &library, const AnchorFields &fields)
{
    // No fields at all counts as filled, without reading the library.
    if (fields.FieldCount() == 0)
        return true;
    bool result = true;
    const int n = std::min(library.CountAnchors(index), kMaxAnchorFields);
    for (int k = 1; k <= n; ++k) {
        if (fields.FieldText(k).empty())
            result = false;
    }
    return result;
}
