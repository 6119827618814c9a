#pragma once

#include <QApplication>

// The application object. A failure that escapes an event handler is shown in a message
// box of our own and the event loop goes on, instead of ending the program without a word.
class ZubrikApplication final : public QApplication
{
public:
    ZubrikApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

// The message box for a failure that nothing else caught; `fatal` when the program ends.
void ShowUnexpectedFailure(bool fatal);
