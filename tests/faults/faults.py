#!/usr/bin/env python3
"""Faults the real program must live through with nothing lost.

usage: faults.py <ZelFreeKelvaro> <screenshot folder> <case>

Each case puts one fault in place, starts the real program under a private
Xvfb (see tests/e2e/kelvaro_x.py) and checks that the main window comes up, a
reading still works and the program ends with status 0 through its exit
screen, and that the settings file is left as the fault left it wherever the
program could not have written it.

The unit tests of the settings store, the reminder and the instance guard
(tests/app) cover the same faults one class at a time; these cases check the
whole program on a real display.
"""

import datetime
import os
import random
import signal
import stat
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import kelvaro_x as kx  # noqa: E402
from kelvaro_x import expect, log  # noqa: E402

SETTINGS = "ZelFreeKelvaro.conf"
# The section and the scrambled key of the one stored value (every code + 85).
KEY_LINE_START = "[Settings]\n%99%CA%C7%B6%C9%BE%C4%C3="


def scrambled(text):
    return "".join(chr(ord(c) + 85) for c in text)


def settings_text(day):
    return KEY_LINE_START + scrambled(day.isoformat()) + "\n"


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def write_bytes(path, data):
    with open(path, "wb") as f:
        f.write(data)


def mode(path):
    return stat.S_IMODE(os.lstat(path).st_mode)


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
    s.shot("update-question")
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
    expect("[Settings]\n" in text and any("\n" + KEY_LINE_START.split("\n")[1] + scrambled(d.isoformat()) + "\n"
                                            in text for d in days),
           "no day stored in the rewritten file")
    again = kx.Program(s, s.launch("next-start"))
    no_question_and_usable(s, again, "garbage-next-start")


def case_settings_damaged_value(s):
    """The stored value is there but is no date the program wrote: it is
    left alone (a later version may read it) and nothing is asked."""
    path = os.path.join(s.config, SETTINGS)
    content = (KEY_LINE_START + scrambled("12/12/26") + "\n").encode()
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
    lock = os.path.join(s.runtime, "ZelFreeKelvaro.lock")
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
    lock = os.path.join(s.runtime, "ZelFreeKelvaro.lock")
    # What the guard writes: process id, program name, host name.
    write_bytes(lock, ("%d\nZelFreeKelvaro\n%s\n" % (other.pid, os.uname().nodename)).encode())
    p = kx.Program(s, s.launch())
    no_question_and_usable(s, p, "reused-pid")


CASES = {name[len("case_"):].replace("_", "-"): fn for name, fn in globals().items() if name.startswith("case_")}


def main():
    if len(sys.argv) != 4 or sys.argv[3] not in CASES:
        sys.exit(__doc__ + "\ncases: " + " ".join(sorted(CASES)))
    exe, shots, case = sys.argv[1:]
    unprivileged = case in ("settings-unreadable", "settings-unwritable", "first-run-unwritable")

    def test():
        with kx.Session(exe, shots, case, unprivileged=unprivileged) as s:
            log("case", case, "as", s.user.pw_name if s.user else "the current user")
            CASES[case](s)

    kx.run(test)


if __name__ == "__main__":
    main()
