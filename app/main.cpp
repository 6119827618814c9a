// Zubrik: the program entry. The application object, the main window, the checker
// window, the event loop, then the main window's end.
#include <QApplication>
#include <memory>

#include "mainwindow/Unit1.h"
#include "platform/exedir.h"
#include "platform/windowfont.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zubrik"));
    RegisterFontSubstitutes();

    const AnsiString dir = ExecutableDir();
    auto Form1 = std::make_unique<TForm1>(dir);
    Form1->show();
    const int rc = QApplication::exec();
    Form1->FormDestroy();
    return rc;
}
