// Starts a windowed program on the current X display and measures it from
// outside, the way a user meets it. One line of key=value goes to stdout:
//   map_ms      fork to the program's first window (the one named --title) mapped
//   paint_ms    fork to the first frame with content in that window: the first
//               pixel that is not black (run the display with a black root, so
//               a window that has not drawn yet reads as black)
//   paint_cpu_ms  the program's CPU time (user + sys) when that frame was seen:
//               less disturbed than paint_ms by other work on the machine
//   hwm_kb      peak resident memory of the run: the highest VmHWM seen. The
//               kernel's figure is kept lazily (it reads as the larger of the
//               resident set now and a mark that is not updated on every
//               release), so it is read at every wake-up of the probe, every
//               50 ms at most, not only at the end
// With --click X Y, one reading: a real click at (X, Y) in that window, then
//   reading_ms  click to the next window of the program painted
// and with --back X Y as well, a click there in that next window, then
//   back_ms     click to a window named --title painted again
//   cpu_ms      CPU time (user + sys, every thread) from just before the first
//               click until --after ms past that paint: the reading (its pause
//               included) and Back
//   same_place  1 when the window came back where it was before the reading
// A negative coordinate counts from the window's right or bottom edge, which
// does not move with the height of a menu bar. The program is killed at the end.
//
//   window_probe [--title TEXT] [--click X Y] [--back X Y] [--settle MS]
//                [--after MS] [--fresh-home] -- program [args...]
//
// Without a window manager (Xvfb) every top-level window is a child of the
// root window, so SubstructureNotify on the root sees each one created and
// mapped; the window's _NET_WM_PID tells whose it is. Every new window gets a
// damage watch when it is created, so no drawing into it can slip past.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <poll.h>
#include <string>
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

double msBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

struct Point
{
    int x = 0;
    int y = 0;
};

struct Options
{
    std::string title;
    std::optional<Point> click;
    std::optional<Point> back;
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
        } else if (a == "--click" || a == "--back") {
            Point p;
            p.x = number(a.c_str());
            p.y = number(a.c_str());
            (a == "--click" ? o.click : o.back) = p;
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
    if (o.back && !o.click)
        die("--back needs --click");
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

long statusKb(pid_t pid, const std::string &field)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::atol(line.c_str() + field.size() + 1);
    return -1;
}

// Windows vanish between an event and the request that looks at them; such
// errors are expected and ignored.
int ignoreXErrors(::Display *, XErrorEvent *)
{
    return 0;
}

// What is known of one top-level window since it was last mapped.
struct Seen
{
    Damage damage = 0;
    bool mapped = false;
    Clock::time_point mappedAt;
    std::optional<Clock::time_point> paintedAt;
    double cpuAtPaint = -1; // of the watched process, when that paint was seen
};

class XWatch
{
public:
    XWatch()
    {
        m_dpy = XOpenDisplay(nullptr);
        if (!m_dpy)
            die("cannot open the X display (is DISPLAY set?)");
        // The program under test must not inherit our connection.
        fcntl(ConnectionNumber(m_dpy), F_SETFD, FD_CLOEXEC);
        int error = 0;
        if (!XDamageQueryExtension(m_dpy, &m_damageEvent, &error))
            die("the X server has no DAMAGE extension");
        XSetErrorHandler(ignoreXErrors);
        m_pidAtom = XInternAtom(m_dpy, "_NET_WM_PID", False);
        m_nameAtom = XInternAtom(m_dpy, "_NET_WM_NAME", False);
        m_utf8 = XInternAtom(m_dpy, "UTF8_STRING", False);
        XSelectInput(m_dpy, DefaultRootWindow(m_dpy), SubstructureNotifyMask);
        XSync(m_dpy, False);
    }
    ~XWatch() { XCloseDisplay(m_dpy); }

    long windowPid(Window w) const
    {
        long pid = -1;
        property(w, m_pidAtom, XA_CARDINAL, [&](unsigned char *data, int format, unsigned long count) {
            if (format == 32 && count == 1)
                pid = long(*reinterpret_cast<unsigned long *>(data));
        });
        return pid;
    }

    std::string windowName(Window w) const
    {
        std::string name;
        property(w, m_nameAtom, m_utf8, [&](unsigned char *data, int, unsigned long count) {
            name.assign(reinterpret_cast<char *>(data), count);
        });
        return name;
    }

    // A mapped window of pid, named like `title` when that is not empty, other
    // than `except`, that has drawn something since it was mapped.
    std::optional<Window> painted(pid_t pid, const std::string &title, Window except) const
    {
        for (const auto &[w, seen] : m_seen)
            if (w != except && seen.mapped && seen.paintedAt && belongs(w, pid, title))
                return w;
        return std::nullopt;
    }

    std::optional<Window> mapped(pid_t pid, const std::string &title, Window except) const
    {
        for (const auto &[w, seen] : m_seen)
            if (w != except && seen.mapped && belongs(w, pid, title))
                return w;
        return std::nullopt;
    }

    const Seen &seen(Window w) { return m_seen[w]; }

    // The process whose CPU time is noted at each first paint, and whose
    // peak memory is sampled at every wake-up.
    void watchCpuOf(pid_t pid) { m_pid = pid; }
    long peakKb() const { return m_peakKb; }
    void samplePeak()
    {
        if (m_pid > 0)
            m_peakKb = std::max(m_peakKb, statusKb(m_pid, "VmHWM"));
    }

    // Handles events until `done` gives true; false once the deadline
    // passes or the process has ended.
    bool waitUntil(pid_t pid, const std::function<bool()> &done, int timeoutMs)
    {
        const auto start = Clock::now();
        for (;;) {
            drain();
            samplePeak();
            if (done())
                return true;
            const int left = timeoutMs - int(msBetween(start, Clock::now()));
            if (left <= 0 || waitpid(pid, nullptr, WNOHANG) == pid)
                return false;
            pollfd p{ConnectionNumber(m_dpy), POLLIN, 0};
            poll(&p, 1, left < 50 ? left : 50);
        }
    }

    // Keeps the event queue handled while time passes.
    void idle(int ms)
    {
        const auto start = Clock::now();
        for (int left = ms; left > 0; left = ms - int(msBetween(start, Clock::now()))) {
            pollfd p{ConnectionNumber(m_dpy), POLLIN, 0};
            poll(&p, 1, left < 50 ? left : 50);
            drain();
            samplePeak();
        }
    }

    // The window's top-left corner on the screen.
    Point place(Window w) const
    {
        Point p;
        Window child;
        XTranslateCoordinates(m_dpy, w, DefaultRootWindow(m_dpy), 0, 0, &p.x, &p.y, &child);
        return p;
    }

    // A point inside the window; negative coordinates count from the far edge.
    Point inside(Window w, Point at) const
    {
        XWindowAttributes a{};
        XGetWindowAttributes(m_dpy, w, &a);
        return {at.x < 0 ? a.width + at.x : at.x, at.y < 0 ? a.height + at.y : at.y};
    }

private:
    template<typename Use>
    void property(Window w, Atom name, Atom type, Use use) const
    {
        Atom actual;
        int format;
        unsigned long count, after;
        unsigned char *data = nullptr;
        if (XGetWindowProperty(m_dpy, w, name, 0, 256, False, type, &actual, &format, &count, &after,
                               &data)
                == Success
            && data)
            use(data, format, count);
        if (data)
            XFree(data);
    }

    bool belongs(Window w, pid_t pid, const std::string &title) const
    {
        if (windowPid(w) != pid)
            return false;
        return title.empty() || windowName(w).find(title) != std::string::npos;
    }

    // True when some pixel of the window is not black.
    bool hasContent(Window w) const
    {
        XWindowAttributes a{};
        if (!XGetWindowAttributes(m_dpy, w, &a) || a.map_state != IsViewable)
            return false;
        XImage *image = XGetImage(m_dpy, w, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes,
                                  ZPixmap);
        if (!image)
            return false;
        bool content = false;
        for (int y = 0; y < a.height && !content; ++y)
            for (int x = 0; x < a.width; ++x)
                if (XGetPixel(image, x, y) & 0xffffff) {
                    content = true;
                    break;
                }
        XDestroyImage(image);
        return content;
    }

    void drain()
    {
        while (XPending(m_dpy)) {
            XEvent ev;
            XNextEvent(m_dpy, &ev);
            const auto now = Clock::now();
            if (ev.type == CreateNotify && !ev.xcreatewindow.override_redirect) {
                Seen &s = m_seen[ev.xcreatewindow.window];
                s.damage = XDamageCreate(m_dpy, ev.xcreatewindow.window, XDamageReportNonEmpty);
            } else if (ev.type == DestroyNotify) {
                m_seen.erase(ev.xdestroywindow.window);
            } else if (ev.type == MapNotify && !ev.xmap.override_redirect) {
                auto it = m_seen.find(ev.xmap.window);
                if (it == m_seen.end())
                    continue;
                it->second.mapped = true;
                it->second.mappedAt = now;
                it->second.paintedAt.reset();
            } else if (ev.type == UnmapNotify) {
                auto it = m_seen.find(ev.xunmap.window);
                if (it != m_seen.end()) {
                    it->second.mapped = false;
                    it->second.paintedAt.reset();
                }
            } else if (ev.type == m_damageEvent + XDamageNotify) {
                const auto &d = reinterpret_cast<const XDamageNotifyEvent &>(ev);
                auto it = m_seen.find(d.drawable);
                if (it == m_seen.end())
                    continue;
                // Take the damage so the next drawing reports again.
                XDamageSubtract(m_dpy, d.damage, None, None);
                Seen &s = it->second;
                // The time is the event's arrival; the look at the pixels
                // only confirms that this frame was not all black.
                if (s.mapped && !s.paintedAt && hasContent(d.drawable)) {
                    s.paintedAt = now;
                    s.cpuAtPaint = m_pid > 0 ? cpuMs(m_pid) : -1;
                }
            }
        }
    }

    ::Display *m_dpy = nullptr;
    int m_damageEvent = 0;
    Atom m_pidAtom, m_nameAtom, m_utf8;
    std::map<Window, Seen> m_seen;
    pid_t m_pid = 0;
    long m_peakKb = -1;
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

bool click(const XWatch &x, Window w, Point at)
{
    const Point p = x.inside(w, at);
    return runAndWait({"xdotool", "mousemove", "--window", std::to_string(w), std::to_string(p.x),
                       std::to_string(p.y), "click", "1"})
           == 0;
}

// Ends the program: SIGTERM, and SIGKILL if it is still there after a second.
void stop(pid_t pid)
{
    kill(pid, SIGTERM);
    const auto start = Clock::now();
    for (;;) {
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return;
        if (msBetween(start, Clock::now()) > 1000) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return;
        }
        usleep(5000);
    }
}

} // namespace

int main(int argc, char **argv)
{
    const Options o = parse(argc, argv);
    XWatch x;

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

    x.watchCpuOf(pid);
    std::string failure;
    std::optional<Window> first;
    double mapMs = -1, paintMs = -1, paintCpu = -1, readingMs = -1, backMs = -1, cpu = -1;
    int samePlace = -1;
    if (!x.waitUntil(pid, [&] { return bool(first = x.painted(pid, o.title, None)); }, 20000)) {
        failure = "no window of the program painted";
    } else {
        mapMs = msBetween(start, x.seen(*first).mappedAt);
        paintMs = msBetween(start, *x.seen(*first).paintedAt);
        paintCpu = x.seen(*first).cpuAtPaint;
        x.idle(o.settleMs);
    }
    if (failure.empty() && o.click) {
        const Point before = x.place(*first);
        const double cpuBefore = cpuMs(pid);
        const auto clicked = Clock::now();
        std::optional<Window> reading;
        if (!click(x, *first, *o.click))
            failure = "xdotool failed";
        else if (!x.waitUntil(pid, [&] { return bool(reading = x.painted(pid, {}, *first)); }, 20000))
            failure = "no second window painted after the click";
        else
            readingMs = msBetween(clicked, *x.seen(*reading).paintedAt);

        std::optional<Window> again;
        if (failure.empty() && o.back) {
            x.idle(o.settleMs);
            const auto backAt = Clock::now();
            if (!click(x, *reading, *o.back))
                failure = "xdotool failed on Back";
            else if (!x.waitUntil(pid, [&] { return bool(again = x.painted(pid, o.title, *reading)); },
                                  20000))
                failure = "the first window did not come back after Back";
            else {
                backMs = msBetween(backAt, *x.seen(*again).paintedAt);
                const Point after = x.place(*again);
                samePlace = after.x == before.x && after.y == before.y;
            }
        }
        if (failure.empty()) {
            x.idle(o.afterMs);
            cpu = cpuMs(pid) - cpuBefore;
        }
    }

    x.samplePeak();
    const long hwm = x.peakKb();
    stop(pid);
    if (o.freshHome)
        std::filesystem::remove_all(home);
    if (!failure.empty()) {
        std::fprintf(stderr, "window_probe: %s (%s)\n", failure.c_str(), o.command[0]);
        return 1;
    }
    std::printf("map_ms=%.2f paint_ms=%.2f paint_cpu_ms=%.2f hwm_kb=%ld", mapMs, paintMs, paintCpu, hwm);
    if (o.click)
        std::printf(" reading_ms=%.1f", readingMs);
    if (o.back)
        std::printf(" back_ms=%.2f same_place=%d", backMs, samePlace);
    if (o.click)
        std::printf(" cpu_ms=%.2f", cpu);
    std::printf("\n");
    return 0;
}
