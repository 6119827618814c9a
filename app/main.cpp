// Zubrik: the program entry. The application object, the main window, the checker
// window, the event loop, then the main window's end.
#include <memory>

#include "app/application.h"
#include "app/checkeradapter.h"
#include "checker/Unit2.h"
#include "mainwindow/Unit1.h"
#include "platform/exedir.h"
#include "platform/windowfont.h"

int main(int argc, char **argv)
{
    ZubrikApplication app(argc, argv);
    try {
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
        Form1.reset();
        return rc;
    } catch (...) {
        // Whatever escaped, the user is told before the program ends.
        ShowUnexpectedFailure(true);
        return 1;
    }
}
