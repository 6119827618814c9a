/*
 * Serves a Qt list model whose rows are AA numbers. The rows come either from SetRows and
 * AppendRows as plain ascending numbers, or from SetEntries as remembered entries, where rows_
 * still mirrors each entry's AA. data() builds a row's text only when asked: the number, the
 * index's title line with its leading blanks stripped, an optional place note from the PlaceTree,
 * and the entry's note. It caches only the number-and-title part in titles_. RowOfAA relies on
 * ascending order only while no entries are set. Entry rows whose AA is -1 are drawn grey with
 * their remembered title.
 */
#include "listwindow/aalistmodel.h"

#include <algorithm>
#include <string_view>

#include <QColor>

#include "platform/text/qtext.h"

namespace {

// Leading blanks only push the art to the right; the list shows where it begins.
std::string_view WithoutLeadingBlanks(std::string_view line)
{
    // Strips single spaces, tabs and the two-byte sequence in any mix, one at a time, until none
    // leads; an all-blank line comes back empty.
    for (;;) {
        if (line.starts_with(' ') || line.starts_with('\t'))
            line.remove_prefix(1);
        else if (line.starts_with("\x81\x40"))
            line.remove_prefix(2);
        else
            return line;
    }
}

} // namespace

AAListModel::AAListModel(const AAIndex &index, QObject *parent)
    : QAbstractListModel(parent), index_(index)
{
}

void AAListModel::SetRows(std::vector<int> rows)
{
    beginResetModel();
    // entries_ is cleared so that data() and RowOfAA treat the rows as plain ascending numbers
    // again.
    rows_ = std::move(rows);
    entries_.clear();
    endResetModel();
}

void AAListModel::SetEntries(const std::vector<Entry> &entries)
{
    beginResetModel();
    entries_ = entries;
    rows_.clear();
    // rows_ holds each entry's AA so that AAOfRow and rowCount work alike in both modes; a gone
    // entry gives -1 here.
    for (const Entry &e : entries_)
        rows_.push_back(e.aa);
    endResetModel();
}

void AAListModel::AppendRows(const std::vector<int> &rows)
{
    // An empty append is skipped, since beginInsertRows needs a last row no smaller than the
    // first.
    if (rows.empty())
        return;
    // Example: with 10 rows shown and 3 appended, rows 10 to 12 are announced.
    const int first = static_cast<int>(rows_.size());
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(rows.size()) - 1);
    rows_.insert(rows_.end(), rows.begin(), rows.end());
    endInsertRows();
}

int AAListModel::AAOfRow(int row) const
{
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return -1;
    return rows_[static_cast<std::size_t>(row)];
}

int AAListModel::RowOfAA(int aa) const
{
    if (aa < 0)
        return -1;
    // Entry rows may repeat or be out of order, so the binary search below would not hold; the
    // first matching row wins.
    if (!entries_.empty()) {
        const auto found = std::find(rows_.begin(), rows_.end(), aa);
        return found == rows_.end() ? -1 : static_cast<int>(found - rows_.begin());
    }
    // Plain rows ascend, so a lower_bound hit equal to aa is its row.
    const auto it = std::lower_bound(rows_.begin(), rows_.end(), aa);
    if (it == rows_.end() || *it != aa)
        return -1;
    return static_cast<int>(it - rows_.begin());
}

int AAListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant AAListModel::data(const QModelIndex &index, int role) const
{
    if (index.parent().isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    const Entry *entry =
        entries_.empty() ? nullptr : &entries_[static_cast<std::size_t>(index.row())];
    const int aa = AAOfRow(index.row());
    // A row is drawn grey only when it comes from an entry and has no AA.
    if (role == Qt::ForegroundRole && entry != nullptr && aa < 0)
        return QColor(Qt::gray); // gone from the library: never shown as another AA
    if (role != Qt::DisplayRole)
        return {};
    // With no AA the text is a dash, the title kept when the entry was made, and its note; no
    // place note is added.
    if (aa < 0)
        return entry != nullptr ? QStringLiteral("- : ") + entry->goneTitle + entry->note
                                : QVariant();
    QString shown;
    // The cache holds number and title only; the place note and entry note are added on every
    // call, so ShowPlaces and new notes need no ForgetTitles.
    if (const QString *title = titles_.object(aa)) {
        shown = *title;
    } else {
        auto *made = new QString(QString::number(aa) + QStringLiteral(": ") +
                                 ToQString(WithoutLeadingBlanks(index_.TitleLine(aa))));
        // QCache owns made once it is inserted and may delete it, so its text is copied out first.
        shown = *made;
        titles_.insert(aa, made);
    }
    return shown + PlaceNote(aa) + (entry != nullptr ? entry->note : QString());
}

QString AAListModel::PlaceNote(int aa) const
{
    // No note when there is no tree, the tree has a single place, or aa is a heading itself.
    if (places_ == nullptr || places_->Size() <= 1 || places_->IsHeading(aa))
        return {};
    const PlaceTree::Place &place = places_->At(places_->PlaceOf(aa));
    if (place.kind == PlaceTree::Kind::Root)
        return {};
    QString where = ToQString(place.path);
    // A group adds its own name after the path, with a separator only when the path is not empty:
    // path A and group B give A › B.
    if (place.kind == PlaceTree::Kind::Group)
        where += (where.isEmpty() ? QString() : QStringLiteral(" › ")) + ToQString(place.name);
    return QStringLiteral("　［") + where + QStringLiteral("］");
}
