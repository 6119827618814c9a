// Zubrik: the program entry. The application object, the main window, the checker
// window, the event loop, then the main window's end.
#include <QApplication>
#include <memory>

#include "app/checkeradapter.h"
#include "checker/Unit2.h"
#include "mainwindow/Unit1.h"
#include "platform/clipboardkeeper.h"
#include "platform/exedir.h"
#include "platform/windowfont.h"

int main(int argc, char **argv)
{
    if (argc > 0 && IsClipboardKeeper(argv[0]))
        return RunClipboardKeeper(argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zubrik"));
    SetUpWindowFont();

    const AnsiString dir = ExecutableDir();
    auto Form1 = std::make_unique<TForm1>(dir);
    // Created hidden; its failures go to the main window's notice panel, which exists now.
    auto Form2 = std::make_unique<TForm2>(dir, *Form1, Form1->CheckBox2);
    CheckerAdapter checker(*Form2);
    Form1->AttachChecker(&checker);
    Form1->show();
    const int rc = QApplication::exec();
    // The checker still exists here, so its last bounds are saved.
    Form1->FormDestroy();
    KeepClipboardAfterExit();
    Form1.reset();
    return rc;
}
