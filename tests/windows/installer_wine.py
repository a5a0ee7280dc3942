#!/usr/bin/env python3
"""The setup program and its uninstaller under Wine, as a Windows user and a
package manager meet them.

usage: installer_wine.py <setup.exe> <screenshot folder> <case> -- <wine-run.sh> <its options>

Cases:
  silent       install with the winget manifest's silent switch; what Windows
               and package managers read (the Apps and Features entry's values
               and their types, the winget manifest's agreement with them,
               the version resources and the application manifest read back
               from the files, every shipped DLL without debug sections); the
               installed program started with nothing but its own folder and
               used; the quiet uninstall string's exit code; nothing left
  upgrade      an older build installed into a folder of the user's choosing
               (/D), then this one over it, silently, then this one again,
               interactively: each time into the remembered folder, with one
               Start menu entry and one Apps and Features entry; an upgrade
               cancelled on the wizard's pages leaves the old copy working;
               uninstalled, the folders /D made go too
  running      the program running: silent install and quiet uninstall end
               with a non-zero code and change nothing; interactively both ask
               to close it (Retry, Cancel), Cancel changes nothing, and Retry
               once it is closed goes on
  interactive  a first install clicked through page by page (each page's
               screenshot taken once it has painted), the program started by
               the last page's "Run" box; the interactive uninstall
  full-drive   (root: a small drive of its own) a silent first install onto
               a drive too small for it, and onto one that runs out of room
               for files half way, end with the "failed" code and leave
               nothing (or an entry whose uninstaller removes what is left);
               an upgrade on a nearly full drive fails the same way and
               leaves the old copy as it was; with room made, it succeeds
  killed-upgrade  an upgrade killed once it has begun to write files: the
               program still starts (old or new) or the entry says setup did
               not finish; setup run again repairs it
  second-setup  an older build installed; a second setup program while the
               first shows its pages: silently it ends with its own code, as
               does the quiet uninstall, interactively it says so; none of
               them changes anything, and the first then upgrades the copy
  both-kinds   (a 64-bit Windows, and the other kind's setup program named by
               KELVARO_OTHER_KIND_SETUP) the 64-bit program installed, then
               the 32-bit one, and the reverse, into the default folders and
               into a folder of the user's: each time one Apps and Features
               entry, one program, one Start menu shortcut that starts it,
               the user's settings kept

The install folder is read from the registry (InstallLocation), never assumed.
"""

import hashlib
import os
import re
import shutil
import struct
import subprocess
import sys
import time

import kelvaro_wine as kw
import peresources
from kelvaro_wine import expect, kx, log

NAME = kx.BOX_CAPTION  # the program's name as people read it
VERSION = os.environ["KELVARO_VERSION"]
OLDER_VERSION = os.environ["KELVARO_OLDER_VERSION"]
COPYRIGHT = os.environ["KELVARO_COPYRIGHT"]
ARCH = os.environ["KELVARO_WINDOWS_ARCH"]
# The setup program made by CPack's package step, which makensis can make
# again as another version.
NSIS_PROJECT = os.environ["KELVARO_NSIS_PROJECT"]
WINGET_ID = os.environ["KELVARO_WINGET_ID"]
# The registry as the program's own kind sees it: the setup program of the
# 64-bit build writes the 64-bit view. (wine's own reg.exe is the 32-bit
# one in a prefix that also runs 32-bit programs.)
VIEW = "/reg:64" if ARCH == "x86_64" else "/reg:32"
UNINSTALL_KEY = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + NAME
MAKER_KEY = "HKLM\\Software\\%s" % kw.MAKER
START_MENU = "ProgramData/Microsoft/Windows/Start Menu/Programs"
SHORTCUT = "%s/%s/%s.lnk" % (START_MENU, NAME, NAME)
CUSTOM_FOLDER = "C:\\Games\\ZK"
WIZARD_TITLE = NAME + " Setup"
UNINSTALL_TITLE = NAME + " Uninstall"
# The setup program's and uninstaller's exit codes.
RUNNING_CODE = 2
FAILED_CODE = 3
SETUP_RUNNING_CODE = 4


# -- the registry --------------------------------------------------------------

def registry_values(s, key, view=VIEW):
    """{name: (type, value)} of one key in the program's registry view (or
    the one given), None when it is not there; type is "REG_SZ",
    "REG_DWORD", ..."""
    r = s.wine("reg", "query", key, view, ok_status=(0, 1))
    if r.returncode != 0:
        return None
    values = {}
    for line in r.stdout.decode(errors="replace").splitlines():
        m = re.match(r"^    (.*?)    (REG_[A-Z_]+)    (.*)$", line)
        if m:
            values[m.group(1)] = (m.group(2), m.group(3).rstrip("\r"))
        else:
            m = re.match(r"^    (.*?)    (REG_[A-Z_]+)$", line)
            if m:
                values[m.group(1)] = (m.group(2), "")
    return values


def entries_named(s, name):
    """The Apps and Features entries whose DisplayName starts with name, in
    either registry view (a 32-bit Windows has only the one)."""
    found = []
    for view in ("/reg:64", "/reg:32") if s.arch == "win64" else ("/reg:32",):
        r = s.wine("reg", "query", "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall", view, "/s",
                   ok_status=(0, 1))
        key = None
        for line in r.stdout.decode(errors="replace").splitlines():
            if line.startswith("HKEY_"):
                key = line.strip()
            m = re.match(r"^    DisplayName    REG_SZ    (.*)$", line.rstrip("\r"))
            if m and m.group(1).startswith(name) and (view, key) not in found:
                found.append((view, key))
    return found


def linux_path(s, windows_path):
    expect(re.match(r"^[A-Za-z]:\\", windows_path), "not a Windows path: %r" % windows_path)
    drive = os.path.join(s.prefix, "dosdevices", windows_path[0].lower() + ":")
    return os.path.join(os.path.realpath(drive), *windows_path[3:].split("\\"))


class Installed:
    """What the Apps and Features entry says was installed, and where."""

    def __init__(self, s):
        self.values = registry_values(s, UNINSTALL_KEY)
        expect(self.values is not None, "no Apps and Features entry %s" % UNINSTALL_KEY)
        self.folder = self.values.get("InstallLocation", ("", ""))[1]
        expect(self.folder, "the entry names no InstallLocation: %r" % self.values)
        self.path = linux_path(s, self.folder)

    def version(self):
        return self.values["DisplayVersion"][1]


# -- the state of the machine --------------------------------------------------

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


def fingerprint(folder):
    """{relative path: sha256} of every file in folder."""
    result = {}
    for root, _, files in os.walk(folder):
        for n in files:
            path = os.path.join(root, n)
            with open(path, "rb") as f:
                result[os.path.relpath(path, folder)] = hashlib.sha256(f.read()).hexdigest()
    return result


def shortcuts(drive_c):
    """Every Start menu shortcut of the program's, below the all-users and
    the user's Start menus."""
    found = []
    for base in (os.path.join(drive_c, START_MENU),
                 os.path.join(drive_c, "users", kw.USER, "AppData/Roaming/Microsoft/Windows/Start Menu/Programs")):
        for root, _, files in os.walk(base):
            found += [os.path.join(root, n) for n in files if n.startswith(NAME)]
    return found


def program_copies(drive_c, *other_drives):
    """Every copy of the program's executable on drive C (and the others)."""
    found = []
    for drive in (drive_c,) + other_drives:
        for root, dirs, files in os.walk(drive):
            if os.path.relpath(root, drive).startswith(("windows", "users")):
                dirs[:] = []
                continue
            if kw.PROGRAM + ".exe" in files:
                found.append(os.path.relpath(root, drive_c))
    return found


def expect_one_installation(s, drive_c, version, folder, other_drives=()):
    installed = Installed(s)
    expect(installed.folder.lower() == folder.lower(),
           "installed into %s, not the remembered %s" % (installed.folder, folder))
    expect(installed.version() == version, "the entry says version %s, not %s" % (installed.version(), version))
    expect(installed.values["DisplayName"][1] == NAME, "the entry is named %r" % (installed.values["DisplayName"],))
    copies = program_copies(drive_c, *other_drives)
    expect(len(copies) == 1, "copies of the program: %r" % copies)
    entries = entries_named(s, NAME)
    expect(len(entries) == 1, "Apps and Features entries: %r" % entries)
    links = shortcuts(drive_c)
    expect([os.path.relpath(p, drive_c) for p in links] == [SHORTCUT], "Start menu entries: %r" % links)
    expect(os.path.isfile(os.path.join(installed.path, "Uninstall.exe")), "no uninstaller in %s" % installed.folder)
    return installed


def clean_slate(s):
    """Removes what an earlier, failed run may have left in the shared prefix."""
    values = registry_values(s, UNINSTALL_KEY)
    if values and "QuietUninstallString" in values:
        quiet_uninstall(s, values["QuietUninstallString"][1], ok_status=None)
    values = registry_values(s, UNINSTALL_KEY)
    if values and "InstallLocation" in values:
        shutil.rmtree(linux_path(s, values["InstallLocation"][1]), ignore_errors=True)
    for view in ("/reg:64", "/reg:32"):
        s.wine("reg", "delete", UNINSTALL_KEY, view, "/f", ok_status=(0, 1))
        s.wine("reg", "delete", MAKER_KEY + "\\" + NAME, view, "/f", ok_status=(0, 1))
    drive_c = os.path.join(s.prefix, "drive_c")
    for folder in ("Program Files/%s" % kw.MAKER, "Program Files (x86)/%s" % kw.MAKER, "Games",
                   START_MENU + "/" + NAME):
        shutil.rmtree(os.path.join(drive_c, folder), ignore_errors=True)
    SmallDrive.remove_link(s)


# -- running the setup program and the uninstaller -------------------------------

def run_setup(s, setup, *switches, ok_status=(0,)):
    started = time.monotonic()
    with loader_of(s, setup):
        r = s.wine("Z:" + os.path.abspath(setup), *switches, ok_status=ok_status, timeout=300)
    log("%s %s: exit code %d after %.1f s" % (os.path.basename(setup), " ".join(switches), r.returncode,
                                              time.monotonic() - started))
    return r.returncode


def quiet_uninstall(s, command, ok_status=(0,)):
    """Runs the quiet uninstall string as it stands, as a package manager
    does (a command line, not a list of arguments: "_?=" takes the rest of
    it as the folder, spaces and all), and returns its exit code."""
    script = os.path.join(s.root, "uninstall.cmd")
    with open(script, "w", newline="\r\n") as f:
        f.write("@%s\n@exit /b %%errorlevel%%\n" % command)
    r = s.wine("cmd", "/c", "Z:" + script.replace("/", "\\"), ok_status=ok_status or range(256), timeout=300)
    log("quiet uninstall: exit code", r.returncode)
    return r.returncode


def older_setup(s):
    """This build's files as a setup program of an older version, made once
    for each package step's project (the cases share it: makensis takes a
    minute)."""
    out = os.path.join(os.path.dirname(NSIS_PROJECT), "older-%s-setup.exe" % OLDER_VERSION)
    if os.path.isfile(out) and os.path.getmtime(out) >= os.path.getmtime(NSIS_PROJECT):
        return out
    part = out + ".part"
    r = subprocess.run(["makensis", "-V2", "-DKELVARO_VERSION=" + OLDER_VERSION,
                        "-DKELVARO_VERSION_QUAD=%s.0.0" % OLDER_VERSION, "-DKELVARO_OUTFILE=" + part, NSIS_PROJECT],
                       capture_output=True, timeout=600)
    expect(r.returncode == 0, "makensis failed: %s" % r.stdout.decode(errors="replace")[-2000:])
    os.replace(part, out)
    return out


class loader_of:
    """Within it, the session runs programs with Wine's loader of the given
    program's kind (wine-run.sh's --bits), so that the process started is
    that program's (a loader of the other kind hands it to a new process)."""

    def __init__(self, s, program):
        self.s = s
        self.bits = "64" if peresources.machine(program) == "x86_64" else "32"

    def __enter__(self):
        self.saved = self.s.wine_args
        args = list(self.saved)
        if "--bits" in args:
            args[args.index("--bits") + 1] = self.bits
        else:
            args[:0] = ["--bits", self.bits]
        self.s.wine_args = args

    def __exit__(self, *exc):
        self.s.wine_args = self.saved


def bare_wine_args(wine_args):
    """wine-run.sh's options without the DLL folders: a program started with
    them finds nothing but its own folder to load libraries from."""
    bare = []
    args = iter(wine_args)
    for a in args:
        if a == "--dll-dir":
            next(args)
        else:
            bare.append(a)
    return bare


def use_installed_program(s, installed, tag):
    p = kx.Program(s, s.launch(tag, exe=installed.folder + "\\" + kw.PROGRAM + ".exe"))
    kw.prove_usable(s, p, tag)
    # A 32-bit and a 64-bit build of the program read the same stored date.
    seen = {view: s.program_values(view) for view in ("/reg:32", "/reg:64")}
    expect(seen["/reg:32"] is not None and seen["/reg:32"] == seen["/reg:64"],
           "32-bit and 64-bit programs see different values: %r" % seen)


def start_installed_program(s, installed, tag):
    p = kx.Program(s, s.launch(tag, exe=installed.folder + "\\" + kw.PROGRAM + ".exe"))
    p.wait_main(timeout=120)
    return p


# -- the wizard -------------------------------------------------------------------

def grab(s, win):
    """The window's picture as PNG bytes; None when it cannot be read (gone)."""
    r = subprocess.run(["import", "-window", hex(win.id), "png:-"], env=s.server_env(), capture_output=True,
                       timeout=30)
    return r.stdout if r.returncode == 0 else None


def settled(s, win):
    """The window's picture once two grabs in a row agree: its text painted."""
    before = None
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        now = grab(s, win)
        if now and now == before:
            return now
        before = now
        time.sleep(0.3)
    raise kx.Failure("%r never stopped changing" % win.name)


def save(s, picture, label):
    """Keeps a window's picture beside the session's screenshots."""
    s.shot_count += 1
    path = os.path.join(s.shots_dir, "%02d-%s.png" % (s.shot_count, label))
    with open(path, "wb") as f:
        f.write(picture)
    log("picture", label, "->", path)


def full_window_page(picture):
    """True for the welcome and finish pages, whose picture fills the left
    of the window with the program's black; the other pages have a white
    header and grey body there."""
    r = subprocess.run(["convert", "png:-", "-format", "%[fx:int(255*p{20,150}.r)],%[fx:int(255*p{20,150}.g)],"
                        "%[fx:int(255*p{20,150}.b)]", "info:-"], input=picture, capture_output=True, timeout=30)
    return r.returncode == 0 and r.stdout.strip() == b"0,0,0"


class Wizard:
    """A setup program's or uninstaller's window, driven with real input.

    Its pages all have the same title: a new page is known by its picture
    changing, and is photographed once two grabs in a row agree (its text
    painted)."""

    def __init__(self, s, title, proc=None):
        self.s = s
        self.title = title
        self.proc = proc
        self.last = None
        self.win = None
        # Its window stays the same from page to page; a message box of its
        # own has the same title.
        self.win = s.wait_for("the %s window" % title, self.find, 120)

    def find(self):
        for w in self.s.windows(self.proc.pid if self.proc else None):
            if titled(w, self.title) and (self.win is None or w.id == self.win.id):
                return w
        return None

    def page(self, label, ready=None, timeout=120):
        """Waits for the next page (and for ready(picture), when given, to
        say it is the page meant), photographs it and returns its picture."""
        previous = self.last

        def shown():
            if self.find() is None:
                return False
            picture = grab(self.s, self.win)
            return picture not in (None, previous) and (ready is None or ready(picture))
        self.s.wait_for("the %s page" % label, shown, timeout)
        self.last = settled(self.s, self.win)
        save(self.s, self.last, label)
        return self.last

    def press(self, *keys):
        self.win = self.find() or self.win
        self.s.key(self.win, *keys)

    def box(self, caption):
        """A message box of the wizard's, by its caption."""
        def found():
            for w in self.s.windows(self.proc.pid if self.proc else None):
                if titled(w, caption) and w.id != self.win.id:
                    return w
            return None
        w = self.s.wait_for("the %r message box" % caption, found, 60)
        save(self.s, settled(self.s, w), "box-" + re.sub(r"\W+", "-", caption))
        return w

    def box_open(self, caption):
        return any(titled(w, caption) and w.id != self.win.id
                   for w in self.s.windows(self.proc.pid if self.proc else None))

    def gone(self, timeout=120):
        self.s.wait_for("the %s window to close" % self.title, lambda: self.find() is None, timeout)


def titled(win, title):
    # The wizard's caption gets a trailing space on its later pages.
    return win.name.strip() == title


def named(s, title):
    for w in s.windows():
        if titled(w, title):
            return w
    return None


def start_wizard(s, setup):
    proc = s.launch("setup", exe="Z:" + os.path.abspath(setup).replace("/", "\\"))
    return proc, Wizard(s, WIZARD_TITLE, proc)


# -- the winget manifest -----------------------------------------------------------

def read_manifest_yaml(path):
    """The small part of YAML the build writes: "key: value" mappings nested
    by indentation, and lists of mappings ("- key: value" opening each)."""
    with open(path, encoding="utf-8") as f:
        lines = [line.rstrip("\n") for line in f if line.strip() and not line.lstrip().startswith("#")]
    root = {}
    # (indentation of the keys, the mapping they go into); a list's items
    # are indented as deep as the key that holds the list.
    stack = [(0, root)]
    lists = {}
    for i, line in enumerate(lines):
        indent = len(line) - len(line.lstrip(" "))
        text = line.strip()
        if text.startswith("- "):
            while stack[-1][0] > indent:
                stack.pop()
            holder = lists[(id(stack[-1][1]), indent)]
            if ":" not in text[2:]:
                holder.append(_scalar(text[2:]))
                continue
            item = {}
            holder.append(item)
            stack.append((indent + 2, item))
            text = text[2:]
            indent += 2
        while stack[-1][0] > indent:
            stack.pop()
        mapping = stack[-1][1]
        key, _, value = text.partition(":")
        value = value.strip()
        if value:
            mapping[key] = _scalar(value)
            continue
        following = lines[i + 1] if i + 1 < len(lines) else ""
        if following.strip().startswith("- "):
            mapping[key] = []
            lists[(id(mapping), len(following) - len(following.lstrip(" ")))] = mapping[key]
        else:
            mapping[key] = {}
            stack.append((len(following) - len(following.lstrip(" ")), mapping[key]))
    return root


def _scalar(text):
    if len(text) >= 2 and text[0] == text[-1] == "'":
        return text[1:-1].replace("''", "'")
    return text


def winget_manifests(setup):
    folder = os.path.dirname(os.path.abspath(setup))
    found = {}
    for part, name in (("version", WINGET_ID + ".yaml"), ("installer", WINGET_ID + ".installer.yaml"),
                       ("locale", WINGET_ID + ".locale.en-US.yaml")):
        path = os.path.join(folder, name)
        expect(os.path.isfile(path), "no winget %s manifest beside the setup program: %s" % (part, path))
        found[part] = read_manifest_yaml(path)
    return found


# -- the cases ---------------------------------------------------------------------

def check_files(setup, installed):
    """What Explorer and Windows read from the files themselves."""
    program = os.path.join(installed.path, kw.PROGRAM + ".exe")
    text = peresources.manifest(program)
    expect(text is not None, "the program carries no application manifest")
    log("the program's manifest:", re.sub(r"\s+", " ", text))
    for needed in ('level="asInvoker"', ">PerMonitorV2<", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",
                   'name="Microsoft.Windows.Common-Controls"', 'version="6.0.0.0"'):
        expect(needed in text, "the program's manifest lacks %s" % needed)
    dotted = tuple(int(n) for n in (VERSION + ".0.0").split(".")[:4])
    for path, description in ((program, NAME), (setup, NAME + " Setup")):
        info = peresources.version_of(path)
        expect(info is not None, "%s carries no version information" % os.path.basename(path))
        log(os.path.basename(path), "version information:", info)
        strings = info["strings"]
        for key, value in (("ProductName", NAME), ("CompanyName", kw.MAKER), ("ProductVersion", VERSION),
                           ("LegalCopyright", COPYRIGHT), ("FileDescription", description)):
            expect(strings.get(key) == value, "%s: %s is %r, not %r" % (path, key, strings.get(key), value))
        expect(info["ProductVersion"] == dotted, "%s: product version %r" % (path, info["ProductVersion"]))
    # Every file that ships, the program and its uninstaller included.
    shipped = []
    for root, _, files in os.walk(installed.path):
        shipped += [os.path.join(root, n) for n in files if n.lower().endswith((".dll", ".exe"))]
    expect(len(shipped) >= 10, "too few files installed: %r" % shipped)
    for path in shipped:
        debug = [n for n in peresources.sections(path) if n.startswith((".debug", "/"))]
        expect(not debug, "%s still has debug sections: %r" % (os.path.relpath(path, installed.path), debug))
    # One kind throughout, the setup program and its uninstaller included:
    # Windows loads no DLL of the other kind into the program.
    kinds = {os.path.relpath(p, installed.path): peresources.machine(p) for p in shipped + [setup]}
    log("processor of each file:", kinds)
    wrong = {p: k for p, k in kinds.items() if k != ARCH}
    expect(not wrong, "files not for %s: %r" % (ARCH, wrong))


def check_entry(s, installed, setup):
    v = installed.values
    log("Apps and Features entry:", v)
    folder = installed.folder
    exe = folder + "\\" + kw.PROGRAM + ".exe"
    uninstaller = folder + "\\Uninstall.exe"
    wanted = {
        "DisplayName": ("REG_SZ", NAME),
        "DisplayVersion": ("REG_SZ", VERSION),
        "Publisher": ("REG_SZ", kw.MAKER),
        "InstallLocation": ("REG_SZ", folder),
        "DisplayIcon": ("REG_SZ", exe + ",0"),
        "UninstallString": ("REG_SZ", '"%s"' % uninstaller),
        "QuietUninstallString": ("REG_SZ", '"%s" /S _?=%s' % (uninstaller, folder)),
        "URLInfoAbout": ("REG_SZ", os.environ["KELVARO_SITE_BASE"]),
        "HelpLink": ("REG_SZ", kx.SITE),
        "NoModify": ("REG_DWORD", "0x1"),
        "NoRepair": ("REG_DWORD", "0x1"),
    }
    for name, value in wanted.items():
        expect(v.get(name) == value, "%s is %r, not %r" % (name, v.get(name), value))
    kind, size = v.get("EstimatedSize", (None, "0"))
    expect(kind == "REG_DWORD", "EstimatedSize is %r" % (v.get("EstimatedSize"),))
    on_disk = sum(os.path.getsize(os.path.join(r, n)) for r, _, fs in os.walk(installed.path) for n in fs) / 1024
    expect(abs(int(size, 16) - on_disk) <= on_disk * 0.1,
           "EstimatedSize says %d KB, the files take %d KB" % (int(size, 16), on_disk))
    # A 32-bit program goes to "Program Files (x86)" on 64-bit Windows.
    root = "Program Files (x86)" if ARCH == "x86" and s.arch == "win64" else "Program Files"
    expect(folder.lower().startswith(("c:\\%s\\" % root).lower()),
           "the %s program went to %s, not below %s" % (ARCH, folder, root))


def check_winget(s, setup, installed, manifests):
    version, installer, locale = manifests["version"], manifests["installer"], manifests["locale"]
    for m in (version, installer, locale):
        expect(m.get("PackageIdentifier") == WINGET_ID, "PackageIdentifier %r" % m.get("PackageIdentifier"))
        expect(m.get("PackageVersion") == VERSION, "PackageVersion %r" % m.get("PackageVersion"))
        expect(tuple(int(n) for n in m.get("ManifestVersion", "0").split(".")) >= (1, 6, 0),
               "ManifestVersion %r" % m.get("ManifestVersion"))
    expect(version.get("DefaultLocale") == locale.get("PackageLocale"), "default locale differs")
    v = installed.values
    expect(locale.get("PackageName") == v["DisplayName"][1], "PackageName %r, DisplayName %r"
           % (locale.get("PackageName"), v["DisplayName"]))
    expect(locale.get("Publisher") == v["Publisher"][1], "Publisher %r" % locale.get("Publisher"))
    # This build's entry (a release's manifest lists both Windows builds').
    arch = {"x86_64": "x64", "x86": "x86"}[ARCH]
    ours = [i for i in installer.get("Installers", []) if i.get("Architecture") == arch]
    expect(len(ours) == 1, "Installers for %s: %r" % (arch, installer.get("Installers")))
    one = ours[0]
    # The product code is the Apps and Features key's name, below HKLM for
    # the machine scope.
    expect(one.get("Scope", installer.get("Scope")) == "machine", "Scope %r" % one.get("Scope"))
    expect(registry_values(s, "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
                           + installer.get("ProductCode", "?")) is not None,
           "no Apps and Features key named ProductCode %r" % installer.get("ProductCode"))
    entry = installer.get("AppsAndFeaturesEntries", [{}])[0]
    for key, value in (("DisplayName", v["DisplayName"][1]), ("Publisher", v["Publisher"][1]),
                       ("DisplayVersion", v["DisplayVersion"][1]), ("ProductCode", installer.get("ProductCode"))):
        expect(entry.get(key) == value, "AppsAndFeaturesEntries %s is %r, not %r" % (key, entry.get(key), value))
    expect(installer.get("InstallerType") == "nullsoft", "InstallerType %r" % installer.get("InstallerType"))
    expect(installer.get("UpgradeBehavior") == "install", "UpgradeBehavior %r" % installer.get("UpgradeBehavior"))
    codes = {int(c.get("InstallerReturnCode", -1)): c.get("ReturnResponse")
             for c in installer.get("ExpectedReturnCodes", [])}
    expect(codes == {1: "cancelledByUser", RUNNING_CODE: "packageInUse", FAILED_CODE: "custom",
                     SETUP_RUNNING_CODE: "installInProgress"}, "ExpectedReturnCodes %r" % codes)
    switches = installer.get("InstallerSwitches", {})
    expect(switches.get("Silent") == "/S", "silent switch %r" % switches.get("Silent"))
    expect(switches.get("InstallLocation") == "/D=<INSTALLPATH>", "location switch %r"
           % switches.get("InstallLocation"))
    with open(setup, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest().upper()
    expect(one.get("InstallerSha256") == digest, "InstallerSha256 %r is not the setup program's %s"
           % (one.get("InstallerSha256"), digest))


def case_silent(s, setup, drive_c, wine_args):
    manifests = winget_manifests(setup)
    before = files_below(drive_c)
    silent = manifests["installer"].get("InstallerSwitches", {}).get("Silent", "/S")
    expect(run_setup(s, setup, silent) == 0, "the silent install failed")
    installed = expect_one_installation(s, drive_c, VERSION, Installed(s).folder)
    for name in (kw.PROGRAM + ".exe", "Qt6Core.dll", "Qt6Gui.dll", "Qt6Widgets.dll", "libstdc++-6.dll",
                 "libwinpthread-1.dll", "platforms/qwindows.dll", "styles/qwindowsvistastyle.dll",
                 "imageformats/qjpeg.dll", "Uninstall.exe"):
        expect(os.path.isfile(os.path.join(installed.path, name)), "not installed: %s" % name)
    check_entry(s, installed, setup)
    check_winget(s, setup, installed, manifests)
    check_files(setup, installed)
    size = sum(os.path.getsize(os.path.join(r, n)) for r, _, fs in os.walk(installed.path) for n in fs)
    log("setup program %d bytes, installed %d bytes (%.1f MiB)" % (os.path.getsize(setup), size, size / 2**20))

    s.wine_args = bare_wine_args(wine_args)
    use_installed_program(s, installed, "installed")

    expect(quiet_uninstall(s, installed.values["QuietUninstallString"][1]) == 0, "the quiet uninstall failed")

    def left():
        found = sorted(files_below(drive_c) - before)
        if shortcuts(drive_c):
            found.append("the Start menu entry")
        if registry_values(s, UNINSTALL_KEY) is not None:
            found.append("the Apps and Features entry")
        if registry_values(s, MAKER_KEY) is not None:
            found.append("the maker's key")
        return found

    # The uninstaller ran in place; the copy of it that removes it from the
    # folder waits for it to end first.
    try:
        s.wait_for("the uninstaller to remove what was installed", lambda: not left(), 60)
    except kx.Failure:
        expect(False, "left after uninstalling: %r" % left())
    expect(s.program_values() is not None, "the user's settings value went with the program")


def case_upgrade(s, setup, drive_c, wine_args):
    older = older_setup(s)
    expect(run_setup(s, older, "/S", "/D=" + CUSTOM_FOLDER) == 0, "the older build did not install")
    expect_one_installation(s, drive_c, OLDER_VERSION, CUSTOM_FOLDER)

    # Silently, with the defaults: into the remembered folder.
    expect(run_setup(s, setup, "/S") == 0, "the upgrade over the older build failed")
    expect_one_installation(s, drive_c, VERSION, CUSTOM_FOLDER)
    # The same version again.
    expect(run_setup(s, setup, "/S") == 0, "installing the same version again failed")
    installed = expect_one_installation(s, drive_c, VERSION, CUSTOM_FOLDER)
    s.wine_args = bare_wine_args(wine_args)
    use_installed_program(s, installed, "after-silent-upgrade")

    # Interactively over an older build: the welcome page says what will
    # happen, no folder is asked for, and Cancel on the pages changes nothing.
    expect(run_setup(s, older, "/S") == 0, "the older build did not install over the newer one")
    expect_one_installation(s, drive_c, OLDER_VERSION, CUSTOM_FOLDER)
    old_files = fingerprint(linux_path(s, CUSTOM_FOLDER))
    proc, wizard = start_wizard(s, setup)
    wizard.page("upgrade-welcome")
    wizard.press("Return")
    wizard.page("upgrade-licence")
    wizard.press("Escape")
    box = wizard.box(WIZARD_TITLE)
    s.key(box, "Return")  # "Are you sure you want to quit?" Yes
    wizard.gone()
    s.wait_exit(proc, 60)
    expect_one_installation(s, drive_c, OLDER_VERSION, CUSTOM_FOLDER)
    expect(fingerprint(linux_path(s, CUSTOM_FOLDER)) == old_files, "cancelling the upgrade changed files")
    use_installed_program(s, Installed(s), "after-cancelled-upgrade")

    # And through to the end: licence, then straight to the install.
    proc, wizard = start_wizard(s, setup)
    wizard.page("upgrade-welcome-again")
    wizard.press("Return")
    wizard.page("upgrade-licence-again")
    wizard.press("Return")
    wizard.page("upgrade-finish", full_window_page)  # the install runs, then the last page
    wizard.press("space")  # untick "Run"
    wizard.page("upgrade-finish-unticked")
    wizard.press("Return")
    wizard.gone()
    expect(s.wait_exit(proc, 60) == 0, "the interactive upgrade ended with an error")
    installed = expect_one_installation(s, drive_c, VERSION, CUSTOM_FOLDER)
    use_installed_program(s, installed, "after-interactive-upgrade")
    expect(quiet_uninstall(s, installed.values["QuietUninstallString"][1]) == 0, "the quiet uninstall failed")
    s.wait_for("the custom folder to go", lambda: not os.path.exists(linux_path(s, CUSTOM_FOLDER)), 60)
    # And the folder the first install made for it, now empty.
    s.wait_for("C:\\Games to go", lambda: not os.path.exists(linux_path(s, "C:\\Games")), 60)


def case_running(s, setup, drive_c, wine_args):
    expect(run_setup(s, setup, "/S") == 0, "the silent install failed")
    installed = expect_one_installation(s, drive_c, VERSION, Installed(s).folder)
    files = fingerprint(installed.path)
    s.wine_args = bare_wine_args(wine_args)
    p = start_installed_program(s, installed, "running")

    def unchanged(what):
        expect(fingerprint(installed.path) == files, "%s changed the installed files" % what)
        expect(registry_values(s, UNINSTALL_KEY) == installed.values, "%s changed the entry" % what)
        expect(p.main_window() is not None, "%s ended the running copy" % what)

    # Silently: refused, nothing changed, and the exit code says so.
    older = older_setup(s)
    code = run_setup(s, older, "/S", ok_status=range(256))
    expect(code == RUNNING_CODE, "a silent install over the running copy ended with %d" % code)
    unchanged("a silent install")
    code = quiet_uninstall(s, installed.values["QuietUninstallString"][1], ok_status=None)
    expect(code == RUNNING_CODE, "the quiet uninstall of the running copy ended with %d" % code)
    unchanged("a quiet uninstall")

    # Interactively: asked to close it; Cancel changes nothing.
    proc, wizard = start_wizard(s, older)
    wizard.page("running-welcome")
    wizard.press("Return")
    wizard.page("running-licence")
    wizard.press("Return")
    box = wizard.box(WIZARD_TITLE)
    s.key(box, "Escape")  # Cancel
    wizard.gone()
    status = s.wait_exit(proc, 60)
    expect(status != 0, "cancelling because of the running copy ended with 0")
    unchanged("a cancelled install")

    # The uninstaller from Apps and Features: asked too, before its first
    # page; Cancel.
    s.launch("uninstall", exe=installed.values["UninstallString"][1].strip('"'))
    box = s.wait_for("the uninstaller's question", lambda: named(s, UNINSTALL_TITLE), 120)
    save(s, settled(s, box), "uninstall-running-box")
    s.key(box, "Escape")
    s.wait_for("the uninstaller to end", lambda: not named(s, UNINSTALL_TITLE), 60)
    unchanged("a cancelled uninstall")

    # Retry once the copy is closed: the install goes on.
    proc, wizard = start_wizard(s, older)
    wizard.page("running-welcome-retry")
    wizard.press("Return")
    wizard.page("running-licence-retry")
    wizard.press("Return")
    box = wizard.box(WIZARD_TITLE)
    # Closed the hard way: under Wine the question keeps the keyboard, so
    # the program's menu cannot be reached while it is up.
    p.proc.kill()
    s.wait_exit(p.proc, 60)
    s.key(box, "Return")  # Retry
    s.wait_for("the wizard to go on", lambda: not wizard.box_open(WIZARD_TITLE), 30)
    wizard.page("running-finish-after-retry", full_window_page)
    wizard.press("space")
    wizard.press("Return")
    wizard.gone()
    expect(s.wait_exit(proc, 60) == 0, "the install after Retry ended with an error")
    installed = expect_one_installation(s, drive_c, OLDER_VERSION, installed.folder)
    expect(quiet_uninstall(s, installed.values["QuietUninstallString"][1]) == 0, "the quiet uninstall failed")
    s.wait_for("the folder to go", lambda: not os.path.exists(installed.path), 60)


def case_interactive(s, setup, drive_c, wine_args):
    before = files_below(drive_c)
    proc, wizard = start_wizard(s, setup)
    wizard.page("welcome")
    wizard.press("Return")
    wizard.page("licence")
    wizard.press("Return")
    wizard.page("folder")
    wizard.press("Return")
    wizard.page("finish", full_window_page)
    s.shot("finish-screen")
    wizard.press("Return")  # Finish, with "Run" ticked
    wizard.gone()
    expect(s.wait_exit(proc, 60) == 0, "the interactive install ended with an error")
    installed = expect_one_installation(s, drive_c, VERSION, Installed(s).folder)
    check_entry(s, installed, setup)

    # The program the last page started.
    def started():
        for w in s.windows():
            if w.name == kx.TITLE:
                return w
        return None
    main = s.wait_for("the program started by the last page", started, 120)
    s.shot("run-from-finish-page")

    class Started:
        pid = main.pid
        label = "started-by-setup"

        def poll(self):
            return None if os.path.exists("/proc/%d" % self.pid) else 0

    p = kx.Program(s, Started())
    p.wait_main()
    screen = kw.exit_by_menu(s, p, p.main_window())
    s.click(screen, *kx.EXIT_SCREEN_EXIT)
    s.wait_for("the program to end", lambda: not s.windows(main.pid), 60)

    # The uninstaller as Apps and Features starts it.
    s.launch("uninstall", exe=installed.values["UninstallString"][1].strip('"'))
    uninstall = Wizard(s, UNINSTALL_TITLE)
    uninstall.page("uninstall-confirm")
    uninstall.press("Return")
    s.wait_for("nothing installed to be left", lambda: not (files_below(drive_c) - before), 60)
    uninstall.page("uninstall-done")
    expect(registry_values(s, UNINSTALL_KEY) is None, "the Apps and Features entry is left")
    expect(not shortcuts(drive_c), "the Start menu entry is left")
    uninstall.press("Return")
    uninstall.gone()


# -- failures, kills and company ----------------------------------------------------

def staged_size():
    """The bytes the setup program installs: the files CPack staged for it
    (the folder the NSIS project names)."""
    with open(NSIS_PROJECT, encoding="utf-8", errors="replace") as f:
        m = re.search(r'!define KELVARO_STAGE "([^"]+)"', f.read())
    expect(m, "the NSIS project names no staged files: %s" % NSIS_PROJECT)
    stage = m.group(1)
    return sum(os.path.getsize(os.path.join(r, n)) for r, _, fs in os.walk(stage) for n in fs)


def need_root(what):
    if os.geteuid() != 0:
        log("%s needs root (a filesystem of its own): skipped" % what)
        sys.exit(kx.SKIP)


class SmallDrive:
    """Drive K: of the prefix on a filesystem of its own (tmpfs) of the given
    size in bytes, and if given with room for only so many files and
    folders."""

    LETTER = "k:"

    def __init__(self, s, size, files=None):
        self.s = s
        self.size = size
        self.files = files
        self.path = os.path.join(s.root, "drive-k")

    def __enter__(self):
        os.makedirs(self.path, exist_ok=True)
        options = "size=%d" % self.size + (",nr_inodes=%d" % self.files if self.files else "")
        subprocess.run(["mount", "-t", "tmpfs", "-o", options, "tmpfs", self.path], check=True, timeout=30)
        SmallDrive.remove_link(self.s)
        os.symlink(self.path, os.path.join(self.s.prefix, "dosdevices", self.LETTER))
        log("drive K: %d bytes%s" % (self.size, ", %d files" % self.files if self.files else ""))
        return self

    def __exit__(self, *exc):
        # Wine may hold a file of it open.
        subprocess.run(["wineserver", "-k"], env=self.s.wine_env(), capture_output=True, timeout=60)
        SmallDrive.remove_link(self.s)
        subprocess.run(["umount", "-l", self.path], timeout=30)

    @staticmethod
    def remove_link(s):
        link = os.path.join(s.prefix, "dosdevices", SmallDrive.LETTER)
        if os.path.lexists(link):
            os.remove(link)

    def contents(self):
        return sorted(files_below(self.path))

    def free(self):
        st = os.statvfs(self.path)
        return st.f_bavail * st.f_frsize


def expect_nothing_left(s, drive_c, drive, what):
    """After a failed first install: nothing, or an entry whose uninstaller
    removes what is left."""
    values = registry_values(s, UNINSTALL_KEY)
    left = drive.contents()
    if values is None:
        expect(not left, "%s left files and no entry to remove them: %r" % (what, left))
        expect(not shortcuts(drive_c), "%s left a Start menu entry" % what)
        return
    log("%s left an entry %r and %r" % (what, values, left))
    expect("QuietUninstallString" in values, "the entry %s left cannot uninstall: %r" % (what, values))
    expect(quiet_uninstall(s, values["QuietUninstallString"][1], ok_status=None) == 0,
           "the uninstaller %s left failed" % what)
    s.wait_for("the uninstaller to remove what %s left" % what,
               lambda: not drive.contents() and registry_values(s, UNINSTALL_KEY) is None, 60)


def case_full_drive(s, setup, drive_c, wine_args):
    need_root("a full drive")
    size = staged_size()
    log("the setup program installs %d bytes" % size)
    s.wine_args = bare_wine_args(wine_args)
    # Too small for the files: nothing may be written in vain.
    with SmallDrive(s, size // 2) as drive:
        code = run_setup(s, setup, "/S", "/D=K:\\ZK", ok_status=range(256))
        expect(code == FAILED_CODE, "a silent install onto a full drive ended with %d" % code)
        expect_nothing_left(s, drive_c, drive, "an install onto a full drive")
    # Room for the bytes, not for the files: writing fails half way.
    with SmallDrive(s, size * 2, files=12) as drive:
        code = run_setup(s, setup, "/S", "/D=K:\\ZK", ok_status=range(256))
        expect(code == FAILED_CODE, "a silent install that could not write its files ended with %d" % code)
        expect_nothing_left(s, drive_c, drive, "an install that could not write its files")
    # An upgrade with room for less than the new files.
    with SmallDrive(s, size * 2 + 16 * 2**20) as drive:
        older = older_setup(s)
        expect(run_setup(s, older, "/S", "/D=K:\\ZK") == 0, "the older build did not install onto K:")
        installed = expect_one_installation(s, drive_c, OLDER_VERSION, "K:\\ZK", (drive.path,))
        old_files = fingerprint(installed.path)
        ballast = os.path.join(drive.path, "ballast")
        with open(ballast, "wb") as f:
            f.write(b"\0" * max(0, drive.free() - size // 2))
        log("free on K: %d bytes" % drive.free())
        code = run_setup(s, setup, "/S", ok_status=range(256))
        expect(code == FAILED_CODE, "an upgrade on a full drive ended with %d" % code)
        installed = expect_one_installation(s, drive_c, OLDER_VERSION, "K:\\ZK", (drive.path,))
        expect(fingerprint(installed.path) == old_files, "the failed upgrade changed the old copy's files")
        p = start_installed_program(s, installed, "after-failed-upgrade")
        p.leave_by_exit_screen(kw.exit_by_menu(s, p, p.main_window()))
        # With room made, the same setup program upgrades it.
        os.remove(ballast)
        expect(run_setup(s, setup, "/S") == 0, "the upgrade with room enough failed")
        installed = expect_one_installation(s, drive_c, VERSION, "K:\\ZK", (drive.path,))
        use_installed_program(s, installed, "after-upgrade-on-k")
        expect(quiet_uninstall(s, installed.values["QuietUninstallString"][1]) == 0, "the quiet uninstall failed")
        s.wait_for("K: to be empty", lambda: not drive.contents(), 60)


def case_killed_upgrade(s, setup, drive_c, wine_args):
    older = older_setup(s)
    expect(run_setup(s, older, "/S", "/D=" + CUSTOM_FOLDER) == 0, "the older build did not install")
    installed = expect_one_installation(s, drive_c, OLDER_VERSION, CUSTOM_FOLDER)
    s.wine_args = bare_wine_args(wine_args)
    folder = installed.path
    there = fingerprint(folder)
    started = time.time()
    with loader_of(s, setup):
        proc = subprocess.Popen([s.wine_run] + s.wine_args + ["--", "Z:" + os.path.abspath(setup), "/S"],
                                env=s.wine_env(), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL, start_new_session=True)

    def written():
        """A file the upgrade is writing, with some of it written: a new one,
        or an old one being written (its time is the archive's once it is
        complete)."""
        for root, _, files in os.walk(folder):
            for n in files:
                path = os.path.join(root, n)
                try:
                    st = os.stat(path)
                except FileNotFoundError:
                    continue
                if st.st_size and (os.path.relpath(path, folder) not in there or st.st_mtime >= started):
                    return os.path.relpath(path, folder)
        return None
    # Looked for far more often than s.wait_for would: the whole set is
    # written in a second or two.
    deadline = time.monotonic() + 120
    first = None
    while first is None and proc.poll() is None and time.monotonic() < deadline:
        first = written()
        time.sleep(0.002)
    proc.kill()
    proc.wait(60)
    expect(first is not None, "the upgrade ended (%s) before it wrote a file" % proc.returncode)
    log("killed the upgrade once it wrote %s" % first)
    subprocess.run(["wineserver", "-k"], env=s.wine_env(), capture_output=True, timeout=60)

    # What the user finds: a program that starts, or an entry that says so.
    values = registry_values(s, UNINSTALL_KEY)
    expect(values is not None, "the killed upgrade left no entry")
    name = values["DisplayName"][1]
    log("the entry after the kill: %s %s" % (name, values["DisplayVersion"][1]))
    if name == NAME:
        p = start_installed_program(s, Installed(s), "after-killed-upgrade")
        p.leave_by_exit_screen(kw.exit_by_menu(s, p, p.main_window()))
    else:
        expect(name.startswith(NAME + " (") and "setup" in name, "the entry is named %r" % name)

    # Setup again repairs it.
    expect(run_setup(s, setup, "/S") == 0, "setup run again after the kill failed")
    installed = expect_one_installation(s, drive_c, VERSION, CUSTOM_FOLDER)
    use_installed_program(s, installed, "after-repair")
    expect(quiet_uninstall(s, installed.values["QuietUninstallString"][1]) == 0, "the quiet uninstall failed")
    s.wait_for("the custom folder to go", lambda: not os.path.exists(linux_path(s, CUSTOM_FOLDER)), 60)


def case_second_setup(s, setup, drive_c, wine_args):
    older = older_setup(s)
    expect(run_setup(s, older, "/S", "/D=" + CUSTOM_FOLDER) == 0, "the older build did not install")
    installed = expect_one_installation(s, drive_c, OLDER_VERSION, CUSTOM_FOLDER)
    before = files_below(drive_c)
    files = fingerprint(installed.path)

    def unchanged(what):
        expect(registry_values(s, UNINSTALL_KEY) == installed.values, "%s changed the entry" % what)
        expect(files_below(drive_c) == before and fingerprint(installed.path) == files, "%s changed files" % what)

    proc, wizard = start_wizard(s, setup)
    wizard.page("first-welcome")
    code = run_setup(s, setup, "/S", ok_status=range(256))
    expect(code == SETUP_RUNNING_CODE, "a silent setup while another one ran ended with %d" % code)
    unchanged("a silent setup while another one ran")
    code = quiet_uninstall(s, installed.values["QuietUninstallString"][1], ok_status=None)
    expect(code == SETUP_RUNNING_CODE, "a quiet uninstall while a setup program ran ended with %d" % code)
    unchanged("a quiet uninstall while a setup program ran")

    second = s.launch("second-setup", exe="Z:" + os.path.abspath(setup).replace("/", "\\"))
    box = s.wait_for("the second setup program's message",
                     lambda: next((w for w in s.windows(second.pid) if titled(w, WIZARD_TITLE)), None), 120)
    save(s, settled(s, box), "second-setup-box")
    s.key(box, "Return")
    code = s.wait_exit(second, 60)
    expect(code == SETUP_RUNNING_CODE, "an interactive setup while another one ran ended with %d" % code)
    unchanged("an interactive setup while another one ran")

    # The first one goes on, undisturbed: the upgrade in the remembered folder.
    wizard.press("Return")
    wizard.page("first-licence")
    wizard.press("Return")
    wizard.page("first-finish", full_window_page)
    wizard.press("space")  # untick "Run"
    wizard.page("first-finish-unticked")
    wizard.press("Return")
    wizard.gone()
    expect(s.wait_exit(proc, 60) == 0, "the first setup program ended with an error")
    installed = expect_one_installation(s, drive_c, VERSION, CUSTOM_FOLDER)
    expect(quiet_uninstall(s, installed.values["QuietUninstallString"][1]) == 0, "the quiet uninstall failed")
    s.wait_for("the folder to go", lambda: not os.path.exists(installed.path), 60)


def shortcut_target(path):
    """The local path a shell link (.lnk) points to: its LinkInfo's base
    path, in Unicode when the link carries one."""
    with open(path, "rb") as f:
        data = f.read()
    flags = struct.unpack_from("<I", data, 20)[0]
    at = 76
    if flags & 0x1:  # HasLinkTargetIDList
        at += 2 + struct.unpack_from("<H", data, at)[0]
    expect(flags & 0x2, "the shortcut %s has no link information" % path)  # HasLinkInfo
    header = struct.unpack_from("<I", data, at + 4)[0]
    if header >= 0x24:
        start = at + struct.unpack_from("<I", data, at + 28)[0]
        end = start
        while data[end:end + 2] != b"\0\0":
            end += 2
        return data[start:end].decode("utf-16-le")
    start = at + struct.unpack_from("<I", data, at + 16)[0]
    return data[start:data.index(b"\0", start)].decode("latin-1")


def expect_one_kind(s, drive_c, kind, folder=None):
    """One program installed, of the given kind ("x86_64" or "x86"), in its
    view of the registry, with one shortcut that starts it."""
    entries = entries_named(s, NAME)
    view = "/reg:64" if kind == "x86_64" else "/reg:32"
    expect([e[0] for e in entries] == [view], "Apps and Features entries: %r" % entries)
    values = registry_values(s, UNINSTALL_KEY, view)
    where = values["InstallLocation"][1]
    if folder is None:
        folder = "C:\\%s\\%s\\%s" % ("Program Files" if kind == "x86_64" else "Program Files (x86)", kw.MAKER, NAME)
    expect(where.lower() == folder.lower(), "the %s program went to %s, not %s" % (kind, where, folder))
    copies = program_copies(drive_c)
    expect(len(copies) == 1, "copies of the program: %r" % copies)
    exe = where + "\\" + kw.PROGRAM + ".exe"
    expect(peresources.machine(linux_path(s, exe)) == kind, "the program in %s is not %s" % (where, kind))
    links = shortcuts(drive_c)
    expect([os.path.relpath(p, drive_c) for p in links] == [SHORTCUT], "Start menu entries: %r" % links)
    target = shortcut_target(links[0])
    expect(target.lower() == exe.lower(), "the shortcut points to %s, not %s" % (target, exe))
    # Started as the shortcut says, and used (which stores the user's
    # settings value).
    with loader_of(s, linux_path(s, target)):
        p = kx.Program(s, s.launch("from-shortcut-" + kind, exe=target))
        kw.prove_usable(s, p, "from-shortcut-" + kind)
    return values


def case_both_kinds(s, setup, drive_c, wine_args):
    other = os.environ.get("KELVARO_OTHER_KIND_SETUP", "")
    if s.arch != "win64" or not os.path.isfile(other):
        log("no setup program of the other kind (%r) or no 64-bit Windows: skipped" % other)
        sys.exit(kx.SKIP)
    kinds = {peresources.machine(p): p for p in (setup, other)}
    expect(sorted(kinds) == ["x86", "x86_64"], "not one setup program of each kind: %r" % kinds)
    s.wine_args = bare_wine_args(wine_args)
    for first, then, folder in (("x86_64", "x86", None), ("x86", "x86_64", None),
                                ("x86", "x86_64", CUSTOM_FOLDER)):
        switches = ("/S",) + (("/D=" + folder,) if folder else ())
        expect(run_setup(s, kinds[first], *switches) == 0, "the %s setup program failed" % first)
        values = expect_one_kind(s, drive_c, first, folder)
        settings = s.program_values()
        expect(settings is not None, "the %s program kept no settings" % first)
        expect(run_setup(s, kinds[then], "/S") == 0, "the %s setup program over the %s program failed"
               % (then, first))
        expect(s.program_values() == settings, "replacing the %s program changed the user's settings" % first)
        values = expect_one_kind(s, drive_c, then, folder)
        expect(quiet_uninstall(s, values["QuietUninstallString"][1]) == 0, "the quiet uninstall failed")
        s.wait_for("nothing of the program to be left",
                   lambda: not program_copies(drive_c) and not entries_named(s, NAME) and not shortcuts(drive_c)
                   and not os.path.exists(os.path.join(drive_c, "Games")), 60)


CASES = {"silent": case_silent, "upgrade": case_upgrade, "running": case_running, "interactive": case_interactive,
         "full-drive": case_full_drive, "killed-upgrade": case_killed_upgrade, "second-setup": case_second_setup,
         "both-kinds": case_both_kinds}


def test(setup, shots, case, wine_run, wine_args):
    with kw.WineSession(setup, shots, "wine-installer-" + case, wine_run, wine_args) as s:
        clean_slate(s)
        drive_c = os.path.join(s.prefix, "drive_c")
        try:
            CASES[case](s, setup, drive_c, wine_args)
        finally:
            # Whatever happened, the shared prefix is left without the program
            # (and without a copy of it running, which the uninstaller would
            # rightly refuse to remove).
            subprocess.run(["wineserver", "-k"], env=s.wine_env(), capture_output=True, timeout=60)
            s.wine_args = wine_args
            clean_slate(s)


if __name__ == "__main__":
    if "--" not in sys.argv:
        sys.exit(__doc__)
    args, wine_run, wine_args = kw.wine_args_from(sys.argv[1:])
    if len(args) != 3 or args[2] not in CASES:
        sys.exit(__doc__)
    if not os.path.isfile(args[0]):
        kx.log("no installer at %s: make it first (cpack, or the windows workflow's package step): skipped"
               % args[0])
        sys.exit(kx.SKIP)
    kx.run(lambda: test(args[0], args[1], args[2], wine_run, wine_args))
