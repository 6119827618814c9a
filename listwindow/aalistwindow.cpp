/*
 * Builds a window that lists a library's AAs, narrows them as the filter text changes, previews
 * the chosen one and hands it to the main window through AAChosen. RefreshIfChanged rereads the
 * index when the file's identity changes and rebuilds the places and favourites. ApplyFilter then
 * fills the shared AAListModel, either at once or through a worker thread that posts chunks back
 * by queued calls. Those calls are tagged with FGeneration so that chunks from a stopped run are
 * dropped. FKeep and FKeepAhead carry the previously chosen AA across a refilter, and SettleChoice
 * delivers queued chunks so that keys acting on the choice see the row the filter settles on.
 */
#include "listwindow/aalistwindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QSignalBlocker>
#include <QPainter>
#include <QShowEvent>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <chrono>

#include "aalib/aalibrary.h"
#include "aalib/boardcount.h"
#include "aalib/linelist.h"
#include "favorites/indexhashes.h"
#include "listwindow/texts.h"
#include "platform/notices/notices.h"
#include "platform/controls/designedwindow.h"
#include "platform/text/codepage.h"
#include "platform/text/qtext.h"
#include "platform/desktop/stayontop.h"
#include "platform/controls/windowfont.h"
#include "settings/settings.h"

namespace {

constexpr QSize kDesignedClient(552, 452);

// A row's text drawn within the row's room: the strokes of an AA's line ("＿" below it)
// never paint into the next row.
class RowInItsRoom final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        // Clipping to option.rect keeps tall glyphs inside their row; save and restore keep the
        // clip from reaching later rows.
        painter->save();
        painter->setClipRect(option.rect, Qt::IntersectClip);
        QStyledItemDelegate::paint(painter, option, index);
        painter->restore();
    }
};

} // namespace

// FPath is built from dir before dir is moved into FDir, which holds because FPath is declared
// first; an empty settingsDir falls back to the library folder.
AAListWindow::AAListWindow(AnsiString dir, Notifier &notices, AnsiString settingsDir)
    : FPath(dir + kDefinitionFileName), FDir(std::move(dir)),
      FSettingsDir(settingsDir.empty() ? FDir : std::move(settingsDir)), FNotices(notices)
{
    FBounds = SetUpDesignedWindow(this, Utf8(listtexts::kCaption), kDesignedClient, QPoint(0, 0));
    CreateControls();
    ApplySavedBounds();
}

AAListWindow::~AAListWindow()
{
    // The filter thread captures this, so it is cancelled and joined before the members it uses
    // go.
    StopFilter();
}

void AAListWindow::CreateControls()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    auto *filterRow = new QHBoxLayout;
    auto *filterLabel = new QLabel(Utf8(listtexts::kFilterLabel), this);
    FilterEdit = new QLineEdit(this);
    FilterEdit->setPlaceholderText(Utf8(listtexts::kFilterHint));
    FilterEdit->setClearButtonEnabled(true);
    filterLabel->setBuddy(FilterEdit);
    GridBox = new QCheckBox(Utf8(listtexts::kGridBox), this);
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(FilterEdit, 1);
    filterRow->addWidget(GridBox);
    layout->addLayout(filterRow);

    auto *splitter = FSplitter = new QSplitter(Qt::Horizontal, this);
    PlacesTree = new QTreeWidget(splitter);
    PlacesTree->setHeaderHidden(true);
    PlacesTree->setColumnCount(1);
    PlacesTree->setUniformRowHeights(true);
    PlacesTree->setSelectionMode(QAbstractItemView::SingleSelection);
    // Each fixed place item stores its place number under Qt::UserRole, which the tree's handlers
    // read back.
    const auto place = [this](int id) {
        auto *item = new QTreeWidgetItem(PlacesTree);
        item->setData(0, Qt::UserRole, id);
        return item;
    };
    FFavoritesItem = place(kFavoritesPlace);
    FRecentItem = place(kRecentPlace);
    FAllItem = place(kAllPlace);
    PlacesTree->setCurrentItem(FAllItem);

    FViews = new QStackedWidget(splitter);
    AAList = new QListView(FViews);
    FModel = new AAListModel(FIndex, AAList);
    FModel->ShowPlaces(&FPlaces);
    AAList->setModel(FModel);
    AAList->setUniformItemSizes(true); // no per-row layout over a hundred thousand rows
    AAList->setSelectionMode(QAbstractItemView::SingleSelection);
    AAList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    AAList->setTextElideMode(Qt::ElideRight);
    AAList->setItemDelegate(new RowInItsRoom(AAList));
    // The grid: the same rows, the same choice, in cells that wrap as a list's rows would
    // (a list's layout, not an icon view's, which would place every cell up front).
    AAGrid = new QListView(FViews);
    AAGrid->setModel(FModel);
    // Sharing AAList's selection model gives both views one current index, so CurrentRowAA can
    // read AAList even while the grid is shown.
    AAGrid->setSelectionModel(AAList->selectionModel());
    AAGrid->setViewMode(QListView::ListMode);
    AAGrid->setFlow(QListView::LeftToRight);
    AAGrid->setWrapping(true);
    AAGrid->setResizeMode(QListView::Adjust);
    AAGrid->setUniformItemSizes(true);
    AAGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    AAGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FPictures = new AAPictureDelegate(FIndex, *FModel, AAGrid);
    AAGrid->setItemDelegate(FPictures);
    FViews->addWidget(AAList);
    FViews->addWidget(AAGrid);

    Preview = new QPlainTextEdit(splitter);
    Preview->setReadOnly(true);
    Preview->setLineWrapMode(QPlainTextEdit::NoWrap);
    Preview->setUndoRedoEnabled(false);
    Preview->setFont(WindowFont()); // the AA at its real size, as the main window shows it
    splitter->addWidget(PlacesTree);
    splitter->addWidget(FViews);
    splitter->addWidget(Preview);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 2);
    splitter->setStretchFactor(2, 3);
    splitter->setSizes({130, 180, 230});
    layout->addWidget(splitter, 1);

    StatusLabel = new QLabel(this);
    KeysLabel = new QLabel(Utf8(listtexts::kKeys), this);
    KeysLabel->setWordWrap(true);
    layout->addWidget(StatusLabel);
    layout->addWidget(KeysLabel);

    setTabOrder(FilterEdit, AAList);
    setTabOrder(AAList, AAGrid);
    setTabOrder(AAGrid, Preview);
    setTabOrder(Preview, PlacesTree);
    setTabOrder(PlacesTree, GridBox);
    // The filter line holds the focus from the start, so that keys which reach the window
    // before the window manager has activated it are typed into the filter, not dropped.
    FilterEdit->setFocus();
    // With FLastAA still -1 and no favourites, every count reads 0 until SetAARange and
    // SetFavorites arrive.
    UpdatePlaces();

    // Every change of the text restarts the filter.
    connect(FilterEdit, &QLineEdit::textChanged, this, &AAListWindow::ApplyFilter);
    connect(AAList->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &AAListWindow::ShowPreview);
    // Code that moves the tree itself blocks its signals, so this handler sees only the user's
    // choices.
    connect(PlacesTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (item != nullptr)
            ChoosePlace(item->data(0, Qt::UserRole).toInt());
    });
    connect(PlacesTree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) {
        const int place = item->data(0, Qt::UserRole).toInt();
        // Favourites and recent have negative numbers and no children; a heading item is filled
        // the first time it opens.
        if (place >= 0 && item->childCount() == 0)
            AddPlaceItems(item, place);
    });
    connect(GridBox, &QCheckBox::toggled, this, [this](bool on) {
        SetGrid(on);
        // Only a toggle by the user is saved; SetFavorites loads the value with the box's signals
        // blocked.
        SaveListGrid(FSettingsDir, on);
    });
    for (QListView *view : {AAList, AAGrid}) {
        connect(view, &QListView::doubleClicked, this, [this](const QModelIndex &index) {
            ChooseRow(index.row());
            ShowChosenAA();
        });
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this,
                [this, view](const QPoint &pos) { ShowRowMenu(view, pos); });
    }
    // The window filters keys for all its main controls, so Escape, Enter, Ctrl+D and the arrow
    // forwarding work wherever the focus is.
    for (QWidget *w : {static_cast<QWidget *>(FilterEdit), static_cast<QWidget *>(AAList),
                       static_cast<QWidget *>(AAGrid), static_cast<QWidget *>(Preview),
                       static_cast<QWidget *>(PlacesTree), static_cast<QWidget *>(GridBox)})
        w->installEventFilter(this);
}

void AAListWindow::ApplySavedBounds()
{
    LoadListSettings(FSettingsDir, *this, FNotices);
}

// --- the library and the filter ---

void AAListWindow::RefreshIfChanged()
{
    const FileIdentity now = IdentityOf(FPath);
    // The first call always reads, even when the identity equals the default stamp.
    if (FLoaded && now == FStamp)
        return;
    FLoaded = true;
    FStamp = now; // taken before the read: a change while reading shows next time
    StopFilter(); // it reads through the index read again now
    // Rows, cached titles and pictures are dropped before Load, since the model and delegate read
    // through FIndex and would mix the old file's rows with the new text.
    FModel->SetRows({});
    FModel->ForgetTitles();
    FPictures->Forget();
    FReadStatus = FIndex.Load(FPath);
    // The place shown stays when the library read again still has it.
    const bool inPlace = FPlace > 0 && FPlace < FPlaces.Size();
    const AnsiString path = inPlace ? FPlaces.At(FPlace).path : AnsiString();
    const bool group = inPlace && FPlaces.At(FPlace).kind == PlaceTree::Kind::Group;
    const AnsiString name = group ? FPlaces.At(FPlace).name : AnsiString();
    FPlaces = FReadStatus == ReadStatus::Ok ? PlaceTree::FromIndex(FIndex) : PlaceTree();
    if (inPlace) {
        // An empty path means the place sat right under all, so a group is searched for among
        // all's children by name.
        int found = path.empty() ? kAllPlace : FPlaces.FindPath(path);
        if (group && found >= 0)
            for (int child : FPlaces.At(found).children)
                if (FPlaces.At(child).kind == PlaceTree::Kind::Group &&
                    FPlaces.At(child).name == name)
                    found = child;
        // A miss gives a negative number, which becomes all; favourites and recent are left as
        // they are, since inPlace is false for them.
        FPlace = std::max(found, kAllPlace);
    }
    // The tree, favourites, counts and rows are redone in this order, and ApplyFilter reads the
    // FPlace and FPlaces set above.
    FillPlaceItems();
    ResolveFavorites();
    UpdatePlaces();
    ApplyFilter();
}

void AAListWindow::StopFilter()
{
    // The flag is shared so that a thread still running keeps it after FCancel is reset below.
    if (FCancel)
        FCancel->store(true);
    if (FFilterThread.joinable())
        FFilterThread.join();
    FCancel.reset();
    // Chunks already queued carry the old generation and are ignored by AddFound and FilterDone.
    ++FGeneration; // what it had still on its way is dropped
    FFiltering = false;
}

void AAListWindow::ApplyFilter()
{
    // A filter stopped before its chosen AA came keeps waiting for it.
    const int keep = FFiltering && (FKeepAhead || FModel->rowCount() == 0) ? FKeep : CurrentRowAA();
    // keep is read before StopFilter clears FFiltering. While a filter still waits for its kept
    // AA, or has shown nothing yet, that AA is carried on rather than the row chosen for the time
    // being.
    StopFilter();
    FKeep = keep;
    FKeepAhead = false;
    FModel->SetRows({});
    FEntryOf.clear();
    // Counted once here, not at every chunk the filter hands over.
    FPlaceAAs = FPlace > 0 ? AAsInPlace(FPlace) : FLastAA + 1;
    if (FPlace < 0) {
        ShowRemembered();
    } else if (FLastAA > 0 && FReadStatus == ReadStatus::Ok) { // never rows without their text
        const QString text = FilterEdit->text();
        const AnsiString bytes = ToAnsi(text);
        // A character the code page cannot hold is in no AA.
        if (text.isEmpty()) {
            // An empty filter needs no thread: the place's AAs, or the index's Filter with no
            // bytes, are set at once.
            FModel->SetRows(FPlace > 0 ? AAsOfPlace(FPlace) : FIndex.Filter({}, FLastAA));
        } else if (ToQString(bytes) == text) {
            FFiltering = true;
            FCancel = std::make_shared<std::atomic<bool>>(false);
            // The generation and last AA are copied in, so the thread works with the values of
            // this run.
            const int generation = FGeneration;
            const int last = FLastAA;
            FFilterThread = std::thread([this, bytes, last, generation, cancel = FCancel] {
                FIndex.FilterInChunks(bytes, last, cancel.get(),
                                      [this, generation](std::vector<int> &&rows) {
                                          // Each chunk is moved into a call queued to this window,
                                          // so AddFound runs on the window's thread.
                                          QMetaObject::invokeMethod(
                                              this,
                                              [this, generation, found = std::move(rows)] {
                                                  AddFound(generation, found);
                                              },
                                              Qt::QueuedConnection);
                                      });
                // FilterDone is queued after every chunk's call, so it runs after them.
                QMetaObject::invokeMethod(
                    this, [this, generation] { FilterDone(generation); }, Qt::QueuedConnection);
            });
        }
    }
    // A running filter has no rows yet here, so row 0 is asked for and ChooseRow clears the
    // choice; an empty filter or the remembered places find the kept AA at once.
    const int row = FModel->RowOfAA(keep);
    ChooseRow(row >= 0 ? row : 0);
    ShowStatus();
}

void AAListWindow::AddFound(int generation, const std::vector<int> &found)
{
    // Rows from a stopped run, or an empty chunk, change nothing.
    if (generation != FGeneration || found.empty())
        return;
    // Found in order, in the whole library: once they pass the AA kept, it is not to come.
    const bool passedKeep = found.back() > FKeep;
    std::vector<int> inPlace;
    // The thread scans the whole library; a heading place is narrowed here.
    if (FPlace > 0) // the AAs found in the place chosen
        for (int aa : found)
            if (FPlaces.Holds(FPlace, aa))
                inPlace.push_back(aa);
    const std::vector<int> &rows = FPlace > 0 ? inPlace : found;
    if (rows.empty()) {
        // Nothing is shown from this chunk, but passing the kept AA ends the wait.
        FKeepAhead = FKeepAhead && !passedKeep;
        return;
    }
    const bool first = FModel->rowCount() == 0;
    const int chosenBefore = CurrentRowAA();
    FModel->AppendRows(rows);
    const int keepRow = FModel->RowOfAA(FKeep);
    if (FKeepAhead && keepRow < 0 && passedKeep)
        FKeepAhead = false;
    // The kept AA is chosen when it arrives in the first chunk, or later while row 0, chosen
    // meanwhile, is still the choice; a row the user moved to meanwhile stays.
    if (keepRow >= 0 && (first || (FKeepAhead && chosenBefore == FModel->AAOfRow(0)))) {
        FKeepAhead = false;
        ChooseRow(keepRow);
    } else if (first) {
        // An AA of another place never comes.
        FKeepAhead = FKeep >= 0 && !passedKeep && FKeep != found.back() &&
                     (FPlace <= 0 || FPlaces.Holds(FPlace, FKeep));
        // Row 0 is chosen for now; FKeepAhead says the kept AA may still come, which is not so
        // when it is already passed, is the last AA found, or lies outside the place.
        ChooseRow(0);
    }
    ShowStatus();
}

void AAListWindow::FilterDone(int generation)
{
    if (generation != FGeneration)
        return;
    // The thread's last act was to post this call, so join waits only for its return.
    if (FFilterThread.joinable())
        FFilterThread.join();
    FCancel.reset();
    FFiltering = false;
    FKeepAhead = false;
    // No match at all clears the choice and the preview.
    if (FModel->rowCount() == 0)
        ChooseRow(-1);
    ShowStatus();
}

void AAListWindow::ShowStatus()
{
    // The remembered places count the shown rows against the store's whole list: 3 of 10
    // favourites after a filter.
    if (FPlace < 0) {
        const std::size_t total = FFavorites == nullptr       ? 0
                                  : FPlace == kFavoritesPlace ? FFavorites->Favorites().size()
                                                              : FFavorites->Recent().size();
        StatusLabel->setText(
            Utf8(listtexts::kCount).arg(FModel->rowCount()).arg(static_cast<qulonglong>(total)));
    } else if (FLastAA < 0) {
        StatusLabel->setText(Utf8(listtexts::kNoFile));
    } else if (FLastAA == 0) {
        StatusLabel->setText(Utf8(listtexts::kNoAA));
    } else if (FReadStatus != ReadStatus::Ok) {
        StatusLabel->setText(
            Utf8(FIndex.RefusedAsTooBig() ? listtexts::kTooBig : listtexts::kReadFailed));
    } else {
        // Heading places and all count against FPlaceAAs, worked out once in ApplyFilter.
        const int aasInRange = FPlaceAAs;
        StatusLabel->setText(Utf8(listtexts::kCount).arg(FModel->rowCount()).arg(aasInRange) +
                             FBoardText);
    }
}

// --- choosing and showing ---

void AAListWindow::ChooseRow(int row)
{
    // Out of range, including -1 and an empty model, clears the choice and the preview.
    if (row < 0 || row >= FModel->rowCount()) {
        AAList->setCurrentIndex(QModelIndex());
        Preview->clear();
        return;
    }
    const QModelIndex index = FModel->index(row);
    AAList->setCurrentIndex(index);
    // Setting AAList's index moves the grid too through the shared selection model, but only the
    // shown view is scrolled.
    ShownView()->scrollTo(index);
}

int AAListWindow::ChosenAA()
{
    SettleChoice();
    return CurrentRowAA();
}

int AAListWindow::CurrentRowAA() const
{
    return FModel->AAOfRow(AAList->currentIndex().row());
}

void AAListWindow::ShowPreview()
{
    const int aa = CurrentRowAA();
    // With no AA the board size goes too, and the status is redrawn only when it had one.
    if (aa < 0) {
        Preview->clear();
        if (!FBoardText.isEmpty()) {
            FBoardText.clear();
            ShowStatus();
        }
        return;
    }
    VectorLineList lines;
    FIndex.AppendLines(aa, lines);
    AnsiString text;
    // Lines are joined with newlines between them, none after the last.
    for (int i = 0; i < lines.Count(); ++i) {
        if (i > 0)
            text += '\n';
        text += lines.Lines()[static_cast<std::size_t>(i)];
    }
    Preview->setPlainText(ToDisplayQString(text));
    // With a board's profile, the status line says what the board counts of it.
    const std::optional<std::string> board = BoardSizeOfLines(lines.Lines(), FSettingsDir);
    FBoardText = board ? Utf8(listtexts::kBoardSize).arg(ToQString(*board)) : QString();
    ShowStatus();
}

void AAListWindow::SettleChoice()
{
    // What the filter found so far waits in the queue; the rest may still be coming.
    while (FFiltering && (FModel->rowCount() == 0 || FKeepAhead)) {
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        // The 1 ms pause lets the filter thread post more between rounds.
        if (FFiltering && (FModel->rowCount() == 0 || FKeepAhead))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void AAListWindow::ShowChosenAA(bool stay)
{
    SettleChoice(); // Enter typed right after the filter chooses the row it will choose
    const int aa = ChosenAA();
    if (aa < 0)
        return;
    // The signal's second argument is the opposite of stay.
    emit AAChosen(aa, !stay);
}

// --- showing, hiding, keys ---

void AAListWindow::BringToFront()
{
    show();
    raise();
    activateWindow();
    FilterEdit->setFocus(Qt::OtherFocusReason);
    FilterEdit->selectAll();
}

void AAListWindow::SetStayOnTop(bool on)
{
    ::SetStayOnTop(this, on);
}

void AAListWindow::SetAARange(int lastAA)
{
    // Before the first load the range is only stored; showEvent or activation loads with it.
    if (lastAA == FLastAA)
        return;
    FLastAA = lastAA;
    // Taken again while the list was filled (F5): the list follows at once.
    if (FLoaded) {
        // RefreshIfChanged does nothing when the file is unchanged, so the counts and rows are
        // redone for the new range here in any case.
        RefreshIfChanged();
        UpdatePlaces();
        ApplyFilter();
    }
}

void AAListWindow::SetCurrentAA(int index)
{
    FCurrentAA = index;
}

void AAListWindow::showEvent(QShowEvent *event)
{
    RefreshIfChanged();
    // While a filter is still running the AA may not be found yet, and then nothing is chosen.
    const int row = FModel->RowOfAA(FCurrentAA);
    if (row >= 0)
        ChooseRow(row);
    QWidget::showEvent(event);
}

bool AAListWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        RefreshIfChanged();
    return QWidget::event(event);
}

bool AAListWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    // Ctrl+D is taken before the switch, so it works in every filtered control, the preview
    // included.
    if (key->key() == Qt::Key_D && (key->modifiers() & Qt::ControlModifier) != 0) {
        ToggleChosenFavorite();
        return true;
    }
    switch (key->key()) {
    case Qt::Key_Escape:
        hide();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // In the preview, Enter goes on to the default handling.
        if (watched == Preview)
            break;
        ShowChosenAA((key->modifiers() & Qt::ShiftModifier) != 0);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (watched == FilterEdit) {
            // The filter line has no use for them: they move through the list.
            QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text());
            QCoreApplication::sendEvent(ShownView(), &copy);
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void AAListWindow::closeEvent(QCloseEvent *event)
{
    event->ignore(); // the window lives until the program ends
    hide();
}

// --- places, favourites and the grid ---

void AAListWindow::SetFavorites(FavoritesStore *favorites, AnsiString settingsDir)
{
    FFavorites = favorites;
    FSettingsDir = std::move(settingsDir);
    {
        // Signals are blocked so that loading the saved choice does not save it back; SetGrid
        // applies it below.
        const QSignalBlocker quiet(GridBox);
        GridBox->setChecked(LoadListGrid(FSettingsDir));
    }
    SetGrid(GridBox->isChecked());
    // Before the first load there is no index to resolve against; RefreshIfChanged resolves later.
    if (FLoaded)
        ResolveFavorites();
    UpdatePlaces();
}

void AAListWindow::ResolveFavorites()
{
    // Without a store or a readable index nothing can be matched.
    if (FFavorites == nullptr || FReadStatus != ReadStatus::Ok)
        return;
    IndexHashes hashes(FIndex, FPath, FStamp);
    FFavorites->Resolve(hashes);
    if (FFavorites->Changed())
        SaveFavorites(); // the numbers found anew, for a quicker find next time
}

void AAListWindow::SaveFavorites()
{
    if (FFavorites != nullptr && !::SaveFavorites(*FFavorites, FSettingsDir))
        FNotices.ShowNotice(AnsiFromUtf8(notices::kFavoritesSaveFailed));
}

void AAListWindow::FavoritesChanged()
{
    UpdatePlaces();
    // Only the remembered places show favourites as rows; heading places keep theirs.
    if (FPlace < 0)
        ApplyFilter();
}

void AAListWindow::UpdatePlaces()
{
    const auto count = [](std::size_t n) { return static_cast<qulonglong>(n); };
    FFavoritesItem->setText(
        0, Utf8(listtexts::kFavoritesPlace)
               .arg(count(FFavorites != nullptr ? FFavorites->Favorites().size() : 0)));
    FRecentItem->setText(0,
                         Utf8(listtexts::kRecentPlace)
                             .arg(count(FFavorites != nullptr ? FFavorites->Recent().size() : 0)));
    // FLastAA -1 shows 0, and 99 shows 100.
    FAllItem->setText(0, Utf8(listtexts::kAllPlace).arg(std::max(FLastAA + 1, 0)));
}

void AAListWindow::ChoosePlace(int place)
{
    // Choosing the place already shown does not restart the filter.
    if (place == FPlace)
        return;
    FPlace = place;
    // Blocking the tree's signals stops currentItemChanged from calling back into ChoosePlace;
    // when the choice came from the tree, its item is already current.
    if (QTreeWidgetItem *item = PlaceItem(place);
        item != nullptr && item != PlacesTree->currentItem()) {
        const QSignalBlocker quiet(PlacesTree);
        PlacesTree->setCurrentItem(item);
    }
    ApplyFilter();
}

void AAListWindow::ShowRemembered()
{
    if (FFavorites == nullptr)
        return;
    const bool recent = FPlace == kRecentPlace;
    const std::vector<FavoriteEntry> &list =
        recent ? FFavorites->Recent() : FFavorites->Favorites();
    const QString filter = FilterEdit->text();
    const AnsiString bytes = ToAnsi(filter);
    const bool held = ToQString(bytes) == filter; // else a character no AA can hold
    const bool readable = FLoaded && FReadStatus == ReadStatus::Ok;
    std::vector<AAListModel::Entry> entries;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const FavoriteEntry &e = list[i];
        // Only an AA the main window pages to is shown as one; any other reads as gone.
        const int aa = readable && e.aa >= 0 && e.aa <= FLastAA ? e.aa : -1;
        // A gone AA is matched against its remembered first line instead of the library text; a
        // character the code page cannot hold hides every entry.
        if (!filter.isEmpty() &&
            (!held || !FilterFinds(bytes, aa, aa >= 0 ? FIndex.Text(aa) : e.firstLine)))
            continue;
        const QString note =
            recent ? Utf8(listtexts::kCopiedTimes).arg(static_cast<qlonglong>(e.count)) : QString();
        entries.push_back({aa, ToDisplayQString(e.firstLine), note});
        // FEntryOf maps each shown row back to its position in the store's list, which is how a
        // gone favourite is removed.
        FEntryOf.push_back(i);
    }
    FModel->SetEntries(entries);
}

void AAListWindow::ToggleChosenFavorite()
{
    if (FFavorites == nullptr)
        return;
    // The row the filter settles on is the one toggled.
    SettleChoice(); // typed right after the filter, as Enter is
    const int row = ShownView()->currentIndex().row();
    if (row < 0)
        return;
    const int aa = FModel->AAOfRow(row);
    if (aa >= 0) {
        const AnsiString bytes = FIndex.Text(aa);
        // None read: the file is no longer the one the rows show (it is read again), or the
        // AA holds nothing, which no hash finds again.
        if (bytes.empty()) {
            RefreshIfChanged();
            return;
        }
        FFavorites->ToggleFavorite(aa, bytes, FIndex.TitleLine(aa));
    } else if (FPlace == kFavoritesPlace && static_cast<std::size_t>(row) < FEntryOf.size()) {
        FFavorites->RemoveFavorite(FEntryOf[static_cast<std::size_t>(row)]);
    } else {
        // A gone recent entry has nothing to toggle.
        return;
    }
    SaveFavorites();
    UpdatePlaces();
    if (FPlace == kFavoritesPlace) {
        ApplyFilter();
        // The choice stays at the same row or the new last one: removing row 4 of 5 leaves row 3
        // chosen.
        ChooseRow(std::min(row, FModel->rowCount() - 1));
    }
}

void AAListWindow::ShowRowMenu(QListView *view, const QPoint &pos)
{
    const QModelIndex index = view->indexAt(pos);
    if (!index.isValid() || FFavorites == nullptr)
        return;
    ChooseRow(index.row());
    const int aa = FModel->AAOfRow(index.row());
    const bool favourite =
        aa >= 0 ? FFavorites->IsFavorite(FIndex.Text(aa)) : FPlace == kFavoritesPlace;
    if (aa < 0 && !favourite)
        return;
    QMenu menu(this);
    menu.addAction(Utf8(favourite ? listtexts::kRemoveFavorite : listtexts::kAddFavorite), this,
                   &AAListWindow::ToggleChosenFavorite);
    menu.exec(view->viewport()->mapToGlobal(pos));
}

void AAListWindow::SetGrid(bool on)
{
    if (GridBox->isChecked() != on) {
        const QSignalBlocker quiet(GridBox);
        GridBox->setChecked(on);
    }
    const bool focused = ShownView()->hasFocus();
    FViews->setCurrentWidget(on ? AAGrid : AAList);
    // Pictures want room for three cells a row: the preview gives it up.
    QList<int> sizes = FSplitter->sizes();
    // With, say, 100-pixel cells the grid wants 324 pixels; the preview gives up at most two
    // thirds of its width.
    const int wanted = 3 * AAPictureDelegate::CellSize().width() + 24;
    if (on && sizes.size() == 3 && sizes[1] < wanted && sizes[2] > 0) {
        const int moved = std::min(wanted - sizes[1], sizes[2] * 2 / 3);
        sizes[1] += moved;
        sizes[2] -= moved;
        FSplitter->setSizes(sizes);
    }
    // The current index is shared, so the newly shown view scrolls to the same row.
    ShownView()->scrollTo(ShownView()->currentIndex());
    // Focus follows only when the old view had it, so typing in the filter is not interrupted.
    if (focused)
        ShownView()->setFocus();
}

QListView *AAListWindow::ShownView() const
{
    return FViews->currentWidget() == AAGrid ? AAGrid : AAList;
}

// --- the library's places ---

std::vector<int> AAListWindow::AAsOfPlace(int place) const
{
    std::vector<int> aas;
    // Ranges run from first up to but not including end, cut at FLastAA.
    for (const PlaceTree::Range &r : FPlaces.TotalRanges(place))
        for (int aa = r.first; aa < r.end && aa <= FLastAA; ++aa)
            aas.push_back(aa);
    return aas;
}

int AAListWindow::AAsInPlace(int place) const
{
    int n = 0;
    for (const PlaceTree::Range &r : FPlaces.TotalRanges(place))
        n += std::max(0, std::min(r.end, FLastAA + 1) - r.first);
    return n;
}

void AAListWindow::FillPlaceItems()
{
    const QSignalBlocker quiet(PlacesTree); // the place chosen stays as it is
    // Old heading items are deleted; the three fixed items stay.
    qDeleteAll(FAllItem->takeChildren());
    AddPlaceItems(FAllItem, kAllPlace);
    // PlaceItem makes the ancestors' items on the way, so a nested place kept from before is
    // found.
    if (QTreeWidgetItem *item = PlaceItem(FPlace))
        PlacesTree->setCurrentItem(item);
    else
        PlacesTree->setCurrentItem(FAllItem);
}

// A place's children as items; a child that has children of its own gets them when it is
// opened, so a collection of a hundred thousand headings costs only the items looked at.
void AAListWindow::AddPlaceItems(QTreeWidgetItem *parent, int place)
{
    if (place < 0 || place >= FPlaces.Size())
        return;
    QList<QTreeWidgetItem *> items;
    for (int child : FPlaces.At(place).children) {
        const PlaceTree::Place &p = FPlaces.At(child);
        auto *item = new QTreeWidgetItem;
        item->setText(0, Utf8(listtexts::kHeadingPlace).arg(ToDisplayQString(p.name)).arg(p.total));
        item->setData(0, Qt::UserRole, child);
        // The indicator shows without items, so the item can be opened and itemExpanded fills it.
        if (!p.children.empty())
            item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        items.push_back(item);
    }
    parent->addChildren(items);
}

QTreeWidgetItem *AAListWindow::PlaceItem(int place)
{
    // Favourites and recent are checked before the range test, since their numbers are negative.
    if (place == kFavoritesPlace)
        return FFavoritesItem;
    if (place == kRecentPlace)
        return FRecentItem;
    if (place < 0 || place >= FPlaces.Size())
        return nullptr;
    if (place == kAllPlace)
        return FAllItem;
    // This recurses up to all, filling each ancestor that has no items yet on the way.
    QTreeWidgetItem *parent = PlaceItem(FPlaces.At(place).parent);
    if (parent == nullptr)
        return nullptr;
    if (parent->childCount() == 0)
        AddPlaceItems(parent, FPlaces.At(place).parent);
    for (int i = 0; i < parent->childCount(); ++i)
        if (parent->child(i)->data(0, Qt::UserRole).toInt() == place)
            return parent->child(i);
    return nullptr;
}
