#pragma once

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QWidget>
#include <memory>
#include <vector>

#include "checker/richedit.h"
#include "checker/richview.h"
#include "platform/ansistring.h"
#include "platform/notifier.h"
#include "platform/outerboundswindow.h"
#include "settings/settingswindow.h"

// The checker window: a word list with tick boxes, and a text view in which the judge
// shows bold red every character that occurs in a ticked word.
class TForm2 : public QWidget, public OuterBoundsWindow<SettingsWindow>
{
public:
    // `dir` is the executable directory (trailing separator); failures are reported to
    // `notices`; `checkBox2` is the main window's box that shows this window.
    TForm2(AnsiString dir, Notifier &notices, QCheckBox *checkBox2);
    // The word list and the settings in folders of their own (trailing separators).
    TForm2(AnsiString libraryDir, AnsiString settingsDir, Notifier &notices, QCheckBox *checkBox2);

    // Handlers, public so that tests can drive them as the events would.
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void FormClose();

    // The word list's words as bytes, in list order, and those whose box is ticked.
    int WordCount() const { return static_cast<int>(FWords.size()); }
    const AnsiString &Word(int index) const { return FWords.at(static_cast<size_t>(index)); }
    std::vector<AnsiString> TickedWords() const;

    RichView &View() { return *FView; }

    // Controls, named as designed.
    QListWidget *CheckListBox1;
    TRichEdit *RichEdit1;
    QPushButton *Button1;
    QPushButton *Button2;
    QPushButton *Button3;
    QStatusBar *StatusBar1;

    // The window as the settings see it: outer bounds, through OuterBoundsWindow.

    // Raises and activates the window when it is shown; a hidden one stays hidden.
    void BringToFront();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void CreateControls();
    void CreateWordList();
    void SetTabOrder();
    void FormCreate();
    void LoadWords();
    void AddWords(const std::vector<AnsiString> &words);

    AnsiString FLibraryDir;
    AnsiString FSettingsDir;
    Notifier &FNotices;
    QCheckBox *FCheckBox2;
    std::unique_ptr<RichView> FView;
    std::vector<AnsiString> FWords;
};
