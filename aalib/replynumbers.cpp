#include "aalib/replynumbers.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

#include "platform/text/codepage.h"
#include "platform/notices/notices.h"

namespace {

// The field number a label gives ("1" to "20"); nullopt when it holds no such number.
std::optional<int> FieldNumber(std::string_view label)
{
    int k = 0;
    const auto [end, ec] = std::from_chars(label.data(), label.data() + label.size(), k);
    if (ec != std::errc() || end != label.data() + label.size() || k < 1 || k > kMaxAnchorFields)
        return std::nullopt;
    return k;
}

// Puts `text` after the k-th anchor of `view`, in place of what field k put there last.
// An AA with fewer anchors is left as it is.
void PutAfterAnchor(int k, const AnsiString &text, LineList &view, AnchorFields &fields)
{
    // Nothing changes the view before the one line is written back, so the scan reads the
    // view's lines one by one, up to the k-th anchor, instead of a copy of all of them.
    int found = 0;
    for (int i = 0; i < view.Count(); ++i) {
        AnsiString s = view.Get(i);
        const std::size_t len = s.size(); // the scan covers the line as it was
        for (std::size_t p = 0; p < len; ++p) {
            if (IsAnchorAt(s, p))
                ++found;
            if (found != k)
                continue;
            const std::size_t q = p + 2;
            const AnsiString old = fields.LastInserted(k);
            const bool same =
                old == text && s.size() - q >= old.size() && s.compare(q, old.size(), old) == 0;
            if (!same) {
                if (s.size() - q >= old.size() && s.compare(q, old.size(), old) == 0)
                    s.erase(q, old.size());
                s.insert(q, text);
            }
            fields.SetLastInserted(k, text);
            if (!same) // putting the same text in place of itself leaves the line as it is
                view.Replace(i, s);
            return;
        }
    }
}

} // namespace

void InsertReplyNumber(int field, LineList &view, AnchorFields &fields, Notifier &notifier)
{
    if (field < 1 || field > fields.FieldCount())
        return; // no such field exists
    try {
        const std::optional<int> k = FieldNumber(fields.FieldLabel(field));
        if (k)
            PutAfterAnchor(*k, fields.FieldText(field), view, fields);
        else
            notifier.ShowNotice(AnsiFromUtf8(notices::kInsertFailed));
    } catch (...) {
        // The view or the fields could not give or take a line (a failing widget, memory).
        notifier.ShowNotice(AnsiFromUtf8(notices::kInsertFailed));
    }
}

namespace {

void RefillUpTo(int anchors, LineList &view, AnchorFields &fields, Notifier &notifier)
{
    const int n = std::min(anchors, kMaxAnchorFields);
    for (int k = 1; k <= n; ++k)
        InsertReplyNumber(k, view, fields, notifier);
}

bool FilledUpTo(int anchors, const AnchorFields &fields)
{
    bool result = true;
    const int n = std::min(anchors, kMaxAnchorFields);
    for (int k = 1; k <= n; ++k) {
        if (fields.FieldText(k).empty())
            result = false;
    }
    return result;
}

} // namespace

void RefillAnchors(int index, AALibrary &library, LineList &view, AnchorFields &fields,
                   Notifier &notifier)
{
    RefillUpTo(library.CountAnchors(index), view, fields, notifier);
}

void RefillAnchors(const AAReading &reading, AALibrary &library, LineList &view,
                   AnchorFields &fields, Notifier &notifier)
{
    RefillUpTo(library.CountAnchors(reading), view, fields, notifier);
}

bool AllAnchorsFilled(int index, AALibrary &library, const AnchorFields &fields)
{
    if (fields.FieldCount() == 0)
        return true;
    return FilledUpTo(library.CountAnchors(index), fields);
}

bool AllAnchorsFilled(const AAReading &reading, AALibrary &library, const AnchorFields &fields)
{
    if (fields.FieldCount() == 0)
        return true;
    return FilledUpTo(library.CountAnchors(reading), fields);
}
