/*
 * Keeps the copied text pasteable after the program ends on X11, where nothing else would hold it.
 * KeepClipboardAfterExit runs in the ending program: when the program owns the clipboard and no
 * clipboard manager will take it over, it starts this same binary under the keeper name, writes
 * the text to the keeper's standard input, and waits on a second pipe for the keeper's ready byte.
 * RunClipboardKeeper runs in the keeper: it reads all its input, takes the clipboard, sends the
 * byte on descriptor 3, and then serves the text until another program takes the clipboard or the
 * hour runs out.
 */
#include "platform/desktop/clipboardkeeper.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/files/atomicfile.h"

namespace {

constexpr char kKeeperName[] = "zubrik-clipboard";
// The same number is used by the spawn's dup2 and by the keeper's fcntl check, so both sides agree
// on it.
constexpr int kReadyFd = 3;             // where the keeper says it holds the clipboard
constexpr int kReadyWaitMs = 3000;      // the longest the program's end waits for it
constexpr int kKeepMs = 60 * 60 * 1000; // an hour

bool OnX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// Whether a clipboard manager owns the CLIPBOARD_MANAGER selection on this display.
bool ClipboardManagerRuns()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr)
        return false;
    xcb_connection_t *c = x11->connection();
    static const char name[] = "CLIPBOARD_MANAGER";
    // only_if_exists is 1, so the atom is not created here: on a display where no program has
    // interned the name, the reply is XCB_ATOM_NONE and the display counts as having no manager.
    xcb_intern_atom_reply_t *atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof name - 1, name), nullptr);
    if (atom == nullptr)
        return false;
    const xcb_atom_t manager = atom->atom;
    free(atom);
    if (manager == XCB_ATOM_NONE)
        return false;
    xcb_get_selection_owner_reply_t *owner =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, manager), nullptr);
    const bool runs = owner != nullptr && owner->owner != XCB_NONE;
    free(owner);
    return runs;
}

bool WriteAll(int fd, const char *data, size_t size)
{
    int error = 0;
    return WriteFully(fd, std::string_view(data, size), error);
}

std::string ReadAll(int fd)
{
    std::string out;
    char buffer[65536];
    // Reads until end of file; on a read error, whatever was read before it is returned.
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return out;
        out.append(buffer, static_cast<size_t>(n));
    }
}

} // namespace

void KeepClipboardAfterExit()
{
    if (!OnX11())
        return;
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard->ownsClipboard() || ClipboardManagerRuns())
        return; // another program's text stays, or the manager takes ours over
    const QByteArray text = clipboard->text().toUtf8();

    int input[2], ready[2];
    // Both pipes are close-on-exec, so only the dup2 copies reach the keeper; its standard input
    // then ends as soon as input[1] is closed here.
    if (pipe2(input, O_CLOEXEC) != 0)
        return;
    if (pipe2(ready, O_CLOEXEC) != 0) {
        close(input[0]);
        close(input[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, ready[1], kReadyFd);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A session of its own: closing the terminal the program was started from, or
    // Ctrl+C there, does not take the text away.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    char name[] = "zubrik-clipboard";
    char *argv[] = {name, nullptr};
    pid_t pid = 0;
    // /proc/self/exe starts this binary again whatever path it was run from, and argv[0] is the
    // name that IsClipboardKeeper checks for.
    const int spawned = posix_spawn(&pid, "/proc/self/exe", &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // The parent drops its copies of the keeper's ends, so the ready pipe hangs up if the keeper
    // exits without writing.
    close(input[0]);
    close(ready[1]);
    if (spawned == 0) {
        WriteAll(input[1], text.constData(), static_cast<size_t>(text.size()));
        close(input[1]);
        pollfd waiting{ready[0], POLLIN, 0};
        // Returns on the ready byte, on a hang-up, or after kReadyWaitMs; each retry after a
        // signal waits the full time again.
        while (poll(&waiting, 1, kReadyWaitMs) < 0 && errno == EINTR) {
        }
    } else {
        close(input[1]);
    }
    close(ready[0]);
}

bool IsClipboardKeeper(const char *argv0)
{
    if (argv0 == nullptr)
        return false;
    const char *slash = std::strrchr(argv0, '/');
    // Only the part after the last slash counts, so "/usr/bin/zubrik-clipboard" matches as well as
    // the bare name.
    return std::strcmp(slash != nullptr ? slash + 1 : argv0, kKeeperName) == 0;
}

int RunClipboardKeeper(int argc, char **argv)
{
    const std::string text = ReadAll(STDIN_FILENO);
    // Descriptor 3 is open only when a parent handed over a ready pipe; the flag keeps it from
    // reaching any process the keeper starts.
    const bool told = fcntl(kReadyFd, F_GETFD) != -1;
    if (told)
        fcntl(kReadyFd, F_SETFD, FD_CLOEXEC);
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    if (told) {
        // Sent only after setText, so the waiting parent returns once the keeper holds the text.
        WriteAll(kReadyFd, "1", 1);
        close(kReadyFd);
    }
    if (!clipboard->ownsClipboard())
        return 1;
    QObject::connect(clipboard, &QClipboard::changed, &app, [clipboard](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard && !clipboard->ownsClipboard())
            QCoreApplication::quit(); // another program has the clipboard now
    });
    QTimer::singleShot(kKeepMs, &app, &QCoreApplication::quit);
    return QGuiApplication::exec();
}
