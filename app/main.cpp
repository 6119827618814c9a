// Zubrik: the program entry. The application object, the windows, the event loop, then
// the windows' end, at which the main window writes the settings.
#include <memory>

#include "app/application.h"
#include "app/windows.h"
#include "platform/desktop/clipboardkeeper.h"
#include "platform/files/platformchoice.h"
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
        // The main window and the checker; the AA list is made when first asked for.
        auto windows = std::make_unique<ProgramWindows>(folders.library, folders.settings);
        windows->Main().show();
        // A logout, SIGTERM or SIGHUP closes the program as the close box does, so the
        // settings are written.
        // Once the windows are going (a box of the save may still be open), there is
        // nothing left to close.
        app.EndSessionAs([&windows] {
            if (windows)
                windows->Main().close();
        });
        TracePhase("shown");
        const int rc = QApplication::exec();
        TracePhase("event-loop-ended");
        PrepareSettingsFolder(folders);
        // The main window goes first, while the checker still exists, and saves the settings.
        windows.reset();
        KeepClipboardAfterExit();
        return rc;
    } catch (...) {
        // Whatever escaped, the user is told before the program ends.
        ShowUnexpectedFailure(true);
        return 1;
    }
}
