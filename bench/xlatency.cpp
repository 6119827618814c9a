// Latency as a user sees it, for bench/latency.sh: from a key pressed (or a program started)
// to the changed pixels on the X server of $DISPLAY. Keys go out through the XTEST extension,
// as a real keyboard's do, to whatever window holds the input focus; the watched rectangles
// are then read back every millisecond (MIT-SHM) until they have stopped changing.
//
//     xlatency key [options] <key>...
//     xlatency start [options] -- <program> [args...]
//
// key: sends the keys back to back (each a keysym name with optional "ctrl+", "shift+" or
// "alt+" in front: "Next", "ctrl+l") and times the watched rectangles from just before the
// first press.
// start: starts the program (its own session, from /, output discarded) and times from just
// before the start; prints "pid=<pid>" and "mapped=<ms>" (the first window of the watched
// name viewable). The program keeps running.
//
// Options:
//   --watch <window>:<x>,<y>,<w>,<h>  a rectangle in the window's own coordinates; <window>
//       is a window id (decimal or 0x hex) or "name=<title>", a top-level window found by its
//       exact title once it is viewable (it may appear only after the key). Repeatable.
//   --quiet <ms>    the rectangles count as settled after this long without a change
//                   (default 1500)
//   --timeout <ms>  give up this long after the start (default 60000)
//
// For each rectangle one line:
//     rect <n> first_change=<ms> settled=<ms> changes=<n>
// first_change: the first frame that differs from the one before the key (for a window that
// appears: its first frame); settled: the first frame equal to the final one (its pixels as
// they stayed); changes: how many times the frame changed on the way, so 2 for two keys means
// the frame between them was painted. -1 when it never happened. Exits 1 on a timeout.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "monotonicms.h"

extern char **environ;

namespace {

void SleepMs(double ms)
{
    timespec t{};
    t.tv_sec = static_cast<time_t>(ms / 1000);
    t.tv_nsec = static_cast<long>((ms - static_cast<double>(t.tv_sec) * 1000) * 1e6);
    nanosleep(&t, nullptr);
}

[[noreturn]] void Fail(const std::string &what)
{
    std::fprintf(stderr, "xlatency: %s\n", what.c_str());
    std::exit(2);
}

// A failed read of a window that went away or is not viewable yet is no error here: the
// frame is then missing, and the next poll tries again.
bool gXError = false;
int OnXError(Display *, XErrorEvent *)
{
    gXError = true;
    return 0;
}

// A property's items of `type` on window `w`; empty when it has none.
std::string Property(Display *dpy, Window w, Atom property, Atom type)
{
    Atom got = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    std::string items;
    if (XGetWindowProperty(dpy, w, property, 0, 4096, False, type, &got, &format, &count, &after,
                           &data) == Success &&
        data != nullptr) {
        // 32-bit items come as longs.
        const std::size_t size = format == 32 ? sizeof(long) : static_cast<std::size_t>(format / 8);
        items.assign(reinterpret_cast<char *>(data), count * size);
        XFree(data);
    }
    return items;
}

std::string WindowName(Display *dpy, Window w)
{
    static const Atom netName = XInternAtom(dpy, "_NET_WM_NAME", False);
    static const Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
    return Property(dpy, w, netName, utf8);
}

// The top-level client window of that exact title that is viewable now, or None; from the
// window manager's list of its clients.
Window FindByName(Display *dpy, const std::string &title)
{
    static const Atom clients = XInternAtom(dpy, "_NET_CLIENT_LIST", False);
    const std::string list = Property(dpy, DefaultRootWindow(dpy), clients, XA_WINDOW);
    for (std::size_t at = 0; at + sizeof(long) <= list.size(); at += sizeof(long)) {
        unsigned long id = 0;
        std::memcpy(&id, list.data() + at, sizeof id);
        const auto w = static_cast<Window>(id);
        XWindowAttributes attrs{};
        gXError = false;
        if (XGetWindowAttributes(dpy, w, &attrs) && !gXError && attrs.map_state == IsViewable &&
            WindowName(dpy, w) == title)
            return w;
    }
    return None;
}

struct Watch
{
    std::string title; // found by name when not empty
    Window window = None;
    int x = 0, y = 0, w = 0, h = 0;
    XImage *image = nullptr;
    XShmSegmentInfo shm{};
    // The frames seen: the hash of each, when it came.
    std::vector<std::pair<double, std::uint64_t>> frames;
};

Watch ParseWatch(const std::string &arg)
{
    Watch watch;
    const std::size_t colon = arg.rfind(':');
    if (colon == std::string::npos)
        Fail("--watch wants <window>:<x>,<y>,<w>,<h>, not " + arg);
    const std::string window = arg.substr(0, colon);
    if (std::sscanf(arg.c_str() + colon + 1, "%d,%d,%d,%d", &watch.x, &watch.y, &watch.w,
                    &watch.h) != 4 ||
        watch.w <= 0 || watch.h <= 0)
        Fail("a rectangle is <x>,<y>,<w>,<h>: " + arg);
    if (window.rfind("name=", 0) == 0)
        watch.title = window.substr(5);
    else
        watch.window = static_cast<Window>(std::strtoul(window.c_str(), nullptr, 0));
    return watch;
}

void Attach(Display *dpy, Watch &watch)
{
    const int screen = DefaultScreen(dpy);
    watch.image = XShmCreateImage(
        dpy, DefaultVisual(dpy, screen), static_cast<unsigned>(DefaultDepth(dpy, screen)), ZPixmap,
        nullptr, &watch.shm, static_cast<unsigned>(watch.w), static_cast<unsigned>(watch.h));
    if (watch.image == nullptr)
        Fail("no shared-memory image");
    watch.shm.shmid = shmget(IPC_PRIVATE,
                             static_cast<std::size_t>(watch.image->bytes_per_line) *
                                 static_cast<std::size_t>(watch.image->height),
                             IPC_CREAT | 0600);
    if (watch.shm.shmid < 0)
        Fail("shmget failed");
    watch.shm.shmaddr = watch.image->data = static_cast<char *>(shmat(watch.shm.shmid, nullptr, 0));
    watch.shm.readOnly = False;
    if (!XShmAttach(dpy, &watch.shm))
        Fail("XShmAttach failed");
    XSync(dpy, False);
    shmctl(watch.shm.shmid, IPC_RMID, nullptr); // gone once both sides let go
}

// The rectangle's pixels now, hashed; false when the window cannot be read yet.
bool Grab(Display *dpy, Watch &watch, std::uint64_t &hash)
{
    if (watch.window == None) {
        watch.window = FindByName(dpy, watch.title);
        if (watch.window == None)
            return false;
    }
    gXError = false;
    if (!XShmGetImage(dpy, watch.window, watch.image, watch.x, watch.y, AllPlanes) || gXError)
        return false;
    // The rows' pixels, not their padding.
    hash = 0;
    const auto rowBytes = static_cast<std::size_t>(watch.w * watch.image->bits_per_pixel / 8);
    for (int row = 0; row < watch.h; ++row) {
        const std::string_view pixels(watch.image->data + static_cast<std::ptrdiff_t>(row) *
                                                              watch.image->bytes_per_line,
                                      rowBytes);
        hash = hash * 1099511628211ull ^ std::hash<std::string_view>{}(pixels);
    }
    return true;
}

struct Key
{
    std::vector<KeyCode> modifiers;
    KeyCode code = 0;
};

Key ParseKey(Display *dpy, std::string keys)
{
    Key key;
    for (;;) {
        const std::size_t plus = keys.find('+');
        if (plus == std::string::npos || plus == 0 || plus + 1 == keys.size())
            break;
        const std::string mod = keys.substr(0, plus);
        const char *sym = mod == "ctrl"    ? "Control_L"
                          : mod == "shift" ? "Shift_L"
                          : mod == "alt"   ? "Alt_L"
                                           : nullptr;
        if (sym == nullptr)
            Fail("unknown modifier " + mod);
        key.modifiers.push_back(XKeysymToKeycode(dpy, XStringToKeysym(sym)));
        keys = keys.substr(plus + 1);
    }
    const KeySym sym = XStringToKeysym(keys.c_str());
    if (sym == NoSymbol)
        Fail("unknown key " + keys);
    key.code = XKeysymToKeycode(dpy, sym);
    if (key.code == 0)
        Fail("no keycode for " + keys);
    return key;
}

void Send(Display *dpy, const Key &key)
{
    for (const KeyCode m : key.modifiers)
        XTestFakeKeyEvent(dpy, m, True, CurrentTime);
    XTestFakeKeyEvent(dpy, key.code, True, CurrentTime);
    XTestFakeKeyEvent(dpy, key.code, False, CurrentTime);
    for (auto m = key.modifiers.rbegin(); m != key.modifiers.rend(); ++m)
        XTestFakeKeyEvent(dpy, *m, False, CurrentTime);
}

pid_t Spawn(const std::vector<std::string> &args)
{
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&files, "/");
    posix_spawnattr_t attrs;
    posix_spawnattr_init(&attrs);
    posix_spawnattr_setflags(&attrs, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &files, &attrs, argv.data(), environ) != 0)
        Fail("cannot start " + args[0]);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attrs);
    return pid;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        Fail("usage: xlatency key|start [options] ...");
    const std::string mode = argv[1];
    if (mode != "key" && mode != "start")
        Fail("unknown mode " + mode);
    std::vector<Watch> watches;
    double quiet = 1500;
    double timeout = 60000;
    std::vector<std::string> rest;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--watch" && i + 1 < argc) {
            watches.push_back(ParseWatch(argv[++i]));
        } else if (a == "--quiet" && i + 1 < argc) {
            quiet = std::atof(argv[++i]);
        } else if (a == "--timeout" && i + 1 < argc) {
            timeout = std::atof(argv[++i]);
        } else if (a == "--") {
            for (++i; i < argc; ++i)
                rest.emplace_back(argv[i]);
        } else {
            rest.push_back(a);
        }
    }
    if (rest.empty())
        Fail(mode == "key" ? "no key given" : "no program given");

    Display *dpy = XOpenDisplay(nullptr);
    if (dpy == nullptr)
        Fail("cannot open the display");
    XSetErrorHandler(OnXError);
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(dpy, &event, &error, &major, &minor))
        Fail("the X server has no XTEST");
    if (!XShmQueryExtension(dpy))
        Fail("the X server has no MIT-SHM");
    for (Watch &w : watches)
        Attach(dpy, w);

    // The frames before the key: what a change is measured against.
    std::vector<std::uint64_t> before(watches.size(), 0);
    std::vector<bool> had(watches.size(), false);
    std::vector<Key> keys;
    if (mode == "key") {
        for (const std::string &k : rest)
            keys.push_back(ParseKey(dpy, k));
        for (std::size_t i = 0; i < watches.size(); ++i)
            had[i] = Grab(dpy, watches[i], before[i]);
    }

    const double start = MonotonicMs();
    double mapped = -1;
    if (mode == "key") {
        for (const Key &k : keys)
            Send(dpy, k);
        XFlush(dpy);
    } else {
        std::printf("pid=%d\n", static_cast<int>(Spawn(rest)));
        std::fflush(stdout);
    }

    double lastChange = MonotonicMs();
    bool timedOut = false;
    for (;;) {
        const double now = MonotonicMs();
        bool changed = false;
        for (std::size_t i = 0; i < watches.size(); ++i) {
            std::uint64_t hash = 0;
            if (!Grab(dpy, watches[i], hash))
                continue;
            if (mapped < 0 && mode == "start")
                mapped = now - start;
            auto &frames = watches[i].frames;
            const bool fresh =
                frames.empty() ? !had[i] || hash != before[i] : hash != frames.back().second;
            if (fresh) {
                frames.emplace_back(now - start, hash);
                changed = true;
            }
        }
        if (changed)
            lastChange = now;
        bool allSeen = true;
        for (const Watch &w : watches)
            allSeen = allSeen && !w.frames.empty();
        if (allSeen && now - lastChange >= quiet)
            break;
        if (now - start >= timeout) {
            timedOut = true;
            break;
        }
        SleepMs(1);
    }

    if (mode == "start")
        std::printf("mapped=%.1f\n", mapped);
    for (std::size_t i = 0; i < watches.size(); ++i) {
        const auto &frames = watches[i].frames;
        double first = -1;
        double settled = -1;
        if (!frames.empty()) {
            first = frames.front().first;
            for (const auto &[t, hash] : frames) {
                if (hash == frames.back().second) {
                    settled = t;
                    break;
                }
            }
        }
        std::printf("rect %zu first_change=%.1f settled=%.1f changes=%zu\n", i, first, settled,
                    frames.size());
    }
    for (Watch &w : watches) {
        XShmDetach(dpy, &w.shm);
        XDestroyImage(w.image);
        shmdt(w.shm.shmaddr);
    }
    XCloseDisplay(dpy);
    return timedOut ? 1 : 0;
}
