"""Drive the Windows build of the program under Wine on a private X display.

A WineSession is the Linux tests' session (tests/harness/kelvaro_x.py: private
Xvfb, real input through xdotool, screenshots) with the program started
through tools/windows/wine-run.sh in a Wine prefix of the build folder that
runs programs on Qt's windows platform. Wine shows each Windows window as an
X window carrying the Linux process id of the program, so the X side of the
harness finds the program's windows as it does on Linux.

What differs from Linux, and is looked at here instead:
- the settings value is in the prefix's registry, read with `wine reg export`;
- the instance lock is a file in the user's local application data folder;
- addresses go from ShellExecute to Wine's browser launcher, which runs the
  first program named by HKCU\\Software\\Wine\\WineBrowser "Browsers": the
  session's stand-in browser, which records them.

Every session starts from the same prefix with the program's registry key,
lock folder and the launcher's setting put back; the prefix's wineserver is
ended with the session, so no Wine process outlives its display.
"""

import codecs
import os
import pwd
import subprocess

import kelvaro_x as kx
import settings_codec
from kelvaro_x import Failure, expect, log

MAKER = kx.MAKER
PROGRAM = kx.PROGRAM
PROGRAM_KEY = "HKCU\\Software\\%s\\%s" % (MAKER, PROGRAM)
# Wine names the Windows user after the Linux one.
USER = pwd.getpwuid(os.getuid()).pw_name


class WineSession(kx.Session):
    """kx.Session with the program under Wine.

    config: wine-run.sh's options before "--" (prefix, DLL folders), as
    the build's CMakeLists pass them."""

    def __init__(self, exe, shots_dir, name, wine_run, wine_args, window_manager=False):
        super().__init__(exe, shots_dir, name, window_manager=window_manager)
        self.wine_run = wine_run
        self.wine_args = wine_args
        self.prefix = wine_args[wine_args.index("--prefix") + 1]
        # The kind of Windows the prefix is (wine-run.sh's --arch).
        self.arch = wine_args[wine_args.index("--arch") + 1] if "--arch" in wine_args else "win64"
        self.local_data = os.path.join(self.prefix, "drive_c", "users", USER, "AppData", "Local")
        self.lock = os.path.join(self.local_data, MAKER, PROGRAM + ".lock")

    def __enter__(self):
        super().__enter__()
        try:
            self.reset_prefix()
        except BaseException:
            self.close()
            raise
        return self

    def close(self):
        # The prefix's server and every program in it (Wine's own desktop
        # process holds the display the session is about to end).
        if getattr(self, "prefix", None) and os.path.isdir(self.prefix):
            subprocess.run(["wineserver", "-k"], env=self.wine_env(), capture_output=True, timeout=60)
        super().close()

    def wine_env(self):
        env = {"PATH": "/usr/local/bin:/usr/bin:/bin", "LC_ALL": "C.UTF-8", "HOME": self.home,
               "WINEPREFIX": self.prefix, "WINEDEBUG": "-all", "WINEDLLOVERRIDES": "mscoree,mshtml="}
        if self.display:
            env["DISPLAY"] = self.display
        return env

    def wine(self, *args, ok_status=(0,), timeout=120):
        """Runs a Windows program (reg, taskkill, ...) in the session's prefix."""
        r = subprocess.run([self.wine_run] + self.wine_args + ["--"] + list(args), env=self.wine_env(),
                           capture_output=True, timeout=timeout)
        if r.returncode not in ok_status:
            raise Failure("wine %s failed (%d): %s" % (" ".join(args), r.returncode,
                                                      r.stderr.decode(errors="replace").strip()))
        return r

    def reset_prefix(self):
        # The first call makes the prefix if it is new.
        self.wine("reg", "delete", PROGRAM_KEY, "/f", ok_status=(0, 1))
        self.wine("reg", "add", "HKCU\\Software\\Wine\\WineBrowser", "/v", "Browsers", "/d", self.browser, "/f")
        # No crash dialog: a crashing program shows up as its exit status.
        self.wine("reg", "add", "HKCU\\Software\\Wine\\WineDbg", "/v", "ShowCrashDialog", "/t", "REG_DWORD",
                  "/d", "0", "/f")
        if os.path.exists(self.lock):
            os.remove(self.lock)

    # -- the program ---------------------------------------------------------

    def env(self, path=None, browser=True, config_home=None, overrides=None):
        env = self.wine_env()
        env.update(overrides or {})
        return env

    def launch(self, label="program", exe=None, **env_args):
        env = self.env(**env_args)
        out = open(os.path.join(self.root, "%s-%d.log" % (label, len(self.procs))), "w+")
        # wine-run.sh ends in exec: the process id is the Windows program's
        # Linux process, the one its X windows name.
        args = [self.wine_run] + self.wine_args + ["--", exe or self.exe]
        p = subprocess.Popen(args, env=env, cwd="/", stdin=subprocess.DEVNULL, stdout=out,
                             stderr=subprocess.STDOUT, start_new_session=True)
        p.log = out
        p.label = label
        self.procs.append(p)
        log("started", label, "pid", p.pid)
        return p

    # -- the registry --------------------------------------------------------

    def program_values(self, view=None):
        """The values under the program's key, as {(section, name): value};
        None when the key is not there. view: "/reg:32" or "/reg:64" reads
        the registry as a 32-bit or a 64-bit program sees it; by default as
        Wine's reg.exe does (the 32-bit one when Wine's 32-bit half is
        installed)."""
        path = os.path.join(self.root, "export.reg")
        r = self.wine("reg", "export", PROGRAM_KEY, "Z:" + path, "/y", *([view] if view else []), ok_status=(0, 1))
        if r.returncode != 0:
            return None
        with open(path, "rb") as f:
            data = f.read()
        text = data.decode("utf-16") if data.startswith(codecs.BOM_UTF16_LE) else data.decode("utf-8")
        values, section = {}, None
        for line in text.replace("\r\n", "\n").split("\n"):
            if line.startswith("[") and line.endswith("]"):
                key = line[1:-1]
                section = key[len("HKEY_CURRENT_USER\\Software\\%s\\%s" % (MAKER, PROGRAM)):].lstrip("\\")
            elif line.startswith('"') and '"="' in line:
                name, _, value = line[1:].partition('"="')
                values[(section, _unescape(name))] = _unescape(value[:-1])
        return values

    def set_value(self, day_text):
        self.wine("reg", "add", PROGRAM_KEY + "\\" + settings_codec.SECTION, "/v", settings_codec.STORED_KEY,
                  "/d", settings_codec.encode(day_text), "/f")


def exit_by_menu(s, p, win):
    """File > Exit by its access keys; the exit screen must come up and be
    the program's only window. Wine unmaps a hidden window's X window a
    moment after the program hid it, so the others are waited for."""
    s.key(win, "alt+f", "x")
    screen = p.wait("the exit screen", p.exit_screen, 30)
    p.wait("the exit screen to be the only window", lambda: [w.id for w in p.own()] == [screen.id], 10)
    return screen


def prove_usable(s, p, tag):
    """A whole visit (kx.Program.prove_usable, with the exit screen waited
    for as above): a reading, Back, File > Exit, the exit screen's Exit; the
    program must end with status 0 and leave no window."""
    main = p.wait_main(timeout=120)
    s.shot(tag + "-main")
    reading = p.draw_tile()
    s.shot(tag + "-reading")
    main = p.back_to_main(reading)
    screen = exit_by_menu(s, p, main)
    s.shot(tag + "-exit-screen")
    p.leave_by_exit_screen(screen)


def _unescape(text):
    return text.replace('\\"', '"').replace("\\\\", "\\")


def wine_args_from(argv):
    """Splits "<exe> <shots> [case] -- <wine-run.sh> <its options...>"."""
    cut = argv.index("--")
    return argv[:cut], argv[cut + 1], argv[cut + 2:]
