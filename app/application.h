#pragma once

#include <QApplication>
#include <functional>

class QSocketNotifier;

// The application object. A failure that escapes an event handler is shown in a message
// box of our own and the event loop goes on, instead of ending the program without a word.
//
// The end of the session ends the run as the close box does: SIGTERM and SIGHUP (what a
// session manager or a closing terminal sends) and the session manager's request to save
// call the closer given to EndSessionAs, in the event loop. From then on nobody is there to
// answer a message box: an open one is answered as its escape button (a question's
// "いいえ"), and one that opens later, a failed save's say, is written to standard error
// and closed.
class ZubrikApplication final : public QApplication
{
public:
    ZubrikApplication(int &argc, char **argv);
    ~ZubrikApplication() override;
    bool notify(QObject *receiver, QEvent *event) override;

    // Catches the signals and the session manager's request; `close` ends the run.
    void EndSessionAs(std::function<void()> close);
    // Whether the end came from outside.
    bool EndingUnattended() const { return unattended_; }

private:
    void EndFromOutside();

    std::function<void()> close_;
    QSocketNotifier *signals_ = nullptr;
    bool unattended_ = false;
};

// The message box for a failure that nothing else caught; `fatal` when the program ends.
void ShowUnexpectedFailure(bool fatal);
