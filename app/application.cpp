/*
 * Runs the event loop with two guards. An exception that escapes a handler is caught in notify and
 * shown in a message box. The end of the session becomes the caller's close action. SIGTERM and
 * SIGHUP reach the loop through a socket pair: the handler writes a byte, and a QSocketNotifier
 * wakes the loop, which drains the pair and calls EndFromOutside, as the session manager's commit
 * request also does. EndFromOutside sets unattended_ once, answers the open boxes and queues the
 * closer; from then on notify logs boxes shown later and answers them.
 */
#include "app/application.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <cstdio>

#include "platform/trace/frametrace.h"
#include "platform/controls/messagebox.h"

namespace {

constexpr const char kCaption[] = "Zubrik";
constexpr const char kFailed[] = "予期しないエラーが発生しました";
constexpr const char kFailedEnding[] = "予期しないエラーが発生したため終了します";

// The signal handler's one job: a byte into this pipe, which the event loop watches.
int gSignalPipe[2] = {-1, -1};

void OnEndSignal(int signal)
{
    // write may change errno, so it is put back for the code the signal interrupted; write is one
    // of the few calls a signal handler may make.
    const int saved = errno;
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t ignored = write(gSignalPipe[1], &byte, 1);
    errno = saved;
}

// Answers a box nobody is there to answer: its escape button, else its only button.
void AnswerUnattended(QMessageBox *box)
{
    QAbstractButton *answer = box->escapeButton();
    const QList<QAbstractButton *> buttons = box->buttons();
    // With no escape button and more than one button there is no answer to pick, so the box is
    // rejected instead.
    if (answer == nullptr && buttons.size() == 1)
        answer = buttons.front();
    if (answer != nullptr)
        answer->click();
    else
        box->reject();
}

} // namespace

ZubrikApplication::ZubrikApplication(int &argc, char **argv) : QApplication(argc, argv) {}

ZubrikApplication::~ZubrikApplication()
{
    // The handlers were set only if the pair was made; they go back to the default action when the
    // application object ends.
    if (signals_ != nullptr) {
        signal(SIGTERM, SIG_DFL);
        signal(SIGHUP, SIG_DFL);
    }
}

void ZubrikApplication::EndSessionAs(std::function<void()> close)
{
    close_ = std::move(close);
    // The pair and the handlers are made only on the first call that succeeds; a later call only
    // replaces the closer. The non-blocking read end lets the drain loop stop once it is empty.
    if (signals_ == nullptr &&
        socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, gSignalPipe) == 0) {
        signals_ = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, this);
        connect(signals_, &QSocketNotifier::activated, this, [this] {
            char bytes[16];
            // Every waiting byte is drained, so several signals lead to one call.
            while (read(gSignalPipe[0], bytes, sizeof bytes) > 0) {
            }
            EndFromOutside();
        });
        struct sigaction action
        {
        };
        action.sa_handler = OnEndSignal;
        sigemptyset(&action.sa_mask);
        // System calls that the signal interrupts carry on instead of failing with EINTR.
        action.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &action, nullptr);
        sigaction(SIGHUP, &action, nullptr);
    }
    connect(
        this, &QGuiApplication::commitDataRequest, this,
        [this](QSessionManager &) { EndFromOutside(); }, Qt::DirectConnection);
}

void ZubrikApplication::EndFromOutside()
{
    // A second signal or request while the end is under way does nothing.
    if (unattended_)
        return;
    unattended_ = true;
    // A question open now gets its "no"; its own loop ends before the window closes.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<QMessageBox *>(w); box != nullptr && box->isVisible())
            AnswerUnattended(box);
    }
    // The closer waits for a zero timer, so the answered boxes' own loops return first.
    QTimer::singleShot(0, this, [this] {
        if (close_)
            close_();
    });
}

bool ZubrikApplication::notify(QObject *receiver, QEvent *event)
{
    // A box shown after the end is logged to standard error and answered on the next pass of the
    // loop; the QPointer skips a box deleted before then.
    if (unattended_ && event->type() == QEvent::Show) {
        if (auto *box = qobject_cast<QMessageBox *>(receiver); box != nullptr) {
            // Shown after the end came: no one will read it on the screen.
            const QByteArray text =
                (box->windowTitle() + QStringLiteral(": ") + box->text()).toUtf8();
            std::fprintf(stderr, "zubrik: %s\n", text.constData());
            std::fflush(stderr);
            QPointer<QMessageBox> guard(box);
            QTimer::singleShot(0, box, [guard] {
                if (guard)
                    AnswerUnattended(guard);
            });
        }
    }
    // The box is shown and the event counts as unhandled, so the loop goes on.
    try {
        return NotifyTracingFirstFrame(receiver, event,
                                       [&] { return QApplication::notify(receiver, event); });
    } catch (...) {
        ShowUnexpectedFailure(false);
        return false;
    }
}

void ShowUnexpectedFailure(bool fatal)
{
    // Called from the catch blocks of notify and main, so a failure here must not escape.
    try {
        ShowMessageOK(nullptr, QString::fromUtf8(kCaption),
                      QString::fromUtf8(fatal ? kFailedEnding : kFailed));
    } catch (...) {
        // Nothing more can be shown.
    }
}
