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
#include "platform/labelededit.h"
#include "platform/notifier.h"
#include "platform/outerboundswindow.h"
#include "platform/releasecheckbox.h"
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
    ~TForm1() override;

    // Connects the checker window once it exists; until then the settings keep its defaults.
    void AttachChecker(CheckerLink *checker);

    void ShowNotice(const AnsiString &text) override;
    void ShowAA(int index);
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
    QStatusBar *StatusBar1;
    QLabel *PositionPanel; // status bar panel 0
    QLabel *NoticePanel;   // status bar panel 1
    QTimer *Timer1;

    int FCurrentAA = 0;
    int FAACount = -1;
    std::array<TLabeledEdit *, kMaxAnchorFields + 1> FAnchorEdits{}; // 1 to 20
    std::array<AnsiString, kMaxAnchorFields + 1> FLastInserted;      // 1 to 20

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
    void SetTabOrder();
    void FormCreate();
    void FormShow();
    void ShowFontFallback();
    void SetupView();
    void UpdateNavButtons();
    void RestartNoticeTimer();
    void ApplyStayOnTop();
    void ShowPosition();
    void Page(int index);

    void CreateAnchorEdits();
    void ShowAnchorEdits(int count);
    void ClearAnchorEdits();
    void FreeAnchorEdits();

    AnsiString FDir;
    AALibrary FLibrary;
    std::unique_ptr<AAView> FView;
    CheckerLink *FChecker = nullptr;
    bool FShown = false;
};
