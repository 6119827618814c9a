// One timed start of a program on the X server of $DISPLAY, for bench/startup.sh:
//     startrun <label> <program> [args...]
// starts the program with the start-up trace on (ZUBRIK_TRACE=1) and its standard error on
// a pipe, reads the trace, closes the window from outside the way a user's close box does
// (wmctrl, through the window manager) once its first paint has ended, waits for the end
// and prints one line:
//     run <label> mapped=<ms> first_frame=<ms> maxrss_kib=<KiB> <phase>=<ms> ...
// every time in ms from just before the program was started, the peak resident memory of
// the whole run as the kernel counted it. Other lines of the program's standard error
// follow, each as "stderr <label> <line>".
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <csignal>
#include <ctime>
#include <sstream>
#include <string>
#include <vector>

#include "monotonicms.h"

extern char **environ;

namespace {

// "key=value" in the words of a line; empty when not there.
std::string Field(const std::vector<std::string> &words, const std::string &key)
{
    for (const std::string &w : words) {
        if (w.rfind(key + '=', 0) == 0)
            return w.substr(key.size() + 1);
    }
    return {};
}

pid_t gChild = 0;

// A program that never paints is ended, so that one bad run cannot hang the benchmark.
void GiveUp(int)
{
    if (gChild > 0)
        kill(gChild, SIGKILL);
}

int Close(const std::string &window)
{
    pid_t pid = 0;
    std::vector<std::string> args = {"wmctrl", "-ic", window};
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&pid, "wmctrl", nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: startrun <label> <program> [args...]\n");
        return 2;
    }
    const std::string label = argv[1];
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return 1;
    setenv("ZUBRIK_TRACE", "1", 1);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const double launched = MonotonicMs();
    pid_t child = 0;
    if (posix_spawn(&child, argv[2], &actions, nullptr, argv + 2, environ) != 0) {
        std::fprintf(stderr, "startrun: cannot start %s\n", argv[2]);
        return 1;
    }
    close(fds[1]);
    gChild = child;
    signal(SIGALRM, GiveUp);
    alarm(60);
    FILE *trace = fdopen(fds[0], "r");

    double offset = -1; // the program's trace zero, in ms after the launch
    std::ostringstream phases;
    std::vector<std::string> others;
    double mapped = -1, firstFrame = -1;
    std::string window; // the program's window, from the "mapped" line
    char *line = nullptr;
    size_t capacity = 0;
    ssize_t n = 0;
    while ((n = getline(&line, &capacity, trace)) > 0) {
        std::string text(line, static_cast<size_t>(n));
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        std::istringstream in(text);
        std::vector<std::string> words;
        for (std::string w; in >> w;)
            words.push_back(w);
        if (words.size() < 3 || words[0] != "zubrik-trace") {
            others.push_back(text);
            continue;
        }
        const std::string &phase = words[1];
        if (phase == "start")
            offset = std::atof(Field(words, "monotonic").c_str()) - launched;
        const double at = offset + std::atof(words[2].c_str());
        char ms[32];
        std::snprintf(ms, sizeof ms, "%.2f", at);
        phases << ' ' << phase << '=' << ms;
        if (phase == "mapped") {
            mapped = at;
            window = Field(words, "window");
        } else if (phase == "first-paint-ended") {
            firstFrame = at;
            if (window.empty() || Close(window) != 0)
                kill(child, SIGTERM);
        }
    }
    free(line);
    fclose(trace);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (offset < 0 || mapped < 0 || firstFrame < 0) {
        std::fprintf(stderr, "startrun: %s gave no complete trace\n", label.c_str());
        for (const std::string &o : others)
            std::fprintf(stderr, "  %s\n", o.c_str());
        return 1;
    }
    std::printf("run %s mapped=%.2f first_frame=%.2f maxrss_kib=%ld%s\n", label.c_str(), mapped,
                firstFrame, usage.ru_maxrss, phases.str().c_str());
    for (const std::string &o : others)
        std::printf("stderr %s %s\n", label.c_str(), o.c_str());
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
