// Starts a windowed program on the current X display and measures it from
// outside, the way a user meets it, with or without a window manager. One
// line of key=value goes to stdout:
//   map_ms        fork to the program's first window (the one named --title)
//                 mapped
//   paint_ms      fork to the first frame of that window that is not all black
//                 (the old, weak test: kept beside the new one for comparison)
//   content_ms    fork to that window on screen with its content: the first
//                 look at its pixels that matches what it shows once it has
//                 settled (--settle ms later). The program's windows have no
//                 background, so a window that has not drawn yet shows what
//                 was under it, which is not black either
//   paint_cpu_ms  the program's CPU time (user + sys) at the first non-black
//                 frame: less disturbed than paint_ms by other work
//   hwm_kb        peak resident memory of the run: the highest VmHWM seen. The
//                 kernel's figure is kept lazily (it reads as the larger of the
//                 resident set now and a mark that is not updated on every
//                 release), so it is read at every wake-up of the probe, every
//                 50 ms at most, not only at the end
// With --click X Y, one reading: a click at (X, Y) in that window, made with
// the X server's own test input (XTest), the clock starting at the press, then
//   reading_ms    click to the next window of the program on screen with its
//                 content (the program's pause included)
//   pause_end_ms  the same less the pause (--pause-ms, 3000): an upper bound
//                 of pause end to reading window on screen, as the pause starts
//                 a little after the click
//   main_gone_ms  click less the pause to the first window unmapped
//   reading_nonblack_ms  click to the next window's first non-black frame
// and with --back X Y as well, a click there in that next window, then
//   back_ms       click to a window of the first window's size on screen with
//                 its content again
//   back_nonblack_ms  click to that window's first non-black frame
//   back_others   other windows of the program mapped during Back (a window
//                 shown and hidden again at once still maps under a window
//                 manager, and costs it a frame)
//   cpu_ms        CPU time (user + sys, every thread) from just before the first
//                 click until --after ms past Back's settling: the reading (its
//                 pause included) and Back
//   same_place    1 when the window came back where it was before the reading
// With --remap, before any click, the probe itself takes the first window off
// the screen (unmapped and withdrawn, as a program hides a window) and maps it
// again, then
//   remap_ms      map request to that window on screen with its content: what
//                 showing a hidden window costs with this window manager when
//                 the program has nothing to do but repaint, the floor under
//                 any program's Back
// A negative coordinate counts from the window's right or bottom edge, which
// does not move with the height of a menu bar. The program is killed at the end.
//
//   window_probe [--title TEXT] [--remap] [--click X Y] [--back X Y] [--settle MS]
//                [--after MS] [--pause-ms MS] [--tolerance FRACTION]
//                [--fresh-home] -- program [args...]
//
// Every top-level window is created as a child of the root window, with or
// without a window manager, so SubstructureNotify on the root sees each one
// created; from then on the window's own StructureNotify follows it into a
// manager's frame. Each new window gets a damage watch when it is created, so
// no drawing into it can slip past, and a damage watch on the root window sees
// what a compositing manager puts on screen; after each batch of damage the
// probe reads the screen's pixels where the window is, through shared memory,
// and keeps them with the time the read came back (an upper bound of when they
// were on screen). Once a window
// has settled, the first kept frame that matches the settled one (all but
// --tolerance of its pixels, 0.002 by default: a focus mark drawn when a
// window manager activates the window may come later) says when its content
// was on screen.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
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
    int pauseMs = 3000;
    double tolerance = 0.002;
    bool freshHome = false;
    bool verbose = false;
    bool remap = false;
    std::vector<char *> command;
};

Options parse(int argc, char **argv)
{
    Options o;
    int i = 1;
    auto value = [&](const char *what) {
        if (++i >= argc)
            die(std::string("missing value for ") + what);
        return argv[i];
    };
    auto number = [&](const char *what) { return std::atoi(value(what)); };
    for (; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--") {
            ++i;
            break;
        }
        if (a == "--title") {
            o.title = value("--title");
        } else if (a == "--click" || a == "--back") {
            Point p;
            p.x = number(a.c_str());
            p.y = number(a.c_str());
            (a == "--click" ? o.click : o.back) = p;
        } else if (a == "--settle") {
            o.settleMs = number("--settle");
        } else if (a == "--after") {
            o.afterMs = number("--after");
        } else if (a == "--pause-ms") {
            o.pauseMs = number("--pause-ms");
        } else if (a == "--tolerance") {
            o.tolerance = std::atof(value("--tolerance"));
        } else if (a == "--remap") {
            o.remap = true;
        } else if (a == "--verbose") {
            o.verbose = true;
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

// One look at a window's pixels (24 bits each), and when it came back.
struct Frame
{
    Clock::time_point at;
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    bool nonBlack() const
    {
        return std::any_of(pixels.begin(), pixels.end(), [](uint32_t p) { return (p & 0xffffff) != 0; });
    }
    // How many pixels differ from `other`; all of them when the sizes differ.
    size_t differences(const Frame &other) const
    {
        if (width != other.width || height != other.height)
            return std::max(pixels.size(), size_t(1));
        size_t n = 0;
        for (size_t i = 0; i < pixels.size(); ++i)
            n += ((pixels[i] ^ other.pixels[i]) & 0xffffff) != 0;
        return n;
    }
};

// What is known of one top-level window since it was last mapped.
struct Seen
{
    Damage damage = 0;
    long pid = -1;
    bool pidKnown = false;
    bool mapped = false;
    bool dirty = false;
    Clock::time_point mappedAt;
    std::optional<Clock::time_point> unmappedAt;
    std::optional<Clock::time_point> nonBlackAt;
    double cpuAtNonBlack = -1; // of the watched process, when that frame was seen
    std::vector<Frame> frames; // since it was mapped
};

// Kept frames per showing of a window: far more than a window draws while it
// settles; a window that keeps drawing after that is not measured further.
constexpr size_t maxFrames = 300;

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
        int error = 0, major = 0, minor = 0, base = 0;
        if (!XDamageQueryExtension(m_dpy, &m_damageEvent, &error))
            die("the X server has no DAMAGE extension");
        if (!XTestQueryExtension(m_dpy, &base, &error, &major, &minor))
            die("the X server has no XTEST extension");
        if (!XShmQueryExtension(m_dpy))
            die("the X server has no MIT-SHM extension");
        XSetErrorHandler(ignoreXErrors);
        m_pidAtom = XInternAtom(m_dpy, "_NET_WM_PID", False);
        m_nameAtom = XInternAtom(m_dpy, "_NET_WM_NAME", False);
        m_utf8 = XInternAtom(m_dpy, "UTF8_STRING", False);

        // One shared segment as large as the screen holds every read.
        const Screen *screen = DefaultScreenOfDisplay(m_dpy);
        m_shm.shmid = shmget(IPC_PRIVATE, size_t(screen->width) * size_t(screen->height) * 4, IPC_CREAT | 0600);
        if (m_shm.shmid < 0)
            die("shmget failed");
        m_shm.shmaddr = static_cast<char *>(shmat(m_shm.shmid, nullptr, 0));
        shmctl(m_shm.shmid, IPC_RMID, nullptr); // gone once both sides detach
        m_shm.readOnly = False;
        if (m_shm.shmaddr == reinterpret_cast<char *>(-1) || !XShmAttach(m_dpy, &m_shm))
            die("cannot share memory with the X server");

        XSelectInput(m_dpy, DefaultRootWindow(m_dpy), SubstructureNotifyMask);
        // What changes on screen, whoever draws it: a compositing manager
        // paints the program's windows there after they have drawn.
        m_rootDamage = XDamageCreate(m_dpy, DefaultRootWindow(m_dpy), XDamageReportNonEmpty);
        XSync(m_dpy, False);
    }
    ~XWatch()
    {
        XShmDetach(m_dpy, &m_shm);
        XCloseDisplay(m_dpy);
        shmdt(m_shm.shmaddr);
    }

    ::Display *display() const { return m_dpy; }

    // Takes a top-level window off the screen the way a program hides it:
    // unmapped, with the synthetic UnmapNotify that tells a window manager the
    // window is withdrawn.
    void withdraw(Window w)
    {
        XUnmapWindow(m_dpy, w);
        XEvent e{};
        e.xunmap.type = UnmapNotify;
        e.xunmap.event = DefaultRootWindow(m_dpy);
        e.xunmap.window = w;
        e.xunmap.from_configure = False;
        XSendEvent(m_dpy, DefaultRootWindow(m_dpy), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
        XFlush(m_dpy);
    }

    Clock::time_point map(Window w)
    {
        XMapWindow(m_dpy, w);
        XFlush(m_dpy);
        return Clock::now();
    }

    std::string windowName(Window w) const
    {
        std::string name;
        property(w, m_nameAtom, m_utf8, [&](unsigned char *data, int, unsigned long count) {
            name.assign(reinterpret_cast<char *>(data), count);
        });
        return name;
    }

    // A window of pid, mapped (after `since` when given), not `except`, that
    // has shown a frame since it was mapped, and satisfies `also`.
    std::optional<Window> shown(pid_t pid, Window except, std::optional<Clock::time_point> since,
                                const std::function<bool(Window)> &also)
    {
        for (auto &[w, seen] : m_seen)
            if (w != except && seen.mapped && !seen.frames.empty() && (!since || seen.mappedAt >= *since)
                && belongs(w, seen, pid) && also(w))
                return w;
        return std::nullopt;
    }

    Seen &seen(Window w) { return m_seen[w]; }

    // Windows of pid mapped at or after `since`, other than `except`.
    int mappedSince(pid_t pid, Clock::time_point since, Window except)
    {
        int n = 0;
        for (auto &[w, seen] : m_mapLog)
            if (w != except && seen >= since && pidOf(w) == pid)
                ++n;
        return n;
    }

    // When the window was first unmapped at or after `since`, even if it has
    // been destroyed since.
    std::optional<Clock::time_point> unmappedSince(Window w, Clock::time_point since) const
    {
        for (const auto &[u, at] : m_unmapLog)
            if (u == w && at >= since)
                return at;
        return std::nullopt;
    }

    // The process whose CPU time is noted at each first non-black frame, and
    // whose peak memory is sampled at every wake-up.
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
            // done() asks the server about windows too: what came meanwhile
            // is queued already, and poll() would not see it.
            if (XQLength(m_dpy) > 0)
                continue;
            pollfd p{ConnectionNumber(m_dpy), POLLIN, 0};
            poll(&p, 1, left < 50 ? left : 50);
        }
    }

    // Keeps the event queue handled while time passes.
    void idle(int ms)
    {
        const auto start = Clock::now();
        for (int left = ms; left > 0; left = ms - int(msBetween(start, Clock::now()))) {
            // Handled before sleeping: the caller's own requests may have
            // queued events that poll() would not see.
            drain();
            samplePeak();
            pollfd p{ConnectionNumber(m_dpy), POLLIN, 0};
            poll(&p, 1, left < 50 ? left : 50);
        }
        drain();
        samplePeak();
    }

    // What the screen shows where the window is, now: read from the root
    // window, so that under a compositing window manager it is what the
    // manager has put on screen, not the window's own offscreen drawing.
    std::optional<Frame> grab(Window w)
    {
        XWindowAttributes a{};
        if (!XGetWindowAttributes(m_dpy, w, &a) || a.map_state != IsViewable)
            return std::nullopt;
        Point at = place(w);
        const Window root = DefaultRootWindow(m_dpy);
        const Screen *screen = DefaultScreenOfDisplay(m_dpy);
        // Only the part on the screen can be seen.
        if (at.x < 0) {
            a.width += at.x;
            at.x = 0;
        }
        if (at.y < 0) {
            a.height += at.y;
            at.y = 0;
        }
        a.width = std::min(a.width, screen->width - at.x);
        a.height = std::min(a.height, screen->height - at.y);
        if (a.width <= 0 || a.height <= 0)
            return std::nullopt;
        XImage *image = XShmCreateImage(m_dpy, DefaultVisualOfScreen(screen), unsigned(DefaultDepthOfScreen(screen)),
                                        ZPixmap, m_shm.shmaddr, &m_shm, unsigned(a.width), unsigned(a.height));
        if (!image)
            return std::nullopt;
        std::optional<Frame> frame;
        if (image->bits_per_pixel == 32 && XShmGetImage(m_dpy, root, image, at.x, at.y, AllPlanes)) {
            frame.emplace();
            frame->at = Clock::now();
            frame->width = a.width;
            frame->height = a.height;
            frame->pixels.resize(size_t(a.width) * size_t(a.height));
            for (int y = 0; y < a.height; ++y)
                std::memcpy(frame->pixels.data() + size_t(y) * size_t(a.width),
                            image->data + size_t(y) * size_t(image->bytes_per_line), size_t(a.width) * 4);
        }
        XDestroyImage(image); // the shared memory stays
        return frame;
    }

    // When the window's content was first on screen: the first frame kept
    // since it was mapped that matches `settled`, all but `tolerance` of its
    // pixels. Also the first that matches exactly.
    struct Match
    {
        std::optional<Clock::time_point> near;
        std::optional<Clock::time_point> exact;
    };
    Match firstMatch(Window w, const Frame &settled, double tolerance, bool verbose, Clock::time_point from)
    {
        Match m;
        const size_t allowed = size_t(tolerance * double(settled.pixels.size()));
        for (const Frame &f : m_seen[w].frames) {
            const size_t d = f.differences(settled);
            if (verbose)
                std::fprintf(stderr, "window_probe: window 0x%lx frame at %.2f ms: %zu of %zu pixels differ\n", w,
                             msBetween(from, f.at), d, settled.pixels.size());
            if (!m.near && d <= allowed)
                m.near = f.at;
            if (d == 0) {
                m.exact = f.at;
                break;
            }
        }
        if (!m.near || !m.exact) {
            // Settled without drawing again since the last frame kept: the
            // settled look is the last kept frame or came with no damage.
            m.near = m.near ? m.near : settled.at;
            m.exact = m.exact ? m.exact : settled.at;
        }
        return m;
    }

    // The window's top-left corner on the screen.
    Point place(Window w) const
    {
        Point p;
        Window child;
        XTranslateCoordinates(m_dpy, w, DefaultRootWindow(m_dpy), 0, 0, &p.x, &p.y, &child);
        return p;
    }

    Point size(Window w) const
    {
        XWindowAttributes a{};
        XGetWindowAttributes(m_dpy, w, &a);
        return {a.width, a.height};
    }

    // A point of the screen inside the window; negative coordinates count
    // from the far edge.
    Point onScreen(Window w, Point at) const
    {
        const Point s = size(w);
        const Point p = place(w);
        return {p.x + (at.x < 0 ? s.x + at.x : at.x), p.y + (at.y < 0 ? s.y + at.y : at.y)};
    }

    // A left click at a point of the screen, through the server's test input.
    // The pointer moves there first and the window has a moment to take that
    // in, so the time returned is the press's.
    Clock::time_point click(Point at)
    {
        XTestFakeMotionEvent(m_dpy, DefaultScreen(m_dpy), at.x, at.y, CurrentTime);
        XSync(m_dpy, False);
        idle(100);
        const auto pressed = Clock::now();
        XTestFakeButtonEvent(m_dpy, 1, True, CurrentTime);
        XTestFakeButtonEvent(m_dpy, 1, False, CurrentTime);
        XFlush(m_dpy);
        return pressed;
    }

private:
    template<typename Use>
    void property(Window w, Atom name, Atom type, Use use) const
    {
        Atom actual;
        int format;
        unsigned long count, after;
        unsigned char *data = nullptr;
        if (XGetWindowProperty(m_dpy, w, name, 0, 256, False, type, &actual, &format, &count, &after, &data) == Success
            && data)
            use(data, format, count);
        if (data)
            XFree(data);
    }

    long pidOf(Window w)
    {
        auto it = m_seen.find(w);
        if (it != m_seen.end() && it->second.pidKnown)
            return it->second.pid;
        long pid = -1;
        property(w, m_pidAtom, XA_CARDINAL, [&](unsigned char *data, int format, unsigned long count) {
            if (format == 32 && count == 1)
                pid = long(*reinterpret_cast<unsigned long *>(data));
        });
        // A client sets its pid before it maps the window; a window mapped
        // without one (a window manager's frame) never gets one.
        if (it != m_seen.end() && (pid > 0 || it->second.mapped)) {
            it->second.pid = pid;
            it->second.pidKnown = true;
        }
        return pid;
    }

    bool belongs(Window w, Seen &, pid_t pid) { return pidOf(w) == pid; }

    // Handles every event there is. Looking at a window's pixels is a round
    // trip, during which Xlib queues the events that arrive meanwhile, where a
    // poll() on the connection no longer sees them: so handle until none is
    // left queued, or the next wait sleeps through them.
    void drain()
    {
        do
            handleQueued();
        while (XQLength(m_dpy) > 0);
    }

    void handleQueued()
    {
        while (XPending(m_dpy)) {
            XEvent ev;
            XNextEvent(m_dpy, &ev);
            const auto now = Clock::now();
            if (ev.type == CreateNotify && !ev.xcreatewindow.override_redirect) {
                const Window w = ev.xcreatewindow.window;
                Seen &s = m_seen[w];
                XSelectInput(m_dpy, w, StructureNotifyMask);
                s.damage = XDamageCreate(m_dpy, w, XDamageReportNonEmpty);
            } else if (ev.type == DestroyNotify) {
                m_seen.erase(ev.xdestroywindow.window);
            } else if (ev.type == MapNotify) {
                // Seen twice without a window manager: through the root and
                // through the window itself.
                auto it = m_seen.find(ev.xmap.window);
                if (it == m_seen.end() || it->second.mapped)
                    continue;
                Seen &s = it->second;
                s.mapped = true;
                s.mappedAt = now;
                s.unmappedAt.reset();
                s.nonBlackAt.reset();
                s.frames.clear();
                s.dirty = true;
                m_mapLog.emplace_back(ev.xmap.window, now);
            } else if (ev.type == UnmapNotify) {
                auto it = m_seen.find(ev.xunmap.window);
                if (it != m_seen.end() && it->second.mapped) {
                    it->second.mapped = false;
                    it->second.unmappedAt = now;
                    m_unmapLog.emplace_back(ev.xunmap.window, now);
                }
            } else if (ev.type == m_damageEvent + XDamageNotify) {
                const auto &d = reinterpret_cast<const XDamageNotifyEvent &>(ev);
                if (d.damage == m_rootDamage) {
                    XDamageSubtract(m_dpy, d.damage, None, None);
                    for (auto &[w, s] : m_seen)
                        s.dirty = s.dirty || s.mapped;
                    continue;
                }
                auto it = m_seen.find(d.drawable);
                if (it == m_seen.end())
                    continue;
                // Take the damage so the next drawing reports again.
                XDamageSubtract(m_dpy, d.damage, None, None);
                it->second.dirty = true;
            }
        }
        // One look per window at the end of each batch of events.
        for (auto &[w, s] : m_seen) {
            if (!s.dirty || !s.mapped || s.frames.size() >= maxFrames || (m_pid > 0 && pidOf(w) != m_pid))
                continue;
            std::optional<Frame> f = grab(w);
            if (!f)
                continue; // not viewable yet: its frame is not on screen
            s.dirty = false;
            if (!s.nonBlackAt && f->nonBlack()) {
                s.nonBlackAt = f->at;
                s.cpuAtNonBlack = m_pid > 0 ? cpuMs(m_pid) : -1;
            }
            s.frames.push_back(std::move(*f));
        }
    }

    ::Display *m_dpy = nullptr;
    int m_damageEvent = 0;
    Damage m_rootDamage = 0;
    Atom m_pidAtom, m_nameAtom, m_utf8;
    XShmSegmentInfo m_shm{};
    std::map<Window, Seen> m_seen;
    std::vector<std::pair<Window, Clock::time_point>> m_mapLog;
    std::vector<std::pair<Window, Clock::time_point>> m_unmapLog;
    pid_t m_pid = 0;
    long m_peakKb = -1;
};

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
    double mapMs = -1, paintMs = -1, contentMs = -1, paintCpu = -1;
    double readingMs = -1, readingNonBlackMs = -1, mainGoneMs = -1;
    double backMs = -1, backNonBlackMs = -1, cpu = -1, remapMs = -1;
    int samePlace = -1, backOthers = -1;
    Point firstSize;
    const auto titled = [&](Window w) { return o.title.empty() || x.windowName(w).find(o.title) != std::string::npos; };
    if (!x.waitUntil(
            pid, [&] { return bool(first = x.shown(pid, None, std::nullopt, titled)); }, 20000)) {
        failure = "no window of the program shown";
    } else {
        x.idle(o.settleMs);
        const std::optional<Frame> settled = x.grab(*first);
        const Seen &s = x.seen(*first);
        if (!settled || !s.nonBlackAt) {
            failure = "the first window did not settle";
        } else {
            mapMs = msBetween(start, s.mappedAt);
            paintMs = msBetween(start, *s.nonBlackAt);
            paintCpu = s.cpuAtNonBlack;
            contentMs = msBetween(start, *x.firstMatch(*first, *settled, o.tolerance, o.verbose, start).near);
            firstSize = x.size(*first);
        }
    }
    if (failure.empty() && o.remap) {
        x.withdraw(*first);
        if (!x.waitUntil(
                pid, [&] { return !x.seen(*first).mapped; }, 5000)) {
            failure = "the first window did not go when withdrawn";
        } else {
            x.idle(o.settleMs);
            const auto mapped = x.map(*first);
            const auto same = [&](Window w) { return w == *first; };
            std::optional<Window> again;
            if (!x.waitUntil(
                    pid, [&] { return bool(again = x.shown(pid, None, mapped, same)); }, 20000)) {
                failure = "the first window did not come back when mapped again";
            } else {
                x.idle(o.settleMs);
                const std::optional<Frame> settled = x.grab(*first);
                if (!settled)
                    failure = "the first window did not settle when mapped again";
                else
                    remapMs = msBetween(mapped, *x.firstMatch(*first, *settled, o.tolerance, o.verbose, mapped).near);
            }
        }
    }
    if (failure.empty() && o.click) {
        const Point before = x.place(*first);
        const double cpuBefore = cpuMs(pid);
        const auto clicked = x.click(x.onScreen(*first, *o.click));
        const auto pauseEnd = clicked + std::chrono::milliseconds(o.pauseMs);
        const auto any = [](Window) { return true; };
        std::optional<Window> reading;
        if (!x.waitUntil(
                pid, [&] { return bool(reading = x.shown(pid, *first, clicked, any)); }, 20000 + o.pauseMs)) {
            failure = "no second window shown after the click";
        } else {
            x.idle(o.settleMs);
            const std::optional<Frame> settled = x.grab(*reading);
            if (!settled) {
                failure = "the second window did not settle";
            } else {
                const Seen &s = x.seen(*reading);
                readingMs = msBetween(clicked, *x.firstMatch(*reading, *settled, o.tolerance, o.verbose, clicked).near);
                readingNonBlackMs = s.nonBlackAt ? msBetween(clicked, *s.nonBlackAt) : -1;
                const auto gone = x.unmappedSince(*first, clicked);
                mainGoneMs = gone ? msBetween(pauseEnd, *gone) : -1;
            }
        }

        std::optional<Window> again;
        if (failure.empty() && o.back) {
            const auto backAt = x.click(x.onScreen(*reading, *o.back));
            const auto mainSized = [&](Window w) {
                const Point s = x.size(w);
                return s.x == firstSize.x && s.y == firstSize.y && titled(w);
            };
            if (!x.waitUntil(
                    pid, [&] { return bool(again = x.shown(pid, *reading, backAt, mainSized)); }, 20000)) {
                failure = "the first window did not come back after Back";
            } else {
                x.idle(o.settleMs);
                const std::optional<Frame> settled = x.grab(*again);
                if (!settled) {
                    failure = "the first window did not settle after Back";
                } else {
                    const Seen &s = x.seen(*again);
                    backMs = msBetween(backAt, *x.firstMatch(*again, *settled, o.tolerance, o.verbose, backAt).near);
                    backNonBlackMs = s.nonBlackAt ? msBetween(backAt, *s.nonBlackAt) : -1;
                    backOthers = x.mappedSince(pid, backAt, *again);
                    const Point after = x.place(*again);
                    samePlace = after.x == before.x && after.y == before.y;
                    if (o.verbose)
                        std::fprintf(stderr, "window_probe: main window at %d,%d before the reading, %d,%d after\n",
                                     before.x, before.y, after.x, after.y);
                }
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
    std::printf("map_ms=%.2f paint_ms=%.2f content_ms=%.2f paint_cpu_ms=%.2f hwm_kb=%ld", mapMs, paintMs, contentMs,
                paintCpu, hwm);
    if (o.click)
        std::printf(" reading_ms=%.2f pause_end_ms=%.2f main_gone_ms=%.2f reading_nonblack_ms=%.2f", readingMs,
                    readingMs - o.pauseMs, mainGoneMs, readingNonBlackMs);
    if (o.back)
        std::printf(" back_ms=%.2f back_nonblack_ms=%.2f back_others=%d same_place=%d", backMs, backNonBlackMs,
                    backOthers, samePlace);
    if (o.click)
        std::printf(" cpu_ms=%.2f", cpu);
    if (o.remap)
        std::printf(" remap_ms=%.2f", remapMs);
    std::printf("\n");
    return 0;
}
