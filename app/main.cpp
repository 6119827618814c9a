// Zubrik: the program entry. The application object, the main window, the checker
// window, the AA list's link, the event loop, then the main window's end.
#include <memory>

#include "app/application.h"
#include "app/checkeradapter.h"
#include "app/listadapter.h"
#include "checker/Unit2.h"
#include "mainwindow/Unit1.h"
#include "platform/desktop/clipboardkeeper.h"
#include "platform/desktop/platformchoice.h"
#include "platform/files/programfolders.h"
#include "platform/desktop/qttranslations.h"
#include "platform/trace/starttrace.h"
#include "platform/controls/windowfont.h"

int main(int argc, char **argv)
{
    if (argc > 0 && IsClipboardKeeper(argv[0]))
        return RunClipboardKeeper(argc, argv);
    TracePhase("main-entered");
    ApplyQtPlatformChoice();
    ZubrikApplication app(argc, argv);
    TracePhase("qapplication-made");
    try {
        QApplication::setApplicationName(QStringLiteral("Zubrik"));
        // Docks and task bars find the menu entry's name and icon by it.
        QGuiApplication::setDesktopFileName(QStringLiteral("io.github.zubrik.Zubrik"));
        // Qt's own menus and buttons speak Japanese as the windows do, whatever the locale.
        LoadQtJapaneseTexts();
        SetUpWindowFont();
        TracePhase("window-font-chosen");

        // Decided once: every file is found where this says, for the whole run.
        const ProgramFolders folders = ProgramFoldersOfThisRun();
        PlaceSamples(folders);
        auto Form1 = std::make_unique<TForm1>(folders.library, folders.settings);
        TracePhase("main-window-built");
        // Created hidden; its failures go to the main window's notice panel, which exists now.
        auto Form2 =
            std::make_unique<TForm2>(folders.library, folders.settings, *Form1, Form1->CheckBox2);
        CheckerAdapter checker(*Form2);
        Form1->AttachChecker(&checker);
        TracePhase("checker-built");
        // The AA list window is made when first asked for.
        ListAdapter list(folders.library, *Form1);
        Form1->AttachList(&list);
        Form1->show();
        TracePhase("shown");
        const int rc = QApplication::exec();
        TracePhase("event-loop-ended");
        PrepareSettingsFolder(folders);
        // The checker still exists here, so its last bounds are saved.
        Form1->FormDestroy();
        KeepClipboardAfterExit();
        Form1.reset();
        return rc;
    } catch (...) {
        // Whatever escaped, the user is told before the program ends.
        ShowUnexpectedFailure(true);
        return 1;
    }
}
