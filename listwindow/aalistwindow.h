#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QWidget>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "aalib/aaindex.h"
#include "aalib/headings.h"
#include "favorites/favoritesstore.h"
#include "listwindow/aalistmodel.h"
#include "listwindow/aapicture.h"
#include "platform/text/ansistring.h"
#include "platform/files/filebytes.h"
#include "platform/files/filewatch.h"
#include "platform/notices/notifier.h"
#include "platform/desktop/outerboundswindow.h"
#include "settings/settingswindow.h"

// The AA list: every AA the main window pages through, narrowed by a filter as it is
// typed, with a read-only preview of the chosen AA at its real size. Enter or a
// double-click shows that AA in the main window and hands the keyboard back to it, for
// the reply number; Shift+Enter shows it and keeps the list active. The list stays open.
// On its left the places: the favourite AAs, the AAs copied last, and all of them, with the
// library's headings as a tree below; the AAs show as rows or as pictures (the grid).
class AAListWindow : public QWidget, public OuterBoundsWindow<SettingsWindow>
{
    Q_OBJECT

public:
    // `dir` is the library's folder (trailing separator); reads section "list" of the
    // settings in `settingsDir` (the library's folder when empty), failures reported to
    // `notices`.
    AAListWindow(AnsiString dir, Notifier &notices, AnsiString settingsDir = {});
    ~AAListWindow() override;

    // A filter is still reading the library; its rows so far are shown.
    bool Filtering() const { return FFiltering; }

    // The AA of the chosen row, or -1, once the row the running filter leaves chosen is known.
    int ChosenAA();
    // Chooses row `row` and previews its AA; no row (and an empty preview) for -1.
    void ChooseRow(int row);
    // Tells the main window to show the chosen AA (AAChosen), and to take the keyboard
    // unless `stay`.
    void ShowChosenAA(bool stay = false);

    const AAIndex &Index() const { return FIndex; }
    AAListModel &Model() { return *FModel; }

    // The favourite and recent AAs (the one store the main window records its copies in)
    // and the settings folder their file lives in; without them the list has neither.
    void SetFavorites(FavoritesStore *favorites, AnsiString settingsDir);
    // Ctrl+D and the rows' context menu: the chosen AA becomes a favourite, or stops being
    // one (a favourite gone from the library too), and the file is written.
    void ToggleChosenFavorite();

    // The places, as PlacesTree holds them: a place of the library's headings by its
    // number, or one of these.
    static constexpr int kFavoritesPlace = -1;
    static constexpr int kRecentPlace = -2;
    static constexpr int kAllPlace = 0;
    // Shows the AAs of place `place` (narrowed by the filter as ever).
    void ChoosePlace(int place);
    int Place() const { return FPlace; }

    // The AAs as pictures or as rows; the choice is kept in section "list" of the settings.
    void SetGrid(bool on);
    bool Grid() const { return GridBox->isChecked(); }
    const AAPictureDelegate &Pictures() const { return *FPictures; }
    // The library's places by its headings, as last read.
    const PlaceTree &Places() const { return FPlaces; }
    // The tree's item of place `place` (made when its parent is first opened), or null.
    QTreeWidgetItem *PlaceItem(int place);

    // Controls.
    QLineEdit *FilterEdit;
    QCheckBox *GridBox;      // the AAs as pictures
    QTreeWidget *PlacesTree; // favourites, recent, all and the headings' tree
    QListView *AAList;
    QListView *AAGrid;       // the same rows as pictures
    QPlainTextEdit *Preview; // the chosen AA
    QLabel *StatusLabel;     // how many AAs, or why there are none
    QLabel *KeysLabel;       // the keys of both windows

public slots:
    // Shows, raises and activates the window, with the AA on display chosen when the
    // filter lets it through; the filter keeps its text, selected, so typing replaces it.
    void BringToFront();
    void SetStayOnTop(bool on);
    // The range the list holds, AAs 0 to `lastAA`, the last AA the main window pages to (its
    // FAACount; none while it is 0 or less). It takes effect when the list is next filled.
    void SetAARange(int lastAA);
    // The AA on display in the main window, chosen when the list is shown.
    void SetCurrentAA(int index);
    // The favourites changed elsewhere (a copy went to the recent AAs): the places follow.
    void FavoritesChanged();

signals:
    // AA `index` was chosen for the main window, which takes the keyboard when
    // `mainTakesKeyboard` (Enter, a double-click; not Shift+Enter).
    void AAChosen(int index, bool mainTakesKeyboard);

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void CreateControls();
    void ApplySavedBounds();
    // Reads the library again when the file changed since it was last read.
    void RefreshIfChanged();
    void ApplyFilter();
    // Cancels the filter that runs, if any, and waits for its thread to end.
    void StopFilter();
    // Rows found by filter run `generation`, and its end.
    void AddFound(int generation, const std::vector<int> &found);
    void FilterDone(int generation);
    // Waits, while the filter runs, until the row it leaves chosen is known: its first AA
    // found, or the AA chosen before it when that comes too; the rest may still be coming.
    void SettleChoice();
    void ShowPreview();
    // The AA of the row chosen now, or -1.
    int CurrentRowAA() const;
    void ShowStatus();
    // The favourite or recent AAs, narrowed by the filter, as the rows.
    void ShowRemembered();
    // The places' names with their counts.
    void UpdatePlaces();
    // Finds the favourites' AAs in the library read again.
    void ResolveFavorites();
    void SaveFavorites();
    void ShowRowMenu(QListView *view, const QPoint &pos);
    // The library's places under "すべて", each folder's children made when it is opened.
    void FillPlaceItems();
    void AddPlaceItems(QTreeWidgetItem *parent, int place);
    // The AAs of place `place` up to the range's last, in order.
    std::vector<int> AAsOfPlace(int place) const;
    int AAsInPlace(int place) const;
    // The view that shows the rows now: AAList, or AAGrid.
    QListView *ShownView() const;

    AnsiString FPath;
    AnsiString FDir;
    AnsiString FSettingsDir;
    FavoritesStore *FFavorites = nullptr;
    int FPlace = kAllPlace;
    PlaceTree FPlaces;
    int FPlaceAAs = 0;  // the AAs of the place shown, up to the range's last
    QString FBoardText; // the chosen AA's size as the board counts it, with a profile
    // In the favourite and recent places: the entry of each row.
    std::vector<std::size_t> FEntryOf;
    QStackedWidget *FViews = nullptr;
    QSplitter *FSplitter = nullptr;
    AAPictureDelegate *FPictures = nullptr;
    QTreeWidgetItem *FFavoritesItem = nullptr;
    QTreeWidgetItem *FRecentItem = nullptr;
    QTreeWidgetItem *FAllItem = nullptr;
    Notifier &FNotices;
    int FLastAA = -1; // the last AA of the range: the list holds FLastAA + 1 AAs
    int FCurrentAA = 0;
    AAIndex FIndex;
    AAListModel *FModel = nullptr;
    FileIdentity FStamp; // the file last read: a rewrite with its old size and times shows too
    bool FLoaded = false;
    ReadStatus FReadStatus = ReadStatus::Missing;
    // The filter reads the library on a thread of its own, stopped and started again by
    // every change of the filter text; what it finds comes back through queued calls.
    std::thread FFilterThread;
    std::shared_ptr<std::atomic<bool>> FCancel;
    int FGeneration = 0;
    bool FFiltering = false;
    int FKeep = -1;          // the AA chosen when the filter changed, chosen again when found
    bool FKeepAhead = false; // the first row was chosen for it until it comes
};
