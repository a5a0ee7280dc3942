#!/usr/bin/env python3
"""The NSIS setup program under Wine: install, run, uninstall.

usage: installer_wine.py <setup.exe> <screenshot folder> -- <wine-run.sh> <its options>

Installs silently (/S), checks what Windows users look for (the program in
Program Files, its Start menu entry, its entry in Apps and Features), starts
the installed program from its installed path with nothing but its own
folder to load libraries and plugins from, makes a whole visit, then
uninstalls silently and checks that nothing of what was installed is left:
no file, no Start menu entry, no registry key of the installer's. The
user's own settings value stays, as Windows programs leave it.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kelvaro_wine as kw  # noqa: E402
from kelvaro_wine import expect, kx, log  # noqa: E402

NAME = kx.BOX_CAPTION  # the program's name as people read it
INSTALL_DIR = "Program Files/%s/%s" % (kw.MAKER, NAME)
START_MENU = "ProgramData/Microsoft/Windows/Start Menu/Programs/" + NAME
UNINSTALL_KEY = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + NAME
INSTALLER_KEY = "HKLM\\Software\\%s" % kw.MAKER


def files_below(root):
    """Every file and folder below root, as paths relative to it; Wine's and
    the session's changing places (temporary files, the user's own data) left
    out."""
    result = set()
    for folder, dirs, files in os.walk(root):
        rel = os.path.relpath(folder, root)
        if rel.startswith(("users", "windows")):
            continue
        for n in dirs + files:
            result.add(os.path.normpath(os.path.join(rel, n)))
    return result


def key_exists(s, key):
    return s.wine("reg", "query", key, ok_status=(0, 1)).returncode == 0


def test(setup, shots, wine_run, wine_args):
    with kw.WineSession(setup, shots, "wine-installer", wine_run, wine_args) as s:
        drive_c = os.path.join(s.prefix, "drive_c")
        # The prefix is the build folder's and outlives a run: the maker's
        # folder left by an earlier run would hide one this run leaves.
        maker_folder = os.path.join(drive_c, os.path.dirname(INSTALL_DIR))
        expect(not os.path.exists(os.path.join(drive_c, INSTALL_DIR)), "already installed before the test")
        if os.path.isdir(maker_folder) and not os.listdir(maker_folder):
            os.rmdir(maker_folder)
        before = files_below(drive_c)

        started = time.monotonic()
        s.wine("Z:" + os.path.abspath(setup), "/S", timeout=300)
        log("silent install took %.1f s" % (time.monotonic() - started))
        installed = os.path.join(drive_c, INSTALL_DIR)
        for name in (kw.PROGRAM + ".exe", "Qt6Core.dll", "Qt6Gui.dll", "Qt6Widgets.dll", "libstdc++-6.dll",
                     "libgcc_s_seh-1.dll", "libwinpthread-1.dll", "platforms/qwindows.dll",
                     "styles/qwindowsvistastyle.dll", "imageformats/qjpeg.dll", "Uninstall.exe"):
            expect(os.path.isfile(os.path.join(installed, name)), "not installed: %s" % name)
        expect(os.path.isfile(os.path.join(drive_c, START_MENU, NAME + ".lnk")),
               "no Start menu entry: %r" % sorted(os.listdir(os.path.dirname(os.path.join(drive_c, START_MENU)))))
        listing = s.wine("reg", "query", UNINSTALL_KEY).stdout.decode(errors="replace")
        log("Apps and Features entry:", listing.strip())
        for value in ("DisplayName", "DisplayVersion", "Publisher", "UninstallString", "DisplayIcon"):
            expect(value in listing, "the Apps and Features entry lacks %s" % value)
        expect(NAME in listing and os.environ["KELVARO_VERSION"] in listing and kw.MAKER in listing,
               "the Apps and Features entry names another program")

        # Only its own folder to load from: no WINEPATH to Qt or the compiler.
        bare = []
        args = iter(wine_args)
        for a in args:
            if a == "--dll-dir":
                next(args)
            else:
                bare.append(a)
        s.wine_args = bare
        p = kx.Program(s, s.launch("installed", exe="C:\\" + INSTALL_DIR.replace("/", "\\")
                                   + "\\" + kw.PROGRAM + ".exe"))
        kw.prove_usable(s, p, "installed")

        uninstaller = os.path.join(installed, "Uninstall.exe")
        s.wine("Z:" + uninstaller, "/S", timeout=300)
        # The uninstaller runs on from a copy of itself in the temporary
        # folder, so its first process ends at once, and it removes the
        # maker's folder only after the program's own: wait until nothing it
        # installed is left, and name what is if it never goes.
        def left():
            found = sorted(files_below(drive_c) - before)
            if os.path.exists(os.path.join(drive_c, START_MENU)):
                found.append("the Start menu entry")
            if key_exists(s, UNINSTALL_KEY):
                found.append("the Apps and Features entry")
            if key_exists(s, INSTALLER_KEY):
                found.append("the installer's own key")
            return found

        try:
            s.wait_for("the uninstaller to remove what was installed", lambda: not left(), 120)
        except kx.Failure:
            expect(False, "left after uninstalling: %r" % left())
        expect(s.program_values() is not None, "the user's settings value went with the program")


if __name__ == "__main__":
    if "--" not in sys.argv:
        sys.exit(__doc__)
    args, wine_run, wine_args = kw.wine_args_from(sys.argv[1:])
    if len(args) != 2:
        sys.exit(__doc__)
    if not os.path.isfile(args[0]):
        kx.log("no installer at %s: make it first (cpack, or the windows workflow's package step): skipped"
               % args[0])
        sys.exit(kx.SKIP)
    kx.run(lambda: test(args[0], args[1], wine_run, wine_args))
