#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QWidget>

#include "aalib/aaindex.h"
#include "listwindow/aalistmodel.h"
#include "listwindow/aapager.h"
#include "platform/text/ansistring.h"
#include "platform/files/filebytes.h"
#include "platform/notices/notifier.h"
#include "platform/desktop/outerboundswindow.h"
#include "settings/settingswindow.h"

// The AA list: every AA the main window pages through, narrowed by a filter as it is
// typed, with a read-only preview of the chosen AA at its real size. Enter or a
// double-click shows that AA in the main window and hands the keyboard back to it, for
// the reply number; Shift+Enter shows it and keeps the list active. The list stays open.
class TForm3 : public QWidget, public OuterBoundsWindow<SettingsWindow>
{
public:
    // `dir` is the executable directory (trailing separator); `pager` is the main window.
    TForm3(AnsiString dir, AAPager &pager, Notifier &notices);

    // Shows, raises and activates the window, with the AA on display chosen when the
    // filter lets it through; the filter keeps its text, selected, so typing replaces it.
    void BringToFront();
    void SetStayOnTop(bool on);

    // The AA of the chosen row, or -1.
    int ChosenAA() const;
    // Chooses row `row` and previews its AA; no row (and an empty preview) for -1.
    void ChooseRow(int row);
    // Shows the chosen AA in the main window, which then takes the keyboard unless `stay`.
    void ShowChosenAA(bool stay = false);

    const AAIndex &Index() const { return FIndex; }
    AAListModel &Model() { return *FModel; }

    // Controls.
    QLineEdit *Edit1;      // the filter
    QListView *ListView1;  // the AAs
    QPlainTextEdit *Memo1; // the preview
    QLabel *StatusLabel;   // how many AAs, or why there are none
    QLabel *KeysLabel;     // the keys of both windows

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void CreateControls();
    void FormCreate();
    // Reads the library again when the file changed since it was last read.
    void RefreshIfChanged();
    void ApplyFilter();
    void ShowPreview();
    void ShowStatus();

    AnsiString FPath;
    AnsiString FDir;
    AAPager &FPager;
    Notifier &FNotices;
    AAIndex FIndex;
    AAListModel *FModel = nullptr;
    FileStamp FStamp;
    bool FLoaded = false;
    ReadStatus FReadStatus = ReadStatus::Missing;
};
