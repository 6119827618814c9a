#pragma once

// The designed names of the main window ("Zubrik"):
// TForm1: the main window
// Memo1: the AA on display, read-only
// Button1: "<<", ten AAs back
// Button2: "<", one AA back
// Button3: ">", one AA on
// Button4: ">>", ten AAs on
// Button5: "ClipBoard", copies the reply
// GroupBox1: "レス番入力", holds the reply-number fields
// GroupBox2: "ウィンドウ設定", holds the two boxes
// CheckBox1: "常に前面表示", keeps the window (and an open AA list) on top
// CheckBox2: "ぴけらチェッカー起動", shows and hides the checker
// StatusBar1: the status bar: the AA's number and the count, then the notices
// Timer1: clears a notice after ten seconds
// FCurrentAA: the AA on display; FAACount: the last AA's number, -1 without a library
// FAnchorEdits: the reply-number fields 1 to 20; FLastInserted: what each put into the AA
// FormCreate: reads section "zubrik"; FormShow: counts the AAs and shows AA 0
// FormDestroy: writes the settings, once, when the window is destroyed

#include <QFileSystemWatcher>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QWidget>
#include <array>
#include <memory>

#include "aalib/aalibrary.h"
#include "aalib/replynumbers.h"
#include "favorites/favoritesstore.h"
#include "mainwindow/aaview.h"
#include "platform/controls/labelededit.h"
#include "platform/notices/notifier.h"
#include "platform/files/filewatch.h"
#include "platform/desktop/outerboundswindow.h"
#include "platform/controls/releasecheckbox.h"
#include "platform/controls/statusbar.h"
#include "settings/settingswindow.h"

// The main window: one AA at a time, the paging buttons, the reply-number fields, the
// copy to the clipboard, notices and stay-on-top.
class TForm1 : public QWidget,
               public Notifier,
               public AnchorFields,
               public OuterBoundsWindow<MainSettingsWindow>
{
    Q_OBJECT

public:
    // `dir` is the executable directory (trailing separator) holding the program's files.
    explicit TForm1(AnsiString dir);
    // The library and the settings in folders of their own (trailing separators).
    TForm1(AnsiString libraryDir, AnsiString settingsDir);
    // Runs FormDestroy unless it has run.
    ~TForm1() override;

    // The checker's bounds, saved with this window's own; without them FormDestroy writes
    // nothing, as a main window alone has no checker whose section it could keep.
    void SetCheckerBounds(const SettingsWindow *checker);
    const SettingsWindow *CheckerBounds() const { return FCheckerBounds; }
    // The AA list's bounds once the list exists; its section is saved only then.
    void SetListBounds(const SettingsWindow *list);
    // Where every copied AA is remembered as a recent one, written to its file in the
    // settings folder after each copy; null: copies are not remembered.
    void SetFavorites(FavoritesStore *favorites);

    void ShowNotice(const AnsiString &text) override;
    // A notice of our own fixed texts (UTF-8), shown as ShowNotice shows one.
    void ShowFixedNotice(const char *utf8);
    // A notice beside the designed ones: given only into an empty notice panel, so that
    // the not-found text and the start-up notices are never displaced.
    void AddNotice(const QString &text);
    void ShowAA(int index);
    // Shows AA `index` from what the action has read.
    void ShowAA(int index, const AAReading &reading);
    // Ctrl+L, F3 and the AA view's menu entry: asks for the AA list (ListRequested).
    void OpenList();
    // F5: takes the AA count again (FAACount). With a library of AAs where there was none
    // it sets the view up; without one it shows the not-found text and hides the fields,
    // keeping their numbers; otherwise it shows AA min(FCurrentAA, count) with the numbers
    // put back. Tells the others the new count (AACountTaken) and the AA on display.
    void ReloadLibrary();
    // Writes the settings: the nine keys, then the list's section when the list exists; a
    // failure shows the one message box. Runs once, at the latest when the window goes.
    void FormDestroy();

public slots:
    // Shows AA `index` the way a page turn does; the AA list's choice.
    void GoToAA(int index);
    // Brings the window forward and activates it with reply-number field 1 focused when it is
    // shown, ClipBoard otherwise, so that the number typed next goes into the reply.
    void ActivateForReply();
    // Unticks CheckBox2 without running its handlers: the checker was hidden by its close box.
    void UntickCheckBox2();

signals:
    // A click or key on CheckBox2 was released: the checker is to be shown as the box says,
    // and raised when shown.
    void CheckerBoxToggled(bool shown);
    // CheckBox1 was put into effect (at the start too): the AA list follows it.
    void StayOnTopChanged(bool on);
    // The AA list was asked for; it takes the stay-on-top state given.
    void ListRequested(bool stayOnTop);
    // AA `index` is the one on display now (a page turn, the start, a choice in the list).
    void AAShown(int index);
    // The AA count was taken, when the window was first shown or by F5: FAACount, the last AA
    // paged to.
    void AACountTaken(int lastAA);
    // The window was closed: the other windows are hidden and the program ends.
    void Closed();
    // A copy went to the recent AAs (the favourites store changed).
    void FavoritesChanged();

public:
    // Handlers, public so that tests can drive them as the events would.
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Timer1Timer();
    void CheckBox1KeyUp();
    void CheckBox1MouseUp();
    void CheckBox2KeyUp();
    void CheckBox2MouseUp();

    // Controls, named as designed.
    QPlainTextEdit *Memo1;
    QPushButton *Button1;
    QPushButton *Button2;
    QPushButton *Button3;
    QPushButton *Button4;
    QPushButton *Button5;
    QGroupBox *GroupBox1;
    QGroupBox *GroupBox2;
    TCheckBox *CheckBox1;
    TCheckBox *CheckBox2;
    TStatusBar *StatusBar1;
    QLabel *PositionPanel; // status bar panel 0
    QLabel *NoticePanel;   // status bar panel 1
    QTimer *Timer1;

    int FCurrentAA = 0;
    int FAACount = -1; // the last navigable AA index, not a count; -1: no file or unreadable
    // The 20 reply-number fields, 1 to 20; null before SetupView has run. Each field is built
    // when it is first shown or reached here, the fields before it first, so that start-up
    // builds only those AA 0 shows; a field not built yet is an empty, hidden one.
    class AnchorEditList
    {
    public:
        explicit AnchorEditList(TForm1 &form) : form_(form) {}
        TLabeledEdit *operator[](int k) const { return form_.AnchorEdit(k); }

    private:
        TForm1 &form_;
    };
    const AnchorEditList FAnchorEdits{*this};
    std::array<AnsiString, kMaxAnchorFields + 1> FLastInserted; // 1 to 20

    AAView &View() { return *FView; }
    AALibrary &Library() { return FLibrary; }

    // The reply-number fields as the anchor rules see them.
    int FieldCount() const override;
    AnsiString FieldLabel(int field) const override;
    AnsiString FieldText(int field) const override;
    AnsiString LastInserted(int k) const override;
    void SetLastInserted(int k, const AnsiString &text) override;

    // The window as the settings see it: outer bounds (OuterBoundsWindow) and CheckBox1.
    bool StayOnTopChecked() const override;
    void SetStayOnTopChecked(bool checked) override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void CreateControls();
    void CreateStatusBar();
    void CreateKeys();
    void ShowMemo1Menu(const QPoint &pos);
    void SetTabOrder();
    void FormCreate();
    void FormShow();
    void GiveAddedNotices();
    void SetupView(const AAReading &first);
    void UpdateNavButtons();
    void ShowNoticeText(const QString &text);
    // The copied AA (its bytes as read) goes to the top of the recent AAs and the file is
    // written; `copied` is the notice the copy gave, kept when the write fails.
    void RememberCopy(const AnsiString &aaBytes, const char *copied);
    void ShowNoLibrary();
    void RestartNoticeTimer();
    void ApplyStayOnTop();
    void ShowPosition();
    void Page(int index);
    // Says once (until F5) that the library changed on disk since it was last read.
    void NoteLibraryChange(const AAReading &reading);
    void HideAnchorEdits();
    // Watches the library and its folder from when the count is taken, to tell a change
    // at once, not only at the next action.
    void WatchLibrary();
    void LibraryTouched();
    // Page, then tells the others which AA is on display.
    void TurnTo(int index);

    void CreateAnchorEdits();
    TLabeledEdit *AnchorEdit(int k);
    void BuildAnchorEdits(int upTo);
    void ShowAnchorEdits(int count);
    void ClearAnchorEdits();
    void FreeAnchorEdits();
    // The shown field `widget` is (1 to 20), or 0; the first shown field without a number,
    // or 0; and the keyboard to shown field `k`, when there is one.
    int ShownFieldOf(const QWidget *widget) const;
    int FirstEmptyShownField() const;
    void FocusField(int k);

    QString FNoLibraryText; // what ShowNoLibrary last put into the notice panel
    AnsiString FSettingsDir;
    FavoritesStore *FFavorites = nullptr; // where a copy is remembered; none in some tests
    AALibrary FLibrary;
    std::unique_ptr<AAView> FView;
    const SettingsWindow *FCheckerBounds = nullptr;
    const SettingsWindow *FListBounds = nullptr;
    bool FShown = false;
    bool FChangeTold = false;    // the change of the library was told since the count was taken
    bool FChangePending = false; // a change was read but not told yet
    QFileSystemWatcher *FWatcher = nullptr;
    FileIdentity FWatchedIdentity; // the library as it was when the count was taken
    bool FDestroyed = false;       // FormDestroy has run
    bool FFieldsCreated = false;   // CreateAnchorEdits has run
    std::array<TLabeledEdit *, kMaxAnchorFields + 1> FBuiltEdits{}; // 1 to FBuiltCount
    int FBuiltCount = 0;
};
