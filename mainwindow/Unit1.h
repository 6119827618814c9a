#pragma once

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
#include "mainwindow/aaview.h"
#include "mainwindow/checkerlink.h"
#include "mainwindow/listlink.h"
#include "platform/controls/labelededit.h"
#include "platform/notices/notifier.h"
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
public:
    // `dir` is the executable directory (trailing separator) holding the program's files.
    explicit TForm1(AnsiString dir);
    // The library and the settings in folders of their own (trailing separators).
    TForm1(AnsiString libraryDir, AnsiString settingsDir);
    ~TForm1() override;

    // Connects the checker window once it exists; until then the settings keep its defaults.
    void AttachChecker(CheckerLink *checker);
    // Connects the AA list window (made when first asked for).
    void AttachList(ListLink *list);

    void ShowNotice(const AnsiString &text) override;
    // A notice beside the designed ones: given only into an empty notice panel, so that
    // the not-found text and the start-up notices are never displaced.
    void AddNotice(const AnsiString &text);
    void ShowAA(int index);
    // Shows AA `index` the way a page turn does; the AA list calls it.
    void GoToAA(int index);
    // Ctrl+L, F3 and the AA view's menu entry.
    void OpenList();
    // Brings the window forward and activates it with reply-number field 1 focused when it is
    // shown, ClipBoard otherwise, so that the number typed next goes into the reply.
    void ActivateForReply();
    void FormDestroy();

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
    int FAACount = -1;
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
    bool CheckBox1Checked() const override;
    void SetCheckBox1Checked(bool checked) override;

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
    void SetupView();
    void UpdateNavButtons();
    void RestartNoticeTimer();
    void ApplyStayOnTop();
    void ShowPosition();
    void Page(int index);

    void CreateAnchorEdits();
    TLabeledEdit *AnchorEdit(int k);
    void BuildAnchorEdits(int upTo);
    void ShowAnchorEdits(int count);
    void ClearAnchorEdits();
    void FreeAnchorEdits();

    AnsiString FSettingsDir;
    AALibrary FLibrary;
    std::unique_ptr<AAView> FView;
    CheckerLink *FChecker = nullptr;
    ListLink *FList = nullptr;
    bool FShown = false;
    bool FFieldsCreated = false;                                    // CreateAnchorEdits has run
    std::array<TLabeledEdit *, kMaxAnchorFields + 1> FBuiltEdits{}; // 1 to FBuiltCount
    int FBuiltCount = 0;
};
