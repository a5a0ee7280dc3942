// Starts a windowed program on the current X display and measures it from
// outside, the way a user meets it:
//   map_ms      fork to the first top-level window of the process being mapped
//   maxrss_kb   peak resident memory of the whole run (as /usr/bin/time -v)
// and, with --click X Y, one reading: a real click at (X, Y) inside that window,
//   reading_ms  click to the next top-level window of the process being mapped
//   cpu_ms      CPU time (user + sys, every thread) from just before the click
//               until --after ms past that map, the pause included.
// The process is killed at the end. One line of key=value goes to stdout.
//
//   window_probe [--title TEXT] [--click X Y] [--settle MS] [--after MS]
//                [--fresh-home] -- program [args...]
//
// Without a window manager (Xvfb) every top-level window is a child of the
// root window, so SubstructureNotify on the root sees each one map; the
// window's _NET_WM_PID tells whose it is.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void die(const std::string &why)
{
    std::fprintf(stderr, "window_probe: %s\n", why.c_str());
    std::exit(2);
}

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Options
{
    std::string title;
    bool click = false;
    int clickX = 0;
    int clickY = 0;
    int settleMs = 500;
    int afterMs = 500;
    bool freshHome = false;
    std::vector<char *> command;
};

Options parse(int argc, char **argv)
{
    Options o;
    int i = 1;
    auto number = [&](const char *what) {
        if (++i >= argc)
            die(std::string("missing value for ") + what);
        return std::atoi(argv[i]);
    };
    for (; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--") {
            ++i;
            break;
        }
        if (a == "--title") {
            if (++i >= argc)
                die("missing value for --title");
            o.title = argv[i];
        } else if (a == "--click") {
            o.click = true;
            o.clickX = number("--click");
            o.clickY = number("--click");
        } else if (a == "--settle") {
            o.settleMs = number("--settle");
        } else if (a == "--after") {
            o.afterMs = number("--after");
        } else if (a == "--fresh-home") {
            o.freshHome = true;
        } else {
            die("unknown option " + a);
        }
    }
    for (; i < argc; ++i)
        o.command.push_back(argv[i]);
    if (o.command.empty())
        die("no program given after --");
    o.command.push_back(nullptr);
    return o;
}

// CPU time of every live thread of pid, in ms, from the scheduler's own
// nanosecond account (the first field of each task's schedstat); /proc/pid/stat
// only has 10 ms ticks, too coarse for a few milliseconds of work.
double cpuMs(pid_t pid)
{
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    DIR *d = opendir(dir.c_str());
    if (!d)
        return -1;
    double ns = 0;
    while (dirent *e = readdir(d)) {
        if (e->d_name[0] == '.')
            continue;
        std::ifstream in(dir + "/" + e->d_name + "/schedstat");
        double run = 0;
        if (in >> run)
            ns += run;
    }
    closedir(d);
    return ns / 1e6;
}

class XConnection
{
public:
    XConnection()
    {
        m_dpy = XOpenDisplay(nullptr);
        if (!m_dpy)
            die("cannot open the X display (is DISPLAY set?)");
        // The program under test must not inherit our connection.
        fcntl(ConnectionNumber(m_dpy), F_SETFD, FD_CLOEXEC);
        m_pidAtom = XInternAtom(m_dpy, "_NET_WM_PID", False);
        m_nameAtom = XInternAtom(m_dpy, "_NET_WM_NAME", False);
        m_utf8 = XInternAtom(m_dpy, "UTF8_STRING", False);
        XSelectInput(m_dpy, DefaultRootWindow(m_dpy), SubstructureNotifyMask);
        XSync(m_dpy, False);
    }
    ~XConnection() { XCloseDisplay(m_dpy); }

    long windowPid(Window w) const
    {
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char *data = nullptr;
        long pid = -1;
        if (XGetWindowProperty(m_dpy, w, m_pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                               &count, &after, &data) == Success
            && data && format == 32 && count == 1)
            pid = long(*reinterpret_cast<unsigned long *>(data));
        if (data)
            XFree(data);
        return pid;
    }

    std::string windowName(Window w) const
    {
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char *data = nullptr;
        std::string name;
        if (XGetWindowProperty(m_dpy, w, m_nameAtom, 0, 256, False, m_utf8, &type, &format, &count,
                               &after, &data) == Success
            && data)
            name.assign(reinterpret_cast<char *>(data), count);
        if (data)
            XFree(data);
        return name;
    }

    // Waits until a top-level window of pid other than `except` is mapped,
    // with a name containing `title`; nothing once the deadline passes or the
    // process has ended.
    std::optional<Window> waitForMap(pid_t pid, const std::string &title, Window except,
                                     int timeoutMs)
    {
        const auto start = Clock::now();
        for (;;) {
            while (XPending(m_dpy)) {
                XEvent ev;
                XNextEvent(m_dpy, &ev);
                if (ev.type != MapNotify || ev.xmap.override_redirect)
                    continue;
                const Window w = ev.xmap.window;
                if (w == except || windowPid(w) != pid)
                    continue;
                if (!title.empty() && windowName(w).find(title) == std::string::npos)
                    continue;
                return w;
            }
            const int left = timeoutMs - int(msSince(start));
            if (left <= 0 || waitpid(pid, nullptr, WNOHANG) == pid)
                return std::nullopt;
            pollfd p{ConnectionNumber(m_dpy), POLLIN, 0};
            poll(&p, 1, left < 50 ? left : 50);
        }
    }

    // Keeps the event queue drained while time passes.
    void idle(int ms)
    {
        const auto start = Clock::now();
        for (int left = ms; left > 0; left = ms - int(msSince(start))) {
            pollfd p{ConnectionNumber(m_dpy), POLLIN, 0};
            poll(&p, 1, left);
            while (XPending(m_dpy)) {
                XEvent ev;
                XNextEvent(m_dpy, &ev);
            }
        }
    }

private:
    ::Display *m_dpy = nullptr;
    Atom m_pidAtom, m_nameAtom, m_utf8;
};

int runAndWait(std::vector<std::string> args)
{
    std::vector<char *> argv;
    for (auto &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

// Ends the program and collects its resource use; a program that ignores
// SIGTERM gets SIGKILL after a second.
rusage stop(pid_t pid)
{
    rusage usage{};
    kill(pid, SIGTERM);
    const auto start = Clock::now();
    for (;;) {
        int status;
        if (wait4(pid, &status, WNOHANG, &usage) == pid)
            return usage;
        if (msSince(start) > 1000) {
            kill(pid, SIGKILL);
            wait4(pid, &status, 0, &usage);
            return usage;
        }
        usleep(5000);
    }
}

} // namespace

int main(int argc, char **argv)
{
    const Options o = parse(argc, argv);
    XConnection display;

    // A private HOME, config and runtime folder: no settings from an earlier
    // run, no instance lock held by one.
    std::filesystem::path home;
    if (o.freshHome) {
        char pattern[] = "/tmp/kelvaro-bench-XXXXXX";
        if (!mkdtemp(pattern))
            die("mkdtemp failed");
        home = pattern;
        std::filesystem::create_directory(home / "config");
        std::filesystem::create_directory(home / "runtime");
        chmod((home / "runtime").c_str(), 0700);
    }

    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid < 0)
        die("fork failed");
    if (pid == 0) {
        if (o.freshHome) {
            setenv("HOME", home.c_str(), 1);
            setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
            setenv("XDG_RUNTIME_DIR", (home / "runtime").c_str(), 1);
        }
        execvp(o.command[0], const_cast<char *const *>(o.command.data()));
        std::perror("exec");
        _exit(127);
    }

    int failed = 0;
    const auto first = display.waitForMap(pid, o.title, None, 20000);
    const double mapMs = msSince(start);
    double readingMs = -1, cpu = -1;
    if (!first) {
        std::fprintf(stderr, "window_probe: no window of %s mapped\n", o.command[0]);
        failed = 1;
    } else {
        display.idle(o.settleMs);
        if (o.click) {
            const double before = cpuMs(pid);
            const auto clicked = Clock::now();
            if (runAndWait({"xdotool", "mousemove", "--window", std::to_string(*first),
                            std::to_string(o.clickX), std::to_string(o.clickY), "click", "1"})
                != 0) {
                std::fprintf(stderr, "window_probe: xdotool failed\n");
                failed = 1;
            } else if (display.waitForMap(pid, std::string(), *first, 20000)) {
                readingMs = msSince(clicked);
                display.idle(o.afterMs);
                cpu = cpuMs(pid) - before;
            } else {
                std::fprintf(stderr, "window_probe: no second window after the click\n");
                failed = 1;
            }
        }
    }

    const rusage usage = stop(pid);
    if (o.freshHome)
        std::filesystem::remove_all(home);
    if (failed)
        return 1;
    std::printf("map_ms=%.2f maxrss_kb=%ld", mapMs, usage.ru_maxrss);
    if (o.click)
        std::printf(" reading_ms=%.1f cpu_ms=%.2f", readingMs, cpu);
    std::printf(" total_cpu_ms=%.1f\n",
                (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
                    + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3);
    return 0;
}
