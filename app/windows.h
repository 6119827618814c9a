#pragma once

#include <QObject>
#include <memory>

#include "checker/Unit2.h"
#include "favorites/favoritesstore.h"
#include "listwindow/aalistwindow.h"
#include "mainwindow/Unit1.h"
#include "platform/text/ansistring.h"

// The program's three windows, made and joined here, the one place that knows them all:
// the main window, then the checker (created hidden; its failures go to the main window's
// notice panel), then the AA list the first time the main window asks for it. Each window
// tells what happened through its signals and is told through its slots.
class ProgramWindows final : public QObject
{
public:
    // The library and the settings in folders of their own (trailing separators).
    ProgramWindows(AnsiString libraryDir, AnsiString settingsDir);
    // The main window goes first, while the checker still exists, so that its FormDestroy
    // saves the checker's last bounds; then the list and the checker.
    ~ProgramWindows() override;

    TForm1 &Main() { return *main_; }
    TForm2 &Checker() { return *checker_; }
    // Null until the main window first asked for it.
    AAListWindow *List() { return list_.get(); }

private:
    void ConnectMainAndChecker();
    // Makes the list when it is first asked for, then shows it in the stay-on-top band or
    // out of it.
    void ShowList(bool stayOnTop);
    void ConnectMainAndList();

    AnsiString libraryDir_;
    AnsiString settingsDir_;
    FavoritesStore
        favorites_; // the favourite and recent AAs, shared by the main window and the list
    std::unique_ptr<TForm1> main_;
    std::unique_ptr<TForm2> checker_;
    std::unique_ptr<AAListWindow> list_;
};
