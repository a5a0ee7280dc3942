"""Drive the real program on a private display, from outside.

Shared by the end-to-end tests (tests/e2e), the screen-reader test
(tests/a11y), the fault tests (tests/faults) and, with the program under
Wine, the Windows tests (tests/windows); the tests' CMakeLists put this
folder on PYTHONPATH. Everything the program sees
is the test's own: display, session bus, HOME, config and runtime folders,
and a stand-in browser (the BROWSER variable) that appends every address it
is given to a file. On X, input goes in as real X events through xdotool and
what the program shows is read back with xdotool, xwininfo and xprop; a
session may add a window manager (openbox) and an accessibility bus. A
Wayland session (weston's headless backend) has neither X tools nor input
events: it is driven through the accessibility bus alone (kelvaro_atspi.py).

Xvfb here now and then hangs up on a new connection before answering it: seen
with several xdg-open processes starting at once, measured as up to 96 of 200
connections failing when eight to thirty-two clients connect together, and as
5 of 20 program starts right after the copy before was killed. So every X tool call
is tried again when it could not connect, a program whose first connection was
refused is started again, and the tests never have two link openings in flight
at once.
"""

import os
import pwd
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import urllib.parse

# The program's names and site reach the tests through the environment, from
# the build's one statement of them (see the tests' CMakeLists), so a build
# configured for another version, name or site checks that one.
PROGRAM = os.environ["KELVARO_EXECUTABLE"]
SETTINGS_FILE = PROGRAM + ".conf"
NAME = os.environ["KELVARO_TITLE"]
MAKER = os.environ["KELVARO_MAKER"]
BOX_CAPTION = NAME   # the program's message boxes
TITLE = NAME + " v" + os.environ["KELVARO_VERSION"]   # every window of the program
SITE = os.environ["KELVARO_SITE_BASE"] + "/" + os.environ["KELVARO_SITE_FOLDER"] + "/"
SITE_HOST = urllib.parse.urlsplit(SITE).hostname  # as the windows' texts name the site

SCREEN = (1280, 1024)
MAIN_CLIENT = (438, 316)
READING_CLIENT = (680, 441)
EXIT_SCREEN = (741, 315)      # no menu bar

# Client-area places of the controls the tests press.
TILE_BUTTON = (220, 165)      # the six-tile picture, 161..279 x 104..226
BACK_BUTTON = (530, 410)      # reading window's Back, 488..572 x 395..426
EXIT_SCREEN_BOXES = {
    "name": (126, 249),
    "email": (360, 249),
    "friend_name": (126, 273),
    "friend_email": (360, 273),
}
REFER_BUTTON = (248, 297)
EXIT_SCREEN_EXIT = (441, 196)

SKIP = 77  # the SKIP_RETURN_CODE these tests are registered with

# The window managers a session on X can run: GNOME's and KDE's as their
# desktops run them, and openbox. "--replace" takes over only this session's
# own display.
WINDOW_MANAGERS = {
    "openbox": ["openbox", "--sm-disable"],
    "mutter": ["mutter", "--x11", "--replace", "--sm-disable"],
    "kwin": ["kwin_x11", "--replace"],
}

# The session bus of every run: a bus of the test's own that starts no
# service by itself (no service folders), so nothing the desktop installs
# (the accessibility bus, say) comes up unless a test starts it. Other users
# may connect: a program started as "nobody" shares it.
_BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=%s</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""

# What X clients print when they could not reach the server: worth another try.
_CONNECT_FAILURES = ("Can't open display", "unable to open display", "Failed creating new xdo",
                     "unable to open X server", "Connection refused", "Maximum number of clients")

# A child line of "xwininfo -root -children": id, name, size, and after the
# position in the parent the position on the screen.
_CHILD = re.compile(r'^(0x[0-9a-f]+) "(.*)": \(.*\)\s+(\d+)x(\d+)[+-]-?\d+[+-]-?\d+\s+\+?(-?\d+)\+?(-?\d+)$')


class Failure(Exception):
    pass


def expect(condition, message):
    if not condition:
        raise Failure(message)


class Checks:
    """Collects what is wrong and goes on, so one run shows every fault;
    the test fails at the end if anything was found."""

    def __init__(self):
        self.problems = []

    def __call__(self, condition, message):
        if not condition:
            log("PROBLEM:", message)
            self.problems.append(message)
        return condition

    def done(self):
        expect(not self.problems, "%d problem(s):\n  %s" % (len(self.problems), "\n  ".join(self.problems)))


def page(key):
    return SITE + "ssd.php?page=" + key


def log(*parts):
    print(time.strftime("%H:%M:%S"), *parts, flush=True)


def decode_query(address):
    """The address's query as a web server's (PHP) decoder reads it: pairs
    split on '&', name and value on the first '=', '+' read as a space, then
    percent-decoding as UTF-8. Returns the part before '?' and the pairs."""
    base, _, query = address.partition("?")
    pairs = []
    for item in query.split("&"):
        name, _, value = item.partition("=")
        pairs.append((urllib.parse.unquote_plus(name, errors="strict"),
                      urllib.parse.unquote_plus(value, errors="strict")))
    return base, pairs


class Window:
    def __init__(self, wid, name, pid, x, y, w, h):
        self.id, self.name, self.pid = wid, name, pid
        self.x, self.y, self.w, self.h = x, y, w, h

    def __repr__(self):
        return "<0x%x %r pid %s %dx%d+%d+%d>" % (self.id, self.name, self.pid, self.w, self.h, self.x, self.y)


class Session:
    """One private display and profile. Use it as a context manager: leaving
    it ends every process the session started, and the display, also when the
    test failed or was interrupted."""

    def __init__(self, exe, shots_dir, name="e2e", unprivileged=False, window_manager=False,
                 accessibility=False, wayland=False, xwayland=False, screen=SCREEN, monitors=None, depth=24):
        self.exe = os.path.abspath(exe)
        self.shots_dir = shots_dir
        self.shot_count = 0
        self.procs = []
        # The session's own servers, ended last, in reverse order.
        self.services = []
        self.xvfb = None
        self.display = None
        self.wayland_display = None
        self.bus_address = None
        # True means openbox; or one of WINDOW_MANAGERS by name.
        self.window_manager = "openbox" if window_manager is True else window_manager
        self.accessibility = accessibility
        # True means weston; or one of COMPOSITORS by name.
        self.wayland = "weston" if wayland is True else wayland
        # The desktop compositor also runs an X server (XWayland), and the
        # program chooses its platform itself, as on a user's desktop.
        self.xwayland = xwayland
        self.xauthority = None
        self.screen = screen
        self.depth = depth  # bits per pixel of the X screen
        # Monitors side by side, (width, height) each, as one screen through
        # Xinerama (Xvfb keeps no RandR monitors of its own making).
        self.monitors = monitors
        if monitors:
            self.screen = (sum(w for w, _ in monitors), max(h for _, h in monitors))
        self.user = None
        if unprivileged and os.geteuid() == 0:
            # Root reads and writes any file whatever its mode, so a file the
            # user may not read only means something to a program that is not root.
            self.user = pwd.getpwnam("nobody")
        # Under /tmp when the program runs as another user: a private TMPDIR
        # may be closed to it.
        self.root = tempfile.mkdtemp(prefix="kelvaro-%s-" % name, dir="/tmp" if self.user else None)
        if self.user:
            # The user may pass through the profile to the copies in it from
            # the start; its folders stay root's until the test hands them over.
            os.chmod(self.root, 0o711)
            self.exe = self.readable(self.exe, 0o755)
        self.home = os.path.join(self.root, "home")
        self.config = os.path.join(self.home, ".config")
        self.runtime = os.path.join(self.root, "runtime")
        self.data = os.path.join(self.root, "xdg-data")
        self.record = os.path.join(self.root, "browser.log")
        self.browser = os.path.join(self.root, "browser")
        # The session's servers keep their sockets and state here, so the
        # program's own runtime folder holds only what the program made.
        self.server_runtime = os.path.join(self.root, "server-runtime")
        for d in (self.home, self.config, self.data):
            os.makedirs(d, exist_ok=True)
        for d in (self.runtime, self.server_runtime):
            os.makedirs(d, mode=0o700)
            os.chmod(d, 0o700)
        self.write_browser(0)
        open(self.record, "w").close()
        shutil.rmtree(shots_dir, ignore_errors=True)
        os.makedirs(shots_dir, exist_ok=True)

    # -- set-up and tear-down ------------------------------------------------

    def __enter__(self):
        signal.signal(signal.SIGTERM, _raise_on_signal)
        signal.signal(signal.SIGINT, _raise_on_signal)
        try:
            # The bus first: desktops' compositors need it as they start.
            self.start_bus()
            if self.wayland:
                self.start_compositor()
            else:
                self.start_display()
            if self.window_manager:
                self.start_window_manager()
            if not self.wayland:
                self.map_typed_letters()
            if self.accessibility:
                self.start_accessibility_bus()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def start_display(self):
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp", "-noreset"] + self.screen_arguments(),
            pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=open(os.path.join(self.root, "xvfb.log"), "w"), start_new_session=True)
        os.close(write_end)
        text = b""
        deadline = time.monotonic() + 30
        while not text.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or self.xvfb.poll() is not None:
                os.close(read_end)
                raise Failure("Xvfb did not start (see %s/xvfb.log)" % self.root)
            ready, _, _ = select.select([read_end], [], [], left)
            if ready:
                chunk = os.read(read_end, 64)
                if not chunk:
                    break
                text += chunk
        os.close(read_end)
        self.display = ":" + text.decode().strip()
        log("display", self.display, "profile", self.root)

    def screen_arguments(self):
        if not self.monitors:
            return ["-screen", "0", "%dx%dx%d" % (self.screen + (self.depth,))]
        args = ["+xinerama"]
        for n, (w, h) in enumerate(self.monitors):
            args += ["-screen", str(n), "%dx%dx%d" % (w, h, self.depth)]
        return args

    # Letters the tests type that the server's keymap lacks. Left to itself,
    # xdotool maps such a letter onto a spare key just for the one press and
    # maps it back at once; under load the program can read the keymap after
    # the change is undone and the letter is lost. Mapped here once, before
    # the program starts, each is an ordinary key press.
    TYPED_LETTERS = ("ediaeresis Ediaeresis", "odiaeresis Odiaeresis", "oslash Ooblique")

    def map_typed_letters(self):
        free = [line.split()[1] for line in self.tool(["xmodmap", "-pke"]).stdout.splitlines()
                if line.strip().endswith("=")]
        if len(free) < len(self.TYPED_LETTERS):
            raise Failure("the keymap has no spare keys for the typed letters")
        expressions = []
        for keycode, keysyms in zip(reversed(free), self.TYPED_LETTERS):
            expressions += ["-e", "keycode %s = %s" % (keycode, keysyms)]
        self.tool(["xmodmap"] + expressions)

    def server_env(self, **extra):
        env = {"PATH": "/usr/local/bin:/usr/bin:/bin", "LC_ALL": "C.UTF-8", "HOME": self.home,
               "XDG_RUNTIME_DIR": self.server_runtime, "XDG_CONFIG_HOME": self.config}
        if self.display:
            env["DISPLAY"] = self.display
        if self.xauthority:
            env["XAUTHORITY"] = self.xauthority
        if self.bus_address:
            env["DBUS_SESSION_BUS_ADDRESS"] = self.bus_address
        env.update(extra)
        return env

    def start_service(self, label, args, env, **kwargs):
        out = open(os.path.join(self.root, label + ".log"), "w")
        kwargs.setdefault("stdout", out)
        p = subprocess.Popen(args, env=env, cwd=self.root, stdin=subprocess.DEVNULL, stderr=out,
                             start_new_session=True, **kwargs)
        p.label = label
        self.services.append(p)
        return p

    def start_bus(self):
        config = os.path.join(self.root, "session-bus.conf")
        with open(config, "w") as f:
            f.write(_BUS_CONFIG % self.server_runtime)
        bus = self.start_service("session-bus", ["dbus-daemon", "--config-file=" + config, "--nofork",
                                                 "--print-address=1"],
                                 self.server_env(), stdout=subprocess.PIPE)
        ready, _, _ = select.select([bus.stdout], [], [], 30)
        line = bus.stdout.readline().decode().strip() if ready else ""
        if not line:
            raise Failure("the session bus did not start (see %s/session-bus.log)" % self.root)
        self.bus_address = line

    def _bus_has(self, name):
        r = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                            "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:" + name],
                           env=self.server_env(), capture_output=True, text=True, timeout=20)
        return "boolean true" in r.stdout

    def desktop_env(self, **extra):
        """For a desktop's own servers: they read their settings schemas
        from the system's data folders and keep their settings in memory."""
        return self.server_env(XDG_DATA_DIRS="/usr/local/share:/usr/share", GSETTINGS_BACKEND="memory", **extra)

    def start_window_manager(self):
        wm = self.window_manager
        if wm not in WINDOW_MANAGERS:
            raise Failure("no such window manager: %r" % wm)
        if not shutil.which(WINDOW_MANAGERS[wm][0]):
            log("%s is not installed: skipped" % WINDOW_MANAGERS[wm][0])
            sys.exit(SKIP)
        # The window manager is the test's scenery, not what it tests: one
        # that ends or never takes the screen is started once more, with
        # what it said on the record, before the test gives up.
        for attempt in (1, 2):
            proc = self.start_service(wm, WINDOW_MANAGERS[wm], self.desktop_env())
            trouble = self._wait_for_window_manager(proc)
            if not trouble:
                return
            log("%s (attempt %d) %s; its log:\n%s" % (wm, attempt, trouble, self.service_log(wm)))
            self.end_service(proc)
            self.services.remove(proc)
        raise Failure("%s did not take the screen: %s" % (wm, trouble))

    def _wait_for_window_manager(self, proc, timeout=30):
        """None once the window manager manages the screen: it names itself
        on the root window and lists the windows it manages. Otherwise what
        went wrong."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if proc.poll() is not None:
                return "ended with status %d" % proc.returncode
            if "window id" in self.tool(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]).stdout and \
                    "no such atom" not in self.tool(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"]).stdout:
                return None
            time.sleep(0.1)
        self.shot("timeout")
        return "did not manage the screen within %d s; the root window's properties:\n%s" % (
            timeout, self.tool(["xprop", "-root"]).stdout)

    def service_log(self, label):
        try:
            with open(os.path.join(self.root, label + ".log"), errors="replace") as f:
                return f.read()[-4000:]
        except OSError as e:
            return "(no log: %s)" % e

    @staticmethod
    def end_service(proc):
        """Ends a service with its process group: asked first, then made to."""
        if proc.poll() is None:
            try:
                os.killpg(proc.pid, signal.SIGTERM)
                proc.wait(10)
            except subprocess.TimeoutExpired:
                os.killpg(proc.pid, signal.SIGKILL)
                proc.wait()
            except ProcessLookupError:
                pass

    def start_accessibility_bus(self):
        # The launcher reads the desktop's settings schemas too.
        env = self.desktop_env()
        self.start_service("accessibility-bus", ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env)
        self.wait_for("the accessibility bus", lambda: self._bus_has("org.a11y.Bus"), 30)

    def start_compositor(self):
        socket = "wayland-kelvaro"
        w, h = self.screen
        if self.wayland == "weston":
            # With pixels drawn (pixman) and --debug, the screenshot client
            # can grab the output.
            args = ["weston", "--backend=headless-backend.so", "--socket=" + socket, "--idle-time=0",
                    "--use-pixman", "--debug", "--width=%d" % w, "--height=%d" % h]
        elif self.wayland == "mutter":
            args = ["mutter", "--wayland", "--headless", "--virtual-monitor", "%dx%d" % (w, h),
                    "--wayland-display", socket] + ([] if self.xwayland else ["--no-x11"])
        elif self.wayland == "kwin":
            # A copy: the installed binary carries a file capability that a
            # container may not grant, and then it does not start at all.
            binary = os.path.join(self.root, "kwin_wayland")
            shutil.copy("/usr/bin/kwin_wayland", binary)
            args = [binary, "--virtual", "--no-lockscreen", "--no-global-shortcuts", "--no-kactivities",
                    "--socket", socket, "--width", str(w), "--height", str(h)]
            if self.xwayland:
                args.append("--xwayland")
        else:
            raise Failure("no such compositor: %r" % self.wayland)
        if not shutil.which(args[0]):
            log("%s is not installed: skipped" % args[0])
            sys.exit(SKIP)
        self.start_service(self.wayland, args, self.desktop_env(KWIN_SCREENSHOT_NO_PERMISSION_CHECKS="1"))
        path = os.path.join(self.server_runtime, socket)
        deadline = time.monotonic() + 60
        while not os.path.exists(path + ".lock") or not os.path.exists(path):
            if time.monotonic() > deadline or self.services[-1].poll() is not None:
                raise Failure("%s did not start (see %s/%s.log)" % (self.wayland, self.root, self.wayland))
            time.sleep(0.05)
        # An absolute path: the program's runtime folder stays its own.
        self.wayland_display = path
        log("wayland display", path, "profile", self.root)
        if self.xwayland:
            self.wait_for("XWayland", self._find_xwayland, 30)
            log("XWayland display", self.display)

    def _find_xwayland(self):
        """The X server the compositor started: its display and the
        authority file it requires."""
        compositor = self.services[-1].pid
        for entry in os.listdir("/proc"):
            try:
                stat = open("/proc/%s/stat" % entry).read().rsplit(")", 1)[-1].split()
                args = open("/proc/%s/cmdline" % entry).read().split("\0")
            except (OSError, ValueError):
                continue
            if int(stat[1]) != compositor or not args[0].endswith("Xwayland"):
                continue
            displays = [a for a in args if a.startswith(":")]
            if not displays:
                return False
            self.display = displays[0]
            if "-auth" in args:
                self.xauthority = args[args.index("-auth") + 1]
            return True
        return False

    def close(self):
        for p in self.procs:
            if p.poll() is None:
                log("ending leftover process", p.pid)
                try:
                    os.killpg(p.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
                p.wait()
        for p in reversed(self.services):
            self.end_service(p)
        if self.xvfb and self.xvfb.poll() is None:
            self.xvfb.terminate()
            try:
                self.xvfb.wait(10)
            except subprocess.TimeoutExpired:
                self.xvfb.kill()
                self.xvfb.wait()
        if os.environ.get("KELVARO_KEEP_PROFILE"):
            log("profile kept in", self.root)
            return
        _make_removable(self.root)
        shutil.rmtree(self.root, ignore_errors=True)

    def give_to_user(self):
        """Hands the profile to the unprivileged user the program runs as."""
        if not self.user:
            return
        for folder, dirs, files in os.walk(self.root):
            for n in [folder] + [os.path.join(folder, f) for f in dirs + files]:
                os.lchown(n, self.user.pw_uid, self.user.pw_gid)
        os.chmod(self.root, 0o755)

    def write_browser(self, status):
        """The stand-in browser: records its argument, then ends with status."""
        with open(self.browser, "w") as f:
            f.write("#!/bin/sh\nprintf '%%s\\n' \"$1\" >> '%s'\nexit %d\n" % (self.record, status))
        os.chmod(self.browser, 0o755)

    # -- the program ---------------------------------------------------------

    def env(self, path=None, browser=True, config_home=None, overrides=None):
        env = {
            "HOME": self.home,
            "XDG_CONFIG_HOME": config_home or self.config,
            "XDG_RUNTIME_DIR": self.runtime,
            # No desktop's default browser may take the address: xdg-open
            # must fall through to BROWSER.
            "XDG_DATA_HOME": self.data,
            "XDG_DATA_DIRS": self.data,
            "XDG_CONFIG_DIRS": self.data,
            "PATH": path if path is not None else "/usr/local/bin:/usr/bin:/bin",
            "LC_ALL": "C.UTF-8",
            "DBUS_SESSION_BUS_ADDRESS": self.bus_address,
        }
        if self.wayland:
            env["WAYLAND_DISPLAY"] = self.wayland_display
            if self.xwayland:
                env["DISPLAY"] = self.display
                if self.xauthority:
                    env["XAUTHORITY"] = self.xauthority
            else:
                env["QT_QPA_PLATFORM"] = "wayland"
        else:
            env["QT_QPA_PLATFORM"] = "xcb"
            env["DISPLAY"] = self.display
        if self.accessibility:
            env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        if browser:
            env["BROWSER"] = self.browser
        if self.user:
            env["USER"] = self.user.pw_name
        # The sanitizer settings of the suite reach the program too.
        for k, v in os.environ.items():
            if k.split("_")[0] in ("ASAN", "UBSAN", "LSAN"):
                env[k] = re.sub(r"(^|:)suppressions=([^:]+)",
                                lambda m: m.group(1) + "suppressions=" + self.readable(m.group(2)), v)
        # A test's own changes; None takes a variable away.
        for k, v in (overrides or {}).items():
            if v is None:
                env.pop(k, None)
            else:
                env[k] = v
        return env

    def readable(self, path, file_mode=0o644):
        """A file of the build the program needs (itself, a sanitizer's
        suppressions): as it stands, or, when the program runs as a user
        who may not reach the build (a clone in a private folder), a copy
        in the profile."""
        if not self.user:
            return path
        copy = os.path.join(self.root, os.path.basename(path))
        if not os.path.exists(copy):
            shutil.copy(path, copy)
            os.chmod(copy, file_mode)
        return copy

    def launch(self, label="program", **env_args):
        env = self.env(**env_args)
        out = open(os.path.join(self.root, "%s-%d.log" % (label, len(self.procs))), "w+")
        kwargs = {}
        if self.user:
            kwargs = dict(user=self.user.pw_uid, group=self.user.pw_gid, extra_groups=[])
        try:
            p = subprocess.Popen([self.exe], env=env, cwd="/", stdin=subprocess.DEVNULL, stdout=out,
                                 stderr=subprocess.STDOUT, start_new_session=True, **kwargs)
        except PermissionError:
            log("cannot start the program as an unprivileged user here: skipped")
            sys.exit(SKIP)
        p.log = out
        p.label = label
        p.env_args = env_args
        self.procs.append(p)
        log("started", label, "pid", p.pid)
        return p

    def track(self, args):
        """Starts a helper process that the session ends with the rest."""
        p = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, start_new_session=True)
        p.label = args[0]
        self.procs.append(p)
        return p

    def output(self, proc):
        proc.log.flush()
        proc.log.seek(0)
        return proc.log.read()

    def wait_exit(self, proc, timeout=60):
        try:
            status = proc.wait(timeout)
        except subprocess.TimeoutExpired:
            self.shot("still-running")
            raise Failure("%s (pid %d) did not end" % (proc.label, proc.pid))
        log(proc.label, "ended with status", status)
        return status

    def expect_clean_exit(self, proc):
        status = self.wait_exit(proc)
        qt_leak = self.qt_dropped_key_event(proc, status)
        if status != 0 and not qt_leak and not self.leak_checker_failed(proc, status):
            raise Failure("%s ended with status %d; its output:\n%s" % (proc.label, status, self.output(proc)))
        self.expect_no_sanitizer_report(proc, leaks_count=not qt_leak)

    def qt_dropped_key_event(self, proc, status):
        """True when the only leak reported is Qt's own copy of a key press.
        With a screen reader listening, Qt 6.4 hands every key press to it
        and keeps a copy until it answers; when the answer comes too late
        ("QSpiApplication::keyEventError") and the key's window has gone
        meanwhile, Qt drops the copy without freeing it. A busy machine makes
        the answer late. Every leak must have been allocated by Qt's own
        code (the blocks hanging off it are the copy's text); it is logged,
        not counted."""
        text = self.output(proc)
        if status <= 0 or "QSpiApplication::keyEventError" not in text \
                or "ERROR: LeakSanitizer: detected memory leaks" not in text:
            return False
        report = text[text.index("ERROR: LeakSanitizer"):]
        direct = re.findall(r"^Direct leak of [^\n]*\n((?:[ \t]+#\d+ [^\n]*\n?)+)", report, re.M)
        if not direct:
            return False
        for frames in direct:
            callers = frames.splitlines()[1:2]  # the frame that called the allocator
            if not callers or not re.search(r"\(/\S*/libQt6Gui\.so[.\d]*\+0x[0-9a-f]+\)\s*$", callers[0]):
                return False
        log("%s: Qt's own copy of a key press, dropped after the screen reader answered too late; not counted:\n%s"
            % (proc.label, text))
        return True

    def leak_checker_failed(self, proc, status):
        """True when the only fault is the leak checker's own: under the
        sanitizers the leak check runs once the program has ended its run
        (at exit), and now and then its helper thread, which stops the
        program's threads to read their stacks, crashes ("Tracer caught
        signal 11") and the checker aborts the process. That says nothing
        about the program, which had finished; it is logged, not counted."""
        text = self.output(proc)
        if status != -signal.SIGABRT or "LeakSanitizer has encountered a fatal error" not in text \
                or "Tracer caught signal" not in text:
            return False
        log("%s: the leak checker itself failed at exit, after the program's run; not counted:\n%s"
            % (proc.label, text))
        return True

    def expect_no_sanitizer_report(self, proc, leaks_count=True):
        text = self.output(proc)
        for mark in ("ERROR: AddressSanitizer", "runtime error:") + (("ERROR: LeakSanitizer",) if leaks_count else ()):
            if mark in text:
                raise Failure("%s reported a fault:\n%s" % (proc.label, text))

    # -- X tools -------------------------------------------------------------

    def tool(self, args, ok_status=(0,), tries=6, timeout=20):
        """Runs an X client; tries again when it could not reach the server."""
        env = {"DISPLAY": self.display, "PATH": "/usr/local/bin:/usr/bin:/bin", "LC_ALL": "C.UTF-8"}
        if self.xauthority:
            env["XAUTHORITY"] = self.xauthority
        for attempt in range(tries):
            try:
                r = subprocess.run(args, env=env, capture_output=True, text=True, timeout=timeout)
            except subprocess.TimeoutExpired:
                log("no answer, again:", " ".join(args))
                continue
            unreachable = any(m in r.stderr for m in _CONNECT_FAILURES)
            if r.returncode in ok_status and not unreachable:
                return r
            if not unreachable:
                raise Failure("%s failed (%d): %s" % (" ".join(args), r.returncode, r.stderr.strip()))
            log("no connection, again (%d):" % (attempt + 1), " ".join(args))
            time.sleep(0.2 * (attempt + 1))
        raise Failure("%s kept failing" % " ".join(args))

    def xdo(self, *args):
        return self.tool(["xdotool"] + [str(a) for a in args]).stdout

    def windows(self, pid=None):
        """Mapped top-level windows that have a name, with their client
        geometry on the screen and their owner; only those of process pid
        when given."""
        if self.window_manager:
            return self._managed_windows(pid)
        search = ["xdotool", "search", "--maxdepth", "1", "--onlyvisible"]
        search += ["--pid", str(pid)] if pid else ["--name", ""]
        visible = {int(v) for v in self.tool(search, ok_status=(0, 1)).stdout.split()}
        if not visible:
            return []
        # Without a window manager the top-level windows are the root's children.
        tree = self.tool(["xwininfo", "-root", "-children"]).stdout
        result = []
        for line in tree.splitlines():
            m = _CHILD.match(line.strip())
            if not m or int(m.group(1), 16) not in visible:
                continue
            wid = int(m.group(1), 16)
            owner = self.owner(wid) if pid is None else pid
            if owner is None:
                continue  # gone in between
            result.append(Window(wid, m.group(2), owner, int(m.group(5)), int(m.group(6)),
                                 int(m.group(3)), int(m.group(4))))
        return result

    def owner(self, wid):
        # Asked every time: a window id can come back with a new owner.
        props = self.tool(["xprop", "-id", hex(wid), "_NET_WM_PID"], ok_status=(0, 1)).stdout
        if "=" not in props:
            return None
        return int(props.split("=")[1])

    def _managed_windows(self, pid):
        # Under a window manager each client window sits inside its frame;
        # the manager lists the clients it manages on the root window.
        result = []
        for wid in self.stacking():
            info = self.tool(["xwininfo", "-id", hex(wid)], ok_status=(0, 1)).stdout
            fields = dict(re.findall(r"^\s*([A-Za-z -]+):\s*(.*)$", info, re.M))
            name = re.search(r'^xwininfo: Window id: 0x[0-9a-f]+ "(.*)"$', info, re.M)
            if fields.get("Map State") != "IsViewable" or not name:
                continue  # minimised, withdrawn, gone or nameless
            owner = self.owner(wid)
            if owner is None or (pid is not None and owner != pid):
                continue
            result.append(Window(wid, name.group(1), owner,
                                 int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"]),
                                 int(fields["Width"]), int(fields["Height"])))
        return result

    # -- what the window manager knows ---------------------------------------

    def _root_ids(self, prop):
        text = self.tool(["xprop", "-root", prop]).stdout
        return [int(v, 16) for v in re.findall(r"0x[0-9a-f]+", text)]

    def stacking(self):
        """The managed windows, bottom first."""
        return self._root_ids("_NET_CLIENT_LIST_STACKING")

    def active_window(self):
        ids = self._root_ids("_NET_ACTIVE_WINDOW")
        return ids[0] if ids else None

    def frame_extents(self, win):
        """left, right, top, bottom of the frame around the client."""
        text = self.tool(["xprop", "-id", hex(win.id), "_NET_FRAME_EXTENTS"]).stdout
        values = [int(v) for v in re.findall(r"\d+", text.split("=")[-1])] if "=" in text else []
        return tuple(values) if len(values) == 4 else (0, 0, 0, 0)

    def minimise(self, win):
        self.xdo("windowminimize", "--sync", win.id)

    def click_close_box(self, win):
        """Clicks the close button that the window manager's theme puts at
        the right end of the title bar."""
        left, right, top, bottom = self.frame_extents(win)
        expect(top > 0, "%r has no title bar" % win)
        self.xdo("mousemove", win.x + win.w + right - top // 2 - 1, win.y - top // 2)
        self.xdo("click", 1)

    def state_of(self, win):
        """ICCCM state (Normal, Iconic, Withdrawn) and the EWMH states."""
        text = self.tool(["xprop", "-id", hex(win.id), "WM_STATE", "_NET_WM_STATE"], ok_status=(0, 1)).stdout
        m = re.search(r"window state: (\w+)", text)
        return (m.group(1) if m else "Withdrawn"), set(re.findall(r"_NET_WM_STATE_\w+", text))

    def expect_on_top_and_active(self, win, what):
        """The window is the managed window stacked highest, and it holds the
        keyboard."""
        try:
            self.wait_for("%s on top and active" % what,
                          lambda: self.stacking()[-1:] == [win.id] and self.active_window() == win.id, 10)
        except Failure:
            raise Failure("%s %r is not the active window on top: stacking (bottom first) %s, active %s"
                          % (what, win, [hex(i) for i in self.stacking()], hex(self.active_window() or 0)))

    def wm_state(self, win):
        return self.tool(["xprop", "-id", hex(win.id), "_NET_WM_STATE"]).stdout

    def wait_for(self, what, probe, timeout=30):
        deadline = time.monotonic() + timeout
        while True:
            value = probe()
            if value:
                return value
            if time.monotonic() > deadline:
                self.shot("timeout")
                raise Failure("gave up waiting for %s; %s" % (what, self.describe()))
            time.sleep(0.1)

    def describe(self):
        if self.wayland:
            return "no window list on Wayland"
        try:
            return "windows now: %r" % self.windows()
        except Failure as e:
            return "no window list: %s" % e

    def shot(self, label):
        self.shot_count += 1
        path = os.path.join(self.shots_dir, "%02d-%s.png" % (self.shot_count, label))
        if self.wayland:
            return self._wayland_shot(path)
        try:
            # ImageMagick reads the root window as "x:root" in a fifth of the
            # time "import -window root" takes under a compositing window manager.
            self.tool(["convert", "x:root", path], timeout=30)
        except Failure as e:  # a missing picture must not hide the real result
            log("screenshot failed:", e)
        return path

    def box_shot(self, win, label, timeout=30):
        """A screenshot of a message box as the user sees it, taken once it
        shows its text. Two things make a picture of a fresh box prove
        nothing: taken as soon as the box is mapped, it shows a black
        rectangle (openbox) or nothing (mutter, KWin), as the box has not
        painted yet; and ImageMagick's fast read of the root window
        ("convert x:root", which shot() uses) was measured to show a message
        box black for good under openbox, however long after it painted,
        where "import -window root" shows it. So this waits until the box's
        own pixels show text (some dark on light) and a picture of the whole
        screen taken by "import" shows those same pixels where the box is."""
        if self.wayland:
            return self.shot(label)
        self.shot_count += 1
        path = os.path.join(self.shots_dir, "%02d-%s.png" % (self.shot_count, label))
        own = os.path.join(self.root, "box-own.png")
        seen = os.path.join(self.root, "box-seen.png")

        def shows_text():
            self.tool(["import", "-window", hex(win.id), own], timeout=30)
            dark = float(self.tool(["convert", own, "-colorspace", "Gray", "-threshold", "50%", "-negate",
                                    "-format", "%[fx:mean]", "info:"]).stdout.strip())
            if not 0.002 < dark < 0.3:
                return False
            w, h = (int(v) for v in self.tool(["identify", "-format", "%w %h", own]).stdout.split())
            self.tool(["import", "-window", "root", path], timeout=30)
            self.tool(["convert", path, "-crop", "%dx%d+%d+%d" % (w, h, win.x, win.y), "+repage", seen])
            differing = self.tool(["compare", "-metric", "AE", "-fuzz", "10%", own, seen, "null:"],
                                  ok_status=(0, 1)).stderr.split()
            return bool(differing) and float(differing[0]) < 0.01 * w * h

        self.wait_for("the message box to show its text on the screen", shows_text, timeout)
        log("message box shot", path)
        return path

    def _wayland_shot(self, path):
        if self.wayland == "kwin":
            return self._kwin_shot(path)
        if self.wayland != "weston":
            # GNOME's compositor hands its picture out only as a PipeWire
            # screen cast, which these sessions do not run.
            return None
        # The compositor's screenshot client writes its picture into its
        # working folder under a name of its own.
        folder = tempfile.mkdtemp(dir=self.root)
        env = self.server_env(WAYLAND_DISPLAY=self.wayland_display)
        try:
            subprocess.run(["weston-screenshooter"], env=env, cwd=folder, capture_output=True, timeout=20)
            grabbed = [f for f in os.listdir(folder) if f.endswith(".png")]
            if grabbed:
                shutil.move(os.path.join(folder, grabbed[0]), path)
                return path
            log("screenshot failed: weston-screenshooter wrote nothing")
        except (OSError, subprocess.TimeoutExpired) as e:
            log("screenshot failed:", e)
        return None

    def _kwin_shot(self, path):
        """KWin's screenshot interface (allowed for any client in these
        sessions) writes the raw pixels of the screen into a pipe."""
        script = r"""
import os, sys
from gi.repository import Gio, GLib
bus = Gio.DBusConnection.new_for_address_sync(sys.argv[1], Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
                                              | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
r, w = os.pipe()
fds = Gio.UnixFDList.new_from_array([w])
reply, _ = bus.call_with_unix_fd_list_sync(
    "org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2", "CaptureActiveScreen",
    GLib.Variant("(a{sv}h)", ({}, 0)), GLib.VariantType("(a{sv})"), Gio.DBusCallFlags.NONE, 20000, fds, None)
os.close(w)
info = reply.unpack()[0]
data = b""
while True:
    chunk = os.read(r, 1 << 20)
    if not chunk:
        break
    data += chunk
sys.stdout.write("%d %d %d %d\n" % (info["width"], info["height"], info["stride"], info["format"]))
sys.stdout.flush()
with open(sys.argv[2], "wb") as f:
    f.write(data)
"""
        raw = path + ".raw"
        try:
            r = subprocess.run(["/usr/bin/python3", "-c", script, self.bus_address, raw], capture_output=True,
                               text=True, timeout=30)
            if r.returncode != 0:
                log("screenshot failed:", r.stderr.strip()[-300:])
                return None
            width, height, stride, _ = (int(v) for v in r.stdout.split())
            # Premultiplied ARGB in memory order on a little-endian machine.
            subprocess.run(["convert", "-size", "%dx%d" % (stride // 4, height), "-depth", "8", "bgra:" + raw,
                            "-crop", "%dx%d+0+0" % (width, height), "-alpha", "off", path],
                           capture_output=True, timeout=30, check=True)
            return path
        except (OSError, ValueError, subprocess.SubprocessError) as e:
            log("screenshot failed:", e)
            return None
        finally:
            if os.path.exists(raw):
                os.remove(raw)

    def click(self, win, x, y):
        self.xdo("mousemove", "--window", win.id, x, y)
        self.xdo("click", 1)

    def focus(self, win):
        if self.window_manager:
            # Asked of the window manager, which raises and activates it.
            self.xdo("windowactivate", "--sync", win.id)
        else:
            # What a window manager would do on a click: give the window the
            # keyboard. Without one, keys would follow the pointer.
            self.xdo("windowfocus", "--sync", win.id)

    def key(self, win, *keys):
        self.focus(win)
        for k in keys:
            self.xdo("key", "--delay", 40, k)

    def type(self, text):
        self.xdo("type", "--delay", 30, text)

    def recorded(self):
        with open(self.record, encoding="utf-8") as f:
            return f.read().splitlines()

    def wait_recorded(self, count, timeout=30):
        """Waits until the stand-in browser has recorded count addresses, so
        that the next link opens only after this one went through."""
        def enough():
            r = self.recorded()
            return r if len(r) >= count else None
        return self.wait_for("%d recorded address(es)" % count, enough, timeout)


def _raise_on_signal(signum, frame):
    raise SystemExit(128 + signum)


def _make_removable(root):
    for folder, dirs, files in os.walk(root):
        for d in dirs:
            try:
                os.chmod(os.path.join(folder, d), 0o755)
            except OSError:
                pass


# -- the program's windows ---------------------------------------------------

class Program:
    """One running copy of the program and the ways to find its windows."""

    def __init__(self, session, proc):
        self.s = session
        self.proc = proc
        self.menu_bar = None
        self.relaunches = 0

    def own(self):
        return self.s.windows(self.proc.pid)

    def _find(self, title, client, menu):
        for w in self.own():
            if w.name != title or w.w != client[0]:
                continue
            extra = w.h - client[1]
            # Without a window manager the window is its client area plus
            # the menu bar inside it.
            if (menu and 10 <= extra <= 40) or (not menu and extra == 0):
                return w
        return None

    def main_window(self):
        return self._find(TITLE, MAIN_CLIENT, True)

    def reading_window(self):
        return self._find(TITLE, READING_CLIENT, True)

    def exit_screen(self):
        return self._find(TITLE, EXIT_SCREEN, False)

    def message_box(self):
        for w in self.own():
            if w.name == BOX_CAPTION:
                return w
        return None

    def alive(self):
        return self.proc.poll() is None

    def _alive_and(self, probe):
        def check():
            if not self.alive():
                output = self.s.output(self.proc)
                # The display refused the new connection (see the top of this
                # file): the program stopped before it did anything, so it is
                # started again rather than counted as a failure.
                if "could not connect to display" in output and self.relaunches < 3:
                    self.relaunches += 1
                    log("the display refused %s; starting it again" % self.proc.label)
                    self.proc = self.s.launch(self.proc.label, **self.proc.env_args)
                    return None
                raise Failure("the program ended (status %s) while waiting; its output:\n%s"
                              % (self.proc.returncode, output))
            return probe()
        return check

    def wait(self, what, probe, timeout=60):
        return self.s.wait_for(what, self._alive_and(probe), timeout)

    def wait_main(self, timeout=60):
        w = self.wait("the main window", self.main_window, timeout)
        self.menu_bar = w.h - MAIN_CLIENT[1]
        return w

    def wait_box(self, timeout=30):
        return self.wait("a message box", self.message_box, timeout)

    def client_click(self, win, point, menu=True):
        self.s.click(win, point[0], point[1] + (self.menu_bar if menu else 0))

    def draw_tile(self):
        """Clicks the tile button and waits out the pause: the reading window
        must take the main window's place."""
        main = self.main_window()
        if main is None:
            raise Failure("no main window to click")
        started = time.monotonic()
        self.client_click(main, TILE_BUTTON)
        # The main window is withdrawn during the reading, and a window
        # manager may move a withdrawn window; it must come back where it was.
        self.main_place = (main.x, main.y)
        reading = self.wait("the reading window", self.reading_window)
        log("reading window mapped %.2f s after the click" % (time.monotonic() - started))
        if self.main_window() is not None:
            raise Failure("the main window is still mapped beside the reading window")
        return reading

    def back_to_main(self, reading, by_keyboard=False):
        if by_keyboard:
            self.s.key(reading, "Return")
        else:
            self.client_click(reading, BACK_BUTTON)
        main = self.wait("the main window after Back", self.main_window, 30)
        if self.reading_window() is not None:
            raise Failure("the reading window is still mapped after Back")
        place, self.main_place = getattr(self, "main_place", None), None
        if place is not None and (main.x, main.y) != place:
            raise Failure("the main window came back at %d, %d instead of %d, %d" % ((main.x, main.y) + place))
        return main

    def exit_by_menu(self, win):
        """File > Exit by its access keys; returns the exit screen."""
        self.s.key(win, "alt+f", "x")
        screen = self.wait("the exit screen", self.exit_screen, 30)
        # The windows before it go as it comes; on a busy machine their
        # unmapping may trail its mapping, so this waits for them to go.
        others = lambda: [w for w in self.own() if w.id != screen.id]
        try:
            self.wait("the other windows to go", lambda: not others(), 30)
        except Failure:
            raise Failure("windows still mapped beside the exit screen: %r" % others())
        return screen

    def leave_by_exit_screen(self, screen):
        self.s.click(screen, *EXIT_SCREEN_EXIT)
        self.s.expect_clean_exit(self.proc)
        leftovers = self.s.windows()
        if leftovers:
            raise Failure("windows left after the end: %r" % leftovers)

    def expect_second_copy_refused(self):
        """A second copy started now shows only its "already running"
        message and, once that is answered, ends with status 0; this copy
        goes on with its main window."""
        second = Program(self.s, self.s.launch("second-copy"))
        box = second.wait_box()
        self.s.box_shot(box, "second-copy-message")
        expect(box.name == BOX_CAPTION, "second copy's message has caption %r" % box.name)
        expect(len(second.own()) == 1, "the second copy shows more than its message: %r" % second.own())
        expect(self.main_window() is not None, "the first copy's main window went away")
        self.s.key(box, "Return")
        status = self.s.wait_exit(second.proc)
        expect(status == 0, "the refused copy ended with status %d" % status)
        self.s.expect_no_sanitizer_report(second.proc)
        expect(self.alive(), "the first copy ended along with the second")
        expect(self.main_window() is not None, "the first copy's main window is gone")
        self.s.shot("second-copy-gone")

    def prove_usable(self, tag):
        """A whole visit: a reading, Back, File > Exit, the exit screen's
        Exit; the program must end with status 0 and leave no window."""
        main = self.wait_main()
        self.s.shot(tag + "-main")
        reading = self.draw_tile()
        self.s.shot(tag + "-reading")
        main = self.back_to_main(reading)
        screen = self.exit_by_menu(main)
        self.s.shot(tag + "-exit-screen")
        self.leave_by_exit_screen(screen)


def run(test):
    """Runs test() and turns its outcome into the process's exit status."""
    try:
        test()
    except Failure as e:
        log("FAILED:", e)
        sys.exit(1)
    log("passed")
