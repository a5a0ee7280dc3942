#!/usr/bin/env python3
"""Faults the real program must live through with nothing lost.

usage: faults.py <program> <screenshot folder> <case>

Each case puts one fault in place, starts the real program under a private
Xvfb (see tests/harness/kelvaro_x.py) and checks that the main window comes up, a
reading still works and the program ends with status 0 through its exit
screen, and that the settings file is left as the fault left it wherever the
program could not have written it.

The unit tests of the settings store, the reminder and the instance guard
(tests/app) cover the same faults one class at a time; these cases check the
whole program on a real display.
"""

import datetime
import os
import pwd
import random
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time

import kelvaro_x as kx
import settings_codec
from kelvaro_x import expect, log

SETTINGS = kx.SETTINGS_FILE


def settings_text(day):
    return settings_codec.file_text(day.isoformat())


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def write_bytes(path, data):
    with open(path, "wb") as f:
        f.write(data)


def mode(path):
    return stat.S_IMODE(os.lstat(path).st_mode)


def kind(path):
    """What stands at path, unfollowed: its file type and owner."""
    st = os.lstat(path)
    return stat.S_IFMT(st.st_mode), st.st_uid


def age(path, seconds):
    then = time.time() - seconds
    os.utime(path, (then, then), follow_symlinks=False)


def no_question_and_usable(s, p, tag):
    """The main window comes up with no message box in front, and a whole
    visit works."""
    p.wait_main()
    expect(p.message_box() is None, "a message box came up: %r" % p.own())
    p.prove_usable(tag)


# -- settings file faults -----------------------------------------------------

def plant_due_settings(s, file_mode):
    """Stores a date that makes the update question due (if it can be read),
    owned by the user the program runs as, with the given file mode."""
    s.give_to_user()
    path = os.path.join(s.config, SETTINGS)
    content = settings_text(datetime.date.today() - datetime.timedelta(days=60)).encode()
    write_bytes(path, content)
    if s.user:
        os.chown(path, s.user.pw_uid, s.user.pw_gid)
    os.chmod(path, file_mode)
    return path, content

def case_settings_unreadable(s):
    """A settings file the user may not read: no question, nothing written,
    the file and its mode stay as they were."""
    path, content = plant_due_settings(s, 0)
    p = kx.Program(s, s.launch())
    no_question_and_usable(s, p, "unreadable")
    expect(mode(path) == 0, "the file's mode changed to %o" % mode(path))
    expect(read_bytes(path) == content, "the unreadable file was changed")


def case_settings_unwritable(s):
    """A stored date that asks the update question, in a file and folder
    the user may not write: the question comes, No is answered, nothing
    opens, and the program goes on; the file stays as it was."""
    path, content = plant_due_settings(s, 0o444)
    os.chmod(s.config, 0o555)
    p = kx.Program(s, s.launch())
    box = p.wait_box()
    s.box_shot(box, "update-question")
    s.key(box, "n")  # the question's No
    p.wait("the question to go", lambda: p.message_box() is None, 30)
    p.prove_usable("unwritable")
    expect(s.recorded() == [], "a page was opened: %r" % s.recorded())
    expect(read_bytes(path) == content, "the read-only file was changed")
    expect(sorted(os.listdir(s.config)) == [SETTINGS], "left in the config folder: %r" % os.listdir(s.config))


def case_first_run_unwritable(s):
    """The first run, which stores its day, in a config folder the user may
    not write: the program starts and works all the same."""
    s.give_to_user()
    os.chmod(s.config, 0o555)
    p = kx.Program(s, s.launch())
    no_question_and_usable(s, p, "first-run-unwritable")
    expect(os.listdir(s.config) == [], "written to the read-only folder: %r" % os.listdir(s.config))


def case_settings_garbage(s):
    """A settings file of random bytes: no question, the program works, and
    the next start is an ordinary one."""
    path = os.path.join(s.config, SETTINGS)
    rng = random.Random(20261212)
    write_bytes(path, bytes(rng.randrange(256) for _ in range(4096)))
    p = kx.Program(s, s.launch())
    no_question_and_usable(s, p, "garbage")
    # With no value of its own to read, the run counts as a first one and
    # stores its day next to whatever Qt made of the bytes.
    text = read_bytes(path).decode("utf-8", "replace")
    days = [datetime.date.today() - datetime.timedelta(days=n) for n in (0, 1)]
    stored = ["\n%s=%s\n" % (settings_codec.FILE_KEY, settings_codec.encode(d.isoformat())) for d in days]
    expect("[Settings]\n" in text and any(line in text for line in stored),
           "no day stored in the rewritten file")
    again = kx.Program(s, s.launch("next-start"))
    no_question_and_usable(s, again, "garbage-next-start")


def case_settings_damaged_value(s):
    """The stored value is there but is no date the program wrote: it is
    left alone (a later version may read it) and nothing is asked."""
    path = os.path.join(s.config, SETTINGS)
    content = settings_codec.file_text("12/12/26").encode()
    write_bytes(path, content)
    p = kx.Program(s, s.launch())
    no_question_and_usable(s, p, "damaged-value")
    expect(read_bytes(path) == content, "the damaged value was overwritten: %r" % read_bytes(path))


def case_config_folder_missing(s):
    """No config folder yet: the program makes it and stores its day."""
    config = os.path.join(s.root, "not-yet", "config")
    p = kx.Program(s, s.launch(config_home=config))
    no_question_and_usable(s, p, "folder-missing")
    stored = read_bytes(os.path.join(config, SETTINGS)).decode()
    expect(stored == settings_text(datetime.date.today()) or stored == settings_text(
        datetime.date.today() - datetime.timedelta(days=1)), "stored %r" % stored)


def case_config_folder_uncreatable(s):
    """The config folder cannot be made (a file stands where its parent
    should be): the program works all the same."""
    blocker = os.path.join(s.root, "blocker")
    write_bytes(blocker, b"not a folder\n")
    p = kx.Program(s, s.launch(config_home=os.path.join(blocker, "config")))
    no_question_and_usable(s, p, "folder-uncreatable")
    expect(read_bytes(blocker) == b"not a folder\n", "the file in the way was changed")


def case_settings_fifo(s):
    """A FIFO where the settings file belongs: opening it would wait for a
    writer that never comes. It counts as a store that cannot be read."""
    path = os.path.join(s.config, SETTINGS)
    os.mkfifo(path)
    p = kx.Program(s, s.launch())
    no_question_and_usable(s, p, "settings-fifo")
    expect(stat.S_ISFIFO(os.lstat(path).st_mode), "the FIFO was replaced")


def case_settings_lock_folder(s):
    """A folder where the settings' lock file belongs, on the first run: the
    day cannot be stored, and the program must not wait for that."""
    lock = os.path.join(s.config, SETTINGS + ".lock")
    os.mkdir(lock)
    age(lock, 3600)
    p = kx.Program(s, s.launch())
    no_question_and_usable(s, p, "settings-lock-folder")
    expect(sorted(os.listdir(s.config)) == [SETTINGS + ".lock"], "written: %r" % os.listdir(s.config))
    expect(os.path.isdir(lock), "the folder was removed")


def case_settings_lock_fifo(s):
    """A FIFO at the settings' lock while the update question is due: the
    question comes; Yes cannot be stored, so the download page is not
    opened, and the main window follows without a wait."""
    path, content = plant_due_settings(s, 0o644)
    lock = path + ".lock"
    os.mkfifo(lock)
    p = kx.Program(s, s.launch())
    box = p.wait_box()
    s.box_shot(box, "update-question")
    s.key(box, "y")  # the question's Yes
    no_question_and_usable(s, p, "settings-lock-fifo")
    expect(s.recorded() == [], "a page was opened although the day was not stored: %r" % s.recorded())
    expect(read_bytes(path) == content, "the settings file was changed")
    expect(stat.S_ISFIFO(os.lstat(lock).st_mode), "the FIFO was replaced")


def case_settings_lock_unreadable(s):
    """An old lock file the user may not read, say from a crash under
    another set of rights: the first run's day cannot be stored, and the
    program must not wait for the lock to go."""
    s.give_to_user()
    lock = os.path.join(s.config, SETTINGS + ".lock")
    write_bytes(lock, ("12345\n%s\nhost\n" % kx.PROGRAM).encode())
    if s.user:
        os.chown(lock, s.user.pw_uid, s.user.pw_gid)
    os.chmod(lock, 0)
    age(lock, 3600)
    p = kx.Program(s, s.launch())
    no_question_and_usable(s, p, "settings-lock-unreadable")
    expect(sorted(os.listdir(s.config)) == [SETTINGS + ".lock"], "written: %r" % os.listdir(s.config))
    expect(mode(lock) == 0, "the lock file's mode changed to %o" % mode(lock))


# -- long refer-a-friend entries ----------------------------------------------

# The longest text each box takes, in UTF-16 units (a letter outside the
# Basic Multilingual Plane counts twice): 254 is the longest address that
# mail servers must accept.
BOX_LIMITS = {"name": 100, "email": 254, "friend_name": 100, "friend_email": 254}
# One command-line argument on Linux may be at most this long, and the
# address travels to the browser as one.
ARGUMENT_LIMIT = 128 * 1024


def four_byte_letters(prefix, count):
    """prefix followed by count copies of a CJK letter that takes four bytes
    in UTF-8, two UTF-16 units in a text box and twelve characters once
    percent-encoded: the costliest letter per box position but one."""
    return prefix + "\U00020BB7" * count


def cut(text, units):
    """text cut to at most units UTF-16 units, never inside a letter."""
    out, used = [], 0
    for c in text:
        n = 2 if ord(c) > 0xFFFF else 1
        if used + n > units:
            break
        out.append(c)
        used += n
    return "".join(out)


def dark_pixels(s, win, point):
    """How many dark pixels the inside of the text box at point shows (the
    boxes are black on white): the blinking caret makes at most a dozen,
    a line of text far more."""
    x, y = point
    path = os.path.join(s.root, "box.png")
    s.tool(["import", "-window", hex(win.id), "-crop", "200x12+%d+%d" % (x - 100, y - 6), "+repage", path],
           timeout=30)
    r = s.tool(["convert", path, "-colorspace", "Gray", "-threshold", "50%", "-negate",
                "-format", "%[fx:round(mean*w*h)]", "info:"])
    return int(r.stdout.strip())


def refer_pasted(s, pasted):
    """Starts the program, goes to its exit screen, pastes each entry of
    pasted into its box and refers; gives the program, its exit screen and
    the address sent, which must come without a message."""
    p = kx.Program(s, s.launch())
    main = p.wait_main()
    screen = p.exit_by_menu(main)
    s.focus(screen)
    for box in ("name", "email", "friend_name", "friend_email"):
        s.click(screen, *kx.EXIT_SCREEN_BOXES[box])
        paste(s, screen, kx.EXIT_SCREEN_BOXES[box], pasted[box])
    s.shot("pasted")
    s.click(screen, *kx.REFER_BUTTON)
    expect(p.message_box() is None, "a message came up: %r" % p.own())
    return p, screen, s.wait_recorded(1)[0]


def paste(s, win, box, text):
    """Puts text on the clipboard and pastes it with Ctrl+V into the empty
    box at point box, which has the focus. The program sets a box's text only
    once it has received the whole clipboard text, so the paste is over when
    the box, empty before, shows text."""
    source = os.path.join(s.root, "clipboard.txt")
    with open(source, "w", encoding="utf-8", newline="") as f:
        f.write(text)
    served = os.path.join(s.root, "clipboard.log")
    owner = subprocess.Popen(["xclip", "-quiet", "-display", s.display, "-selection", "clipboard", "-i", source],
                             stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=open(served, "w"),
                             start_new_session=True)
    owner.label = "xclip"
    s.procs.append(owner)

    def requests():
        with open(served) as f:
            return f.read().count("selection request number")

    # The tool reads xclip's output as text, with every line end made a LF.
    as_read = text.replace("\r\n", "\n").replace("\r", "\n")
    s.wait_for("the clipboard to hold the text", lambda: s.tool(
        ["xclip", "-display", s.display, "-selection", "clipboard", "-o"], ok_status=(0, 1)).stdout == as_read, 30)
    # The prompt goes when the box takes the focus.
    s.wait_for("the box to be empty", lambda: dark_pixels(s, win, box) <= 20, 30)
    before = requests()
    s.key(win, "ctrl+v")
    s.wait_for("the program to ask for the text", lambda: requests() > before, 60)
    s.wait_for("the pasted text to show in the box", lambda: dark_pixels(s, win, box) > 40, 60)
    owner.terminate()
    owner.wait(10)


def case_long_referral_entries(s):
    """Far more than any box takes pasted into each of the four the user
    can reach: every box keeps its first letters up to its limit, the
    request still reaches the browser with exactly those, and its address
    is far below what one command-line argument may hold."""
    if shutil.which("xclip") is None:
        log("xclip is missing (tools/dev.sh installs it): skipped")
        sys.exit(kx.SKIP)
    # Each paste alone is longer than a text box takes by default.
    pasted = {
        "name": four_byte_letters("Ann ", 20000),
        "email": four_byte_letters("ann@a.org", 20000),
        "friend_name": four_byte_letters("Bo ", 20000),
        "friend_email": four_byte_letters("bo@b.org", 20000),
    }
    p, _, address = refer_pasted(s, pasted)
    s.shot("sent")
    log("address of %d characters" % len(address))
    expect(len(address.encode()) < ARGUMENT_LIMIT // 4, "the address is %d bytes long" % len(address.encode()))
    _, pairs = kx.decode_query(address)
    got = dict(pairs[1:])
    # The message box is out of reach and sends its load-time text.
    expect(got.get("taf3") == "Your Message\r\n", "taf3 carried %r" % got.get("taf3"))
    for box, key in (("name", "taf1"), ("email", "taf2"), ("friend_name", "taf4"), ("friend_email", "taf5")):
        want = cut(pasted[box], BOX_LIMITS[box])
        expect(got.get(key) == want, "%s carried %d letters instead of the first %d: %r..."
               % (key, len(got.get(key, "")), len(want), got.get(key, "")[:20]))
    p.leave_by_exit_screen(p.exit_screen())


def case_pasted_control_characters(s):
    """Addresses and names copied with their line ends and tabs: a one-line
    box shows no line end or tab, so it must not hold one either. What it
    shows is what the checks see and what the request carries; a pasted
    space inside an address is refused with the message a typed one gets."""
    if shutil.which("xclip") is None:
        log("xclip is missing (tools/dev.sh installs it): skipped")
        sys.exit(kx.SKIP)
    pasted = {
        "name": "Ann\nSmith",
        "email": "ann@example.de\n",
        "friend_name": "Bob\tJones",
        "friend_email": "\n bob@example.org\r\n",
    }
    p, screen, address = refer_pasted(s, pasted)
    log("sent", address)
    got = dict(kx.decode_query(address)[1][1:])
    want = {"taf1": "Ann Smith", "taf2": "ann@example.de", "taf4": "Bob Jones", "taf5": "bob@example.org"}
    expect({k: got.get(k) for k in want} == want, "sent %r instead of %r" % (got, want))

    # A tab inside an address shows as a space, so it is refused as one.
    s.click(screen, *kx.EXIT_SCREEN_BOXES["email"])
    s.key(screen, "ctrl+a", "BackSpace")
    paste(s, screen, kx.EXIT_SCREEN_BOXES["email"], "ann\t@example.de")
    box = p.wait_box()
    s.box_shot(box, "space-refused")
    s.key(box, "Return")
    p.wait("the message to go", lambda: p.message_box() is None, 30)
    s.click(screen, *kx.REFER_BUTTON)
    address = s.wait_recorded(2)[1]
    got = dict(kx.decode_query(address)[1][1:])
    expect(got.get("taf2") == "ann@example.de", "sent taf2=%r" % got.get("taf2"))
    p.leave_by_exit_screen(p.exit_screen())


# -- a full or read-only disk under the settings --------------------------------

PAGE = 4096


def mount_small_tmpfs(s, folder, pages):
    """Mounts a tmpfs of the given size over folder (made empty first), or
    skips the case where that is not allowed."""
    if os.geteuid() != 0:
        log("mounting a file system needs root: skipped")
        sys.exit(kx.SKIP)
    os.makedirs(folder, exist_ok=True)
    r = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=%d,mode=0755" % (pages * PAGE), "kelvaro-test", folder],
                       capture_output=True, text=True)
    if r.returncode != 0:
        log("cannot mount a tmpfs here (%s): skipped" % r.stderr.strip())
        sys.exit(kx.SKIP)
    log("mounted a tmpfs of %d pages on %s" % (pages, folder))


def unmount(folder):
    subprocess.run(["umount", "-l", folder], capture_output=True)


def fill_leaving(folder, pages):
    """Fills the file system under folder until only the given number of
    pages is free."""
    filler = os.path.join(folder, "filler")
    fd = os.open(filler, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
    try:
        while os.write(fd, b"\0" * PAGE) == PAGE:
            pass
    except OSError:
        pass
    finally:
        os.close(fd)
    size = os.path.getsize(filler)
    os.truncate(filler, max(0, size - pages * PAGE))
    free = os.statvfs(folder).f_bavail
    expect(free == pages, "%d pages free instead of %d" % (free, pages))


def listing(folder):
    return sorted(n for n in os.listdir(folder) if n != "filler")


def answer_yes_then_check(s, p, path, content, expect_saved):
    """Answers Yes to the update question and leaves the program, then
    checks that the settings file holds either the old value untouched (and
    no page opened) or the whole new one (and the download page opened)."""
    box = p.wait_box()
    s.key(box, "y")
    p.wait_main()
    expect(p.message_box() is None, "a message box came up: %r" % p.own())
    s.shot("after-yes")
    after = read_bytes(path)
    log("the settings file holds %r" % after)
    today = [settings_text(datetime.date.today() - datetime.timedelta(days=n)).encode() for n in (0, 1)]
    expect(after == content or after in today, "the settings file was left holding %r" % after)
    left = listing(os.path.dirname(path))
    expect(left == [SETTINGS], "left in the folder: %r" % left)
    p.leave_by_exit_screen(p.exit_by_menu(p.main_window()))
    # The program has ended: any link it opened has been handed on by now.
    if after == content:
        expect(s.recorded() == [], "the download page opened although nothing was saved: %r" % s.recorded())
    else:
        expect(s.wait_recorded(1) == [kx.page("download-web-page")], "saved, but opened %r" % s.recorded())
    expect((after != content) == expect_saved,
           "the save %s" % ("failed with room to spare" if expect_saved else "succeeded on a full disk"))


def disk_full_case(free_pages, expect_saved):
    def case(s):
        """The settings folder on a file system with only a few pages free
        (none, one, a few) when the update question is answered Yes: the
        save either completes or leaves the old value untouched, and the
        download page opens only after a completed save."""
        mount_small_tmpfs(s, s.config, 32)
        try:
            path = os.path.join(s.config, SETTINGS)
            content = settings_text(datetime.date.today() - datetime.timedelta(days=60)).encode()
            write_bytes(path, content)
            fill_leaving(s.config, free_pages)
            p = kx.Program(s, s.launch())
            answer_yes_then_check(s, p, path, content, expect_saved)
        finally:
            unmount(s.config)
    return case


# With no page or one page free the save cannot complete; with eight it can.
for _free, _saved in ((0, False), (1, False), (8, True)):
    globals()["case_settings_disk_full_%d_free" % _free] = disk_full_case(_free, _saved)


def case_settings_turns_read_only(s):
    """The file system of the settings turns read-only while the update
    question is open: Yes cannot be saved, the file stays as it was and the
    download page does not open."""
    mount_small_tmpfs(s, s.config, 32)
    try:
        path = os.path.join(s.config, SETTINGS)
        content = settings_text(datetime.date.today() - datetime.timedelta(days=60)).encode()
        write_bytes(path, content)
        p = kx.Program(s, s.launch())
        p.wait_box()
        r = subprocess.run(["mount", "-o", "remount,ro", s.config], capture_output=True, text=True)
        expect(r.returncode == 0, "remounting read-only failed: %s" % r.stderr.strip())
        answer_yes_then_check(s, p, path, content, False)
    finally:
        unmount(s.config)


# -- windows destroyed by another program -------------------------------------

def destroyed_window_case(which):
    def case(s):
        """Another program destroys one of the program's windows (as
        "xdotool windowclose" does): that counts as closing it, so the exit
        screen comes up (or, for the exit screen itself, the program ends),
        and no invisible copy is left to refuse the next start."""
        p = kx.Program(s, s.launch())
        main = p.wait_main()
        target = {"main": lambda: main, "reading": p.draw_tile, "exit-screen": lambda: p.exit_by_menu(main)}[which]()
        s.shot("before")
        s.xdo("windowclose", target.id)
        s.wait_for("the exit screen or the end of the program",
                   lambda: not p.alive() or p.exit_screen() is not None, 30)
        s.shot("after")
        if which == "exit-screen":
            s.expect_clean_exit(p.proc)
        else:
            expect(not [w for w in p.own() if w.id != p.exit_screen().id],
                   "windows beside the exit screen: %r" % p.own())
            p.leave_by_exit_screen(p.exit_screen())
        again = kx.Program(s, s.launch("next-start"))
        again.wait("the main window or a message", lambda: again.main_window() or again.message_box(), 60)
        expect(again.message_box() is None, "the next start was refused: %r" % again.own())
        again.leave_by_exit_screen(again.exit_by_menu(again.wait_main()))
    return case


for _which in ("main", "reading", "exit-screen"):
    globals()["case_window_destroyed_" + _which.replace("-", "_")] = destroyed_window_case(_which)


# -- no browser ---------------------------------------------------------------

def use_links_then_work(s, p, tag):
    """Every kind of link the user can reach (a menu item, a menu-bar
    command, the refer-a-friend form) while no browser comes up, and then a
    whole visit."""
    main = p.wait_main()
    s.key(main, "alt+h", "v")            # Help > Visit Us Online
    s.key(main, "alt+d")                 # Donate
    s.shot(tag + "-after-links")
    expect(p.alive() and p.main_window() is not None, "the main window is gone after the links")
    reading = p.draw_tile()
    main = p.back_to_main(reading)
    screen = p.exit_by_menu(main)
    s.focus(screen)
    for box, text in (("name", "Ann"), ("email", "ann@example.org"), ("friend_name", "Bo"),
                      ("friend_email", "bo@example.org")):
        s.click(screen, *kx.EXIT_SCREEN_BOXES[box])
        s.type(text)
    s.click(screen, *kx.REFER_BUTTON)
    s.shot(tag + "-after-referral")
    expect(p.exit_screen() is not None, "the exit screen is gone after the referral")
    p.leave_by_exit_screen(p.exit_screen())


def case_no_xdg_open(s):
    """No xdg-open on PATH and no BROWSER: no link can open, the program
    must not mind."""
    empty = os.path.join(s.root, "empty-bin")
    os.makedirs(empty)
    p = kx.Program(s, s.launch(path=empty, browser=False))
    use_links_then_work(s, p, "no-xdg-open")


def case_xdg_open_fails(s):
    """The real xdg-open, but the browser it hands the address to fails and
    there is no other: the address was tried, the program goes on."""
    s.write_browser(1)
    p = kx.Program(s, s.launch())
    main = p.wait_main()
    s.key(main, "alt+h", "v")
    # xdg-open tries BROWSER a second time when it fails, so the one link
    # may be recorded twice.
    s.wait_recorded(1)
    s.shot("failed-link")
    expect(p.alive() and p.main_window() is not None, "the main window is gone after the failed link")
    p.prove_usable("xdg-open-fails")
    expect(set(s.recorded()) == {kx.page("home-page")}, "tried %r" % s.recorded())


# -- instance guard -----------------------------------------------------------

def case_killed_copy(s):
    """A copy killed outright leaves its lock file; the next start must not
    take it for a running copy."""
    first = kx.Program(s, s.launch("killed"))
    first.wait_main()
    lock = os.path.join(s.runtime, kx.PROGRAM + ".lock")
    expect(os.path.exists(lock), "no lock file while running: %r" % os.listdir(s.runtime))
    os.kill(first.proc.pid, signal.SIGKILL)
    first.proc.wait()
    s.wait_for("the killed copy's windows to go", lambda: s.windows() == [], 30)
    expect(os.path.exists(lock), "the killed copy left no lock file: the case tests nothing")
    p = kx.Program(s, s.launch("next"))
    no_question_and_usable(s, p, "after-kill")
    expect(not os.path.exists(lock), "the lock file stayed after a normal end")


def case_stale_lock_with_reused_pid(s):
    """A lock file from a copy that died before a restart, whose process id
    now belongs to another running program."""
    other = s.track(["sleep", "600"])
    lock = os.path.join(s.runtime, kx.PROGRAM + ".lock")
    # What the guard writes: process id, program name, host name.
    write_bytes(lock, ("%d\n%s\n%s\n" % (other.pid, kx.PROGRAM, os.uname().nodename)).encode())
    p = kx.Program(s, s.launch())
    no_question_and_usable(s, p, "reused-pid")


def dead_copys_record():
    """What a copy writes into its lock, naming a process that has ended."""
    ended = subprocess.run(["sh", "-c", "echo $$"], capture_output=True, text=True)
    return ("%s\n%s\n%s\n" % (ended.stdout.strip(), kx.PROGRAM, os.uname().nodename)).encode()


def own_lock_case(file_mode, content, seconds):
    def case(s):
        """A lock file of the user's own that no copy holds: one the user
        may not read or write, or garbage written a moment ago. The program
        takes it over at once: it starts without a message, and then holds
        a real lock that refuses a second copy."""
        s.give_to_user()
        lock = os.path.join(s.runtime, kx.PROGRAM + ".lock")
        write_bytes(lock, content() if callable(content) else content)
        if s.user:
            os.chown(lock, s.user.pw_uid, s.user.pw_gid)
        if seconds:
            age(lock, seconds)
        os.chmod(lock, file_mode)
        p = kx.Program(s, s.launch())
        p.wait("the main window or a message", lambda: p.main_window() or p.message_box(), 60)
        expect(p.message_box() is None, "the start was refused: %r" % p.own())
        p.wait_main()
        expect(mode(lock) == 0o600, "the running copy's lock has mode %o" % mode(lock))
        p.expect_second_copy_refused()
        p.prove_usable("own-lock")
    return case


case_lock_own_read_only = own_lock_case(0o444, dead_copys_record, 3600)
case_lock_own_unreadable = own_lock_case(0, dead_copys_record, 3600)
case_lock_own_fresh_garbage = own_lock_case(0o600, b"\x01\x02garbage\xff", 0)


class ThrowawayUser:
    """A local user of the test's own, made with useradd and removed again,
    who plants files where the program's user would put theirs."""

    def __enter__(self):
        self.name = "kx%d" % os.getpid()
        r = subprocess.run(["useradd", "--no-create-home", "--no-user-group", "--gid", "nogroup",
                            "--shell", "/usr/sbin/nologin", self.name], capture_output=True, text=True)
        if r.returncode != 0:
            log("cannot add a local user here (%s): skipped" % r.stderr.strip())
            sys.exit(kx.SKIP)
        self.pw = pwd.getpwnam(self.name)
        return self

    def __exit__(self, *exc):
        subprocess.run(["userdel", self.name], capture_output=True)
        return False

    def run(self, args):
        """Runs a command as this user; it must succeed."""
        r = subprocess.run(["setpriv", "--reuid=%d" % self.pw.pw_uid, "--regid=%d" % self.pw.pw_gid,
                            "--clear-groups"] + args, capture_output=True, text=True, timeout=30)
        expect(r.returncode == 0, "%s as %s failed: %s" % (" ".join(args), self.name, r.stderr.strip()))


def needs_two_users(s):
    if os.geteuid() != 0 or not s.user:
        log("needs root to act as two local users: skipped")
        sys.exit(kx.SKIP)


def shared_folder(s):
    """A folder like /tmp: anyone may make names in it, only owners remove them."""
    shared = os.path.join(s.root, "shared")
    os.makedirs(shared)
    os.chmod(shared, 0o1777)
    return shared


FIXED_PLANTS = {
    "folder": lambda other, fixed: other.run(["mkdir", "-m", "777", fixed]),
    "link": lambda other, fixed: other.run(["ln", "-s", "/tmp", fixed]),
    "file": lambda other, fixed: other.run(["sh", "-c", "printf 'not a folder' > " + fixed]),
}


def fixed_folder_planted_case(what):
    def case(s):
        """The session's runtime folder has a name that cannot be decoded, so
        the lock would go to the program's fixed folder in the temporary
        folder; another local user made that name first. The program must
        put its lock in the user's cache folder instead, refuse a second
        copy, and leave the other user's entry alone."""
        needs_two_users(s)
        with ThrowawayUser() as other:
            s.give_to_user()
            shared = shared_folder(s)
            fixed = os.path.join(shared, "%s-%d" % (kx.PROGRAM, s.user.pw_uid))
            FIXED_PLANTS[what](other, fixed)
            before = kind(fixed)
            env = {"XDG_RUNTIME_DIR": os.fsdecode(os.path.join(os.fsencode(s.root), b"run-\xff")), "TMPDIR": shared}
            first = kx.Program(s, s.launch("first", overrides=env))
            first.wait("the main window or a message", lambda: first.main_window() or first.message_box(), 60)
            expect(first.message_box() is None, "the first copy was refused: %r" % first.own())
            first.wait_main()
            folder = os.path.join(s.home, ".cache", kx.PROGRAM)
            lock = os.path.join(folder, "%s-%s.lock" % (kx.PROGRAM, os.uname().nodename))
            expect(os.path.isfile(lock), "no lock in the user's cache folder: %s" % s.output(first.proc))
            expect(mode(folder) == 0o700 and mode(lock) == 0o600,
                   "the lock's folder has mode %o, the lock %o" % (mode(folder), mode(lock)))
            second = kx.Program(s, s.launch("second", overrides=env))
            box = second.wait_box()
            s.box_shot(box, "second-copy-refused")
            expect(second.main_window() is None, "the second copy showed its main window")
            s.key(box, "Return")
            s.expect_clean_exit(second.proc)
            first.prove_usable("fixed-folder-" + what)
            expect(kind(fixed) == before, "the other user's %s changed" % what)
            expect(os.listdir(shared) == [os.path.basename(fixed)], "left in the shared folder: %r"
                   % os.listdir(shared))
    return case


for _what in FIXED_PLANTS:
    globals()["case_lock_fixed_folder_planted_" + _what] = fixed_folder_planted_case(_what)


def case_settings_private_first_run(s):
    """A first run under the usual umask, with no config folder yet: the
    settings file, its folders and the lock are the user's alone; the home
    folder that was there is left as it was."""
    os.umask(0o022)
    s.give_to_user()
    config = os.path.join(s.home, "made", "config")
    home_mode = mode(s.home)
    p = kx.Program(s, s.launch(config_home=config))
    p.wait_main()
    lock = os.path.join(s.runtime, kx.PROGRAM + ".lock")
    expect(mode(lock) == 0o600, "the lock has mode %o" % mode(lock))
    no_question_and_usable(s, p, "private-first-run")
    path = os.path.join(config, SETTINGS)
    modes = {"settings file": mode(path), "config folder": mode(config),
             "its parent": mode(os.path.dirname(config))}
    log("modes:", {k: "%o" % v for k, v in modes.items()})
    expect(modes == {"settings file": 0o600, "config folder": 0o700, "its parent": 0o700},
           "modes: %r" % {k: "%o" % v for k, v in modes.items()})
    expect(mode(s.home) == home_mode, "the home folder's mode changed to %o" % mode(s.home))


def case_settings_link_planted(s):
    """The config folder is a shared one (sticky, writable by all), and
    another local user put a link there named like the settings file,
    leading to a file of the user's. The program must neither write nor
    read through it: no question, the program usable, the user's file as
    it was, and a word on standard error."""
    needs_two_users(s)
    with ThrowawayUser() as other:
        s.give_to_user()
        shared = shared_folder(s)
        victim = os.path.join(s.home, "notes.txt")
        write_bytes(victim, b"the user's own notes\n")
        os.chown(victim, s.user.pw_uid, s.user.pw_gid)
        link = os.path.join(shared, SETTINGS)
        other.run(["ln", "-s", victim, link])
        p = kx.Program(s, s.launch(config_home=shared))
        no_question_and_usable(s, p, "link-planted")
        expect(read_bytes(victim) == b"the user's own notes\n", "the user's file was overwritten: %r"
               % read_bytes(victim))
        expect(os.path.islink(link) and os.lstat(link).st_uid == other.pw.pw_uid, "the link was changed")
        expect(os.listdir(shared) == [SETTINGS], "left in the shared folder: %r" % os.listdir(shared))
        output = s.output(p.proc)
        expect("neither read nor saved" in output, "no word on standard error:\n%s" % output)


def case_settings_save_cut_short(s):
    """A save killed midway left its scratch folder beside the settings
    (as large as the settings); the next start removes it, and the
    settings stay as they were."""
    path = os.path.join(s.config, SETTINGS)
    content = settings_text(datetime.date.today() - datetime.timedelta(days=3)).encode()
    write_bytes(path, content)
    scratch = os.path.join(s.config, SETTINGS + "-k1L73d")
    os.makedirs(scratch, mode=0o700)
    write_bytes(os.path.join(scratch, "written.conf"), content)
    s.give_to_user()
    p = kx.Program(s, s.launch())
    p.wait_main()
    p.wait("the scratch folder to go", lambda: not os.path.exists(scratch), 30)
    no_question_and_usable(s, p, "save-cut-short")
    expect(read_bytes(path) == content, "the settings changed: %r" % read_bytes(path))
    expect(os.listdir(s.config) == [SETTINGS], "left in the config folder: %r" % os.listdir(s.config))


# -- another local user's files in a shared temp folder ---------------------

OTHER_USER = "nobody"


def as_other(args):
    u = pwd.getpwnam(OTHER_USER)
    return ["setpriv", "--reuid=%d" % u.pw_uid, "--regid=%d" % u.pw_gid, "--clear-groups"] + args


def other(args):
    """Runs a command as the other local user; it must succeed."""
    r = subprocess.run(as_other(args), capture_output=True, text=True, timeout=30)
    expect(r.returncode == 0, "%s as %s failed: %s" % (" ".join(args), OTHER_USER, r.stderr.strip()))


def plant_live_copy(s, shared, lock):
    """The other user's process named like the program, named in a lock file
    of the right form and holding the lock at the system level."""
    own = os.path.join(shared, "other-bin")
    other(["mkdir", "-m", "755", own])
    fake = os.path.join(own, kx.PROGRAM)
    other(["cp", "/bin/sleep", fake])
    holder = s.track(as_other(["flock", lock, fake, "600"]))

    def child():
        try:
            with open("/proc/%d/task/%d/children" % (holder.pid, holder.pid)) as f:
                pids = [int(x) for x in f.read().split()]
        except FileNotFoundError:
            return None
        return next((pid for pid in pids if os.readlink("/proc/%d/exe" % pid) == fake), None)

    pid = s.wait_for("the other user's process", child, 30)
    other(["sh", "-c", "printf '%%d\\n%s\\n%%s\\n' %d %s > %s"
           % (kx.PROGRAM, pid, os.uname().nodename, lock)])


PLANTS = {
    "junk": lambda s, shared, lock: other(["sh", "-c", "printf 'not a lock' > " + lock]),
    "symlink": lambda s, shared, lock: other(["ln", "-s", os.path.join(shared, "nowhere"), lock]),
    "fifo": lambda s, shared, lock: other(["mkfifo", "-m", "666", lock]),
    "live-copy": plant_live_copy,
}


def planted_lock_case(what):
    def case(s):
        """With no runtime folder of the session, another local user got to
        the shared temp folder first: the runtime folder Qt would make there
        is theirs, and the lock name the program would fall back to holds
        their file. The program must start, hold its lock somewhere only
        the user can write, still refuse a second copy, and leave the
        other user's files alone."""
        if os.geteuid() != 0:
            log("needs root to act as a second user: skipped")
            sys.exit(kx.SKIP)
        me = pwd.getpwuid(os.geteuid()).pw_name
        # Like /tmp: anyone may create, only the owner may remove.
        shared = tempfile.mkdtemp(prefix="kelvaro-shared-", dir="/tmp")
        try:
            os.chmod(shared, 0o1777)
            other(["mkdir", "-m", "700", os.path.join(shared, "runtime-" + me)])
            lock = os.path.join(shared, "%s-%s.lock" % (kx.PROGRAM, me))
            PLANTS[what](s, shared, lock)
            before = {n: kind(os.path.join(shared, n)) for n in os.listdir(shared)}
            env = {"XDG_RUNTIME_DIR": None, "TMPDIR": shared, "USER": me}

            first = kx.Program(s, s.launch("first", overrides=env))
            first.wait("the main window or a message", lambda: first.main_window() or first.message_box(), 60)
            expect(first.message_box() is None, "the first copy was refused: %r" % first.own())
            first.wait_main()
            folder = os.path.join(s.home, ".cache", kx.PROGRAM)
            expect(os.path.isdir(folder) and mode(folder) == 0o700 and os.listdir(folder),
                   "no lock in the user's own folder %s" % folder)

            second = kx.Program(s, s.launch("second", overrides=env))
            box = second.wait_box()
            s.shot("second-copy-refused")
            expect(second.main_window() is None, "the second copy showed its main window")
            s.key(box, "Return")
            s.expect_clean_exit(second.proc)

            first.prove_usable("planted-" + what)
            after = {n: kind(os.path.join(shared, n)) for n in os.listdir(shared)}
            expect(after == before, "the shared folder changed: %r -> %r" % (before, after))
        finally:
            shutil.rmtree(shared, ignore_errors=True)
    return case


for _what in PLANTS:
    globals()["case_lock_planted_" + _what.replace("-", "_")] = planted_lock_case(_what)


# -- a home folder whose name is not valid UTF-8 -------------------------------

def home_not_utf8_case(runtime_inside):
    def case(s):
        home_not_utf8(s, runtime_inside)
    return case


def home_not_utf8(s, runtime_inside):
    """A home folder named in Latin-1 (".../Andr\\xe9"), which Qt reads as
    ".../Andr\\ufffd": the program must not write a stray tree under that
    other name, and a second copy started the same way must find the first
    one and be refused; also when the session's runtime folder lies in that
    home too."""
    home = os.path.join(os.fsencode(s.root), b"Andr\xe9")
    os.makedirs(home)
    # The config and cache folders follow HOME, as on most systems.
    overrides = {"HOME": os.fsdecode(home), "XDG_CONFIG_HOME": None, "XDG_CACHE_HOME": None}
    if runtime_inside:
        runtime = os.path.join(home, b"run")
        os.makedirs(runtime, mode=0o700)
        # The temporary folder of the test's own, where the program's fixed
        # folder for the lock then goes.
        tmp = os.path.join(s.root, "tmp")
        os.makedirs(tmp)
        overrides.update({"XDG_RUNTIME_DIR": os.fsdecode(runtime), "TMPDIR": tmp})
    first = kx.Program(s, s.launch("first-copy", overrides=overrides))
    first.wait_main()
    s.shot("first-copy")
    second = kx.Program(s, s.launch("second-copy", overrides=overrides))
    box = second.wait_box()
    s.box_shot(box, "second-copy-message")
    expect(len(second.own()) == 1, "the second copy shows more than its message: %r" % second.own())
    s.key(box, "Return")
    status = s.wait_exit(second.proc)
    expect(status == 0, "the refused copy ended with status %d" % status)
    s.expect_no_sanitizer_report(second.proc)
    first.prove_usable("first-copy")

    stray = [folder for folder, dirs, files in os.walk(os.fsencode(s.root))
             for name in dirs + files if "\ufffd".encode() in os.path.join(folder, name)]
    expect(not stray, "a stray tree was made: %r" % stray)
    log("left in the home folder:", os.listdir(home))


case_home_not_utf8 = home_not_utf8_case(False)
case_home_not_utf8_runtime_inside = home_not_utf8_case(True)


# -- a screen the program cannot draw on ----------------------------------------

def case_eight_bit_screen(s):
    """An X screen of 8 bits per pixel, where Qt cannot draw a window: the
    program must end at once with a clear word on standard error and a
    status that says it failed, never with a crash or black windows."""
    p = kx.Program(s, s.launch())
    status = s.wait_exit(p.proc, 60)
    output = s.output(p.proc)
    log("output:", output.strip())
    expect(status > 0, "the program ended with status %d (a negative status is the signal that ended it)" % status)
    expect("cannot draw on this screen" in output and "8 bits per pixel" in output,
           "no word of the screen on standard error:\n%s" % output)
    expect(not s.windows(), "windows were left: %r" % s.windows())
    s.expect_no_sanitizer_report(p.proc)


# Cases whose session differs from the usual one.
SESSIONS = {"eight-bit-screen": {"depth": 8}}

CASES = {name[len("case_"):].replace("_", "-"): fn for name, fn in globals().items() if name.startswith("case_")}


def main():
    if len(sys.argv) != 4 or sys.argv[3] not in CASES:
        sys.exit(__doc__ + "\ncases: " + " ".join(sorted(CASES)))
    exe, shots, case = sys.argv[1:]
    unprivileged = case in ("settings-unreadable", "settings-unwritable", "first-run-unwritable",
                            "settings-lock-unreadable", "settings-private-first-run", "settings-link-planted",
                            "settings-save-cut-short") or case.startswith(("lock-own-", "lock-fixed-folder-"))

    def test():
        with kx.Session(exe, shots, case, unprivileged=unprivileged, **SESSIONS.get(case, {})) as s:
            log("case", case, "as", s.user.pw_name if s.user else "the current user")
            CASES[case](s)

    kx.run(test)


if __name__ == "__main__":
    main()
