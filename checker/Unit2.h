#pragma once

// The designed names of the checker window ("ぴけらチェッカー"):
// TForm2: the checker window; closing it only hides it
// CheckListBox1: the words, "ぴけら" and the lines of search.txt, each with its tick box
// RichEdit1: the text to judge, ticked words' characters shown in bold red
// Button1: "クリア", empties the text
// Button2: "貼り付け", pastes the clipboard's text in place of the text
// Button3: "判定", marks every character of the text that occurs in a ticked word
// StatusBar1: the status bar, with its size grip
// Button1Click, Button2Click, Button3Click: what the three buttons do
// FormCreate: reads section "pikera" of the settings and the words
// FormClose: the close box; hides the window and tells the main window

#include <QPushButton>
#include <QStatusBar>
#include <QWidget>
#include <memory>
#include <vector>

#include "checker/richedit.h"
#include "checker/richview.h"
#include "checker/wordlist.h"
#include "platform/text/ansistring.h"
#include "platform/controls/checklistbox.h"
#include "platform/notices/notifier.h"
#include "platform/desktop/outerboundswindow.h"
#include "settings/settingswindow.h"

// The checker window: a word list with tick boxes, and a text view in which the judge
// shows bold red every character that occurs in a ticked word.
class TForm2 : public QWidget, public OuterBoundsWindow<SettingsWindow>
{
    Q_OBJECT

public:
    // `dir` is the executable directory (trailing separator); failures are reported to
    // `notices`.
    TForm2(AnsiString dir, Notifier &notices);
    // The word list and the settings in folders of their own (trailing separators).
    TForm2(AnsiString libraryDir, AnsiString settingsDir, Notifier &notices);

    // Handlers, public so that tests can drive them as the events would.
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void FormClose();

    // The word list's words as bytes, in list order, and those whose box is ticked.
    int WordCount() const { return FWords.Count(); }
    AnsiString Word(int index) const { return AnsiString(FWords.Word(index)); }
    std::vector<AnsiString> TickedWords() const;

    RichView &View()
    {
        EnsureControls();
        return *FView;
    }

    // A control of this window. The window starts hidden, so its controls are built the
    // first time it is shown or anything reaches for one of them.
    template <typename T> class Control
    {
    public:
        explicit Control(TForm2 &form) : form_(form) {}
        T *get() const
        {
            form_.EnsureControls();
            return control_;
        }
        T *operator->() const { return get(); }
        operator T *() const { return get(); }

    private:
        friend class TForm2;
        TForm2 &form_;
        T *control_ = nullptr;
    };

    // Controls, named as designed.
    Control<TCheckListBox> CheckListBox1{*this};
    Control<TRichEdit> RichEdit1{*this};
    Control<QPushButton> Button1{*this};
    Control<QPushButton> Button2{*this};
    Control<QPushButton> Button3{*this};
    Control<QStatusBar> StatusBar1{*this};

    // The window as the settings see it: outer bounds, through OuterBoundsWindow.

public slots:
    // Shows or hides the window (QWidget's, with the controls built before the first show).
    void setVisible(bool visible) override;
    // Raises and activates the window when it is shown; a hidden one stays hidden.
    void BringToFront();

signals:
    // The close box hid the window (FormClose); the main window unticks CheckBox2.
    void HiddenByCloseBox();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void EnsureControls();
    void CreateControls();
    void SetTabOrder();
    void FormCreate();
    void LoadWords();
    void PrepareTheJudge(int tickedRow);

    AnsiString FLibraryDir;
    AnsiString FSettingsDir;
    Notifier &FNotices;
    std::unique_ptr<RichView> FView;
    WordList FWords;
    CheckListModel *FWordModel; // the words' tick states, kept before any control exists
    bool FControlsBuilt = false;
    bool FJudgePrepared = false;
};
