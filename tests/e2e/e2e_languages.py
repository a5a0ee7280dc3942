#!/usr/bin/python3
"""The real program in the user's language: Qt's own texts translated, the
program's windows as designed.

usage: e2e_languages.py <program> <screenshot folder>

For each language the program starts under LANG=<locale> (the locales made
for the test with localedef into a folder of its own, found through LOCPATH,
so nothing of the system changes) with the update question due: its Yes and
No read in the language, or in English where Qt has no catalogue. Under
Arabic, whose catalogue turns Qt right to left, every control of the main
window and of the exit screen sits where it sits under the C locale. The
program says nothing on its output about the language, whichever it is.
Driven through the accessibility bus (Debian's python3 and pyatspi).
"""

import os
import shutil
import subprocess
import sys

import e2e_window_manager
import kelvaro_atspi as ka
import kelvaro_x as kx
from kelvaro_x import expect, log

# Locale, and the update question's Yes and No as Qt's catalogue says them
# (the access key's ampersand left out, as the accessibility bus leaves it).
LANGUAGES = [
    ("de_DE.UTF-8", "Ja", "Nein"),
    ("fr_FR.UTF-8", "Oui", "Non"),
    ("ja_JP.UTF-8", "はい(Y)", "いいえ(N)"),
    ("ar_EG.UTF-8", "نعم", "لا"),
    # No catalogue of Qt's: English, without a word about it.
    ("sw_KE.UTF-8", "Yes", "No"),
]


def make_locales(folder):
    """Compiles the locales into the folder, for LOCPATH: the system's own
    list of locales stays as it is."""
    if not shutil.which("localedef") or not os.path.isdir("/usr/share/i18n/locales"):
        raise kx.Failure("localedef or the locale sources are missing (tools/dev.sh installs the package locales)")
    os.makedirs(folder, exist_ok=True)
    for locale, _, _ in LANGUAGES:
        name, charmap = locale.split(".")
        r = subprocess.run(["localedef", "-i", name, "-f", charmap, os.path.join(folder, locale)],
                           capture_output=True, text=True)
        # localedef warns about the sources' own oddities and still writes
        # the locale (status 1); what counts is that the locale is there.
        if not os.path.isfile(os.path.join(folder, locale, "LC_CTYPE")):
            raise kx.Failure("localedef made no %s: %s %s" % (locale, r.stdout, r.stderr))


def placed(window):
    """Every showing object of the window with its role and its place
    relative to the window, in the tree's order. (Not its text: the offer
    shown and the exit screen's appeal are chosen at random.)"""
    wx, wy, _, _ = window.extents()
    return [(n.role, (x - wx, y - wy, w, h)) for n in window.walk() for x, y, w, h in [n.extents()]]


def visit(s, reader, p, locale, yes, no):
    """The update question in the language; No; then the main window and
    the exit screen as the user finds them. Returns their controls' places."""
    p.wait_box()
    question = reader.wait_window("the update question", lambda w: w.name == kx.BOX_CAPTION)
    s.shot("update-question-%s" % locale)
    buttons = sorted(n.name.replace("&", "") for n in question.find("push button"))
    expect(buttons == sorted([yes, no]), "under %s the update question's buttons read %r, not %r"
           % (locale, buttons, [yes, no]))
    question.one("push button", no).do("Press")
    p.wait("the update question to go", lambda: p.message_box() is None, 30)
    p.wait_main()
    main = reader.wait_window("the main window", lambda w: w.name == kx.TITLE
                              and bool([n for n in w.walk() if n.name.startswith("Mahjong tiles")]))
    s.shot("main-%s" % locale)
    main_places = placed(main)
    exits = main.find("menu item", "Exit", showing_only=False)
    expect(len(exits) == 1, "no single File > Exit: %r" % exits)
    exits[0].do("Press")
    screen = reader.wait_window("the exit screen", lambda w: w.name == kx.TITLE
                                and bool(w.find("push button", "Refer A Friend Now")))
    p.wait("the exit screen", p.exit_screen)
    s.shot("exit-screen-%s" % locale)
    screen_places = placed(screen)
    screen.one("push button", "Exit").do("Press")
    s.expect_clean_exit(p.proc)
    return main_places, screen_places


def run(s, locales, locale, yes, no):
    """One start of the program under the locale, to its end."""
    e2e_window_manager.plant_due_question(s)
    language = {"LC_ALL": None, "LANG": locale, "LOCPATH": locales} if locale != "C" else {}
    p = kx.Program(s, s.launch("program-" + locale, overrides=language))
    reader = ka.Reader(s, p)
    try:
        places = visit(s, reader, p, locale, yes, no)
    except kx.Failure:
        # Ended, so the next language's copy is not refused as a second one.
        if p.alive():
            p.proc.kill()
            p.proc.wait()
        raise
    said = s.output(p.proc).strip()
    expect(said == "", "under %s the program said: %s" % (locale, said))
    return places


def test(exe, shots):
    locales = os.path.join(shots, "locales")
    make_locales(locales)
    check = kx.Checks()
    # One session, the program started in it once for each language: the
    # accessibility client connects once, to the session's bus.
    with kx.Session(exe, shots, "languages", accessibility=True) as s:
        ka.connect(s)
        designed = run(s, locales, "C", "Yes", "No")
        for locale, yes, no in LANGUAGES:
            try:
                places = run(s, locales, locale, yes, no)
            except kx.Failure as e:
                check(False, str(e))
                continue
            if locale.startswith("ar_"):
                for what, seen, wanted in zip(("main window", "exit screen"), places, designed):
                    moved = [(a, b) for a, b in zip(seen, wanted) if a != b]
                    check(len(seen) == len(wanted) and not moved,
                          "under %s the %s's controls moved: %r" % (locale, what, moved or (seen, wanted)))
            log("%s: Yes and No read %r and %r" % (locale, yes, no))
    check.done()


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    kx.run(lambda: test(sys.argv[1], sys.argv[2]))
