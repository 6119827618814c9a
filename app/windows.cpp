/*
 * Builds the windows in a fixed order: the main window, then the favourites loaded and handed to
 * it, then the checker, which is given the main window. The list waits for the main window's
 * ListRequested signal. Each Connect method wires a pair once, right after the second window of
 * the pair is made.
 */
#include "app/windows.h"

#include "platform/trace/starttrace.h"

ProgramWindows::ProgramWindows(AnsiString libraryDir, AnsiString settingsDir)
    : libraryDir_(std::move(libraryDir)), settingsDir_(std::move(settingsDir))
{
    main_ = std::make_unique<TForm1>(libraryDir_, settingsDir_);
    // Load is given the main window, so this step follows its construction.
    favorites_.Load(settingsDir_ + kFavoritesFileName, *main_);
    main_->SetFavorites(&favorites_);
    TracePhase("main-window-built");
    checker_ = std::make_unique<TForm2>(libraryDir_, settingsDir_, *main_);
    ConnectMainAndChecker();
    TracePhase("checker-built");
    connect(main_.get(), &TForm1::ListRequested, this, &ProgramWindows::ShowList);
}

ProgramWindows::~ProgramWindows()
{
    main_.reset();
    list_.reset();
    checker_.reset();
}

void ProgramWindows::ConnectMainAndChecker()
{
    TForm1 *main = main_.get();
    TForm2 *checker = checker_.get();
    main->SetCheckerBounds(checker);
    // Shown or hidden as CheckBox2 says, then raised when it is shown.
    connect(main, &TForm1::CheckerBoxToggled, checker, &TForm2::setVisible);
    // Both slots run on each toggle, in the order they were connected: visibility first, then
    // raising.
    connect(main, &TForm1::CheckerBoxToggled, checker, &TForm2::BringToFront);
    connect(main, &TForm1::Closed, checker, &TForm2::hide);
    connect(checker, &TForm2::HiddenByCloseBox, main, &TForm1::UntickCheckBox2);
}

void ProgramWindows::ShowList(bool stayOnTop)
{
    // Made and wired only once; later requests only set its band and raise it.
    if (!list_) {
        list_ = std::make_unique<AAListWindow>(libraryDir_, *main_);
        list_->SetFavorites(&favorites_, settingsDir_);
        ConnectMainAndList();
    }
    list_->SetStayOnTop(stayOnTop);
    list_->BringToFront();
}

void ProgramWindows::ConnectMainAndList()
{
    TForm1 *main = main_.get();
    AAListWindow *list = list_.get();
    main->SetListBounds(list);
    // The list is made after the main window was shown: it starts from what that showed.
    list->SetAARange(main->FAACount);
    list->SetCurrentAA(main->FCurrentAA);
    connect(main, &TForm1::AACountTaken, list, &AAListWindow::SetAARange);
    connect(main, &TForm1::AAShown, list, &AAListWindow::SetCurrentAA);
    connect(main, &TForm1::StayOnTopChanged, list, &AAListWindow::SetStayOnTop);
    connect(main, &TForm1::Closed, list, &AAListWindow::hide);
    connect(main, &TForm1::FavoritesChanged, list, &AAListWindow::FavoritesChanged);
    // A chosen row turns the main window to that AA; when mainTakesKeyboard is set, it also
    // activates the main window for a reply.
    connect(list, &AAListWindow::AAChosen, main, [main](int index, bool mainTakesKeyboard) {
        main->GoToAA(index);
        if (mainTakesKeyboard)
            main->ActivateForReply();
    });
}
