#!/usr/bin/env python3
"""Faults the Windows program must live through, under Wine on a private X
display.

usage: faults_wine.py <program.exe> <screenshot folder> <case> <keyrights.exe>
                      -- <wine-run.sh> <its options>

Cases:
  killed-copy-taskkill    a copy ended by taskkill /F (TerminateProcess, as
                          Task Manager ends a program) leaves its lock file;
                          the next start must not take it for a running copy
  killed-copy-sigkill     the same with the copy's Wine process killed by
                          SIGKILL from Linux
  settings-key-read-only  a stored date that asks the update question, in a
                          registry key the user may only read: the question
                          comes, No is answered, the program goes on, and the
                          value in the registry stays as it was
"""

import datetime
import os
import signal
import sys

import kelvaro_wine as kw
import settings_codec
from kelvaro_wine import expect, kx, log


def no_question_and_usable(s, p, tag):
    p.wait_main(timeout=120)
    expect(p.message_box() is None, "a message box came up: %r" % p.own())
    kw.prove_usable(s, p, tag)


def killed_copy(s, kill):
    first = kx.Program(s, s.launch("killed"))
    first.wait_main(timeout=120)
    expect(os.path.isfile(s.lock), "no lock file while running")
    kill(first)
    status = first.proc.wait(60)
    log("killed copy ended with status", status)
    s.wait_for("the killed copy's windows to go", lambda: s.windows() == [], 30)
    expect(os.path.isfile(s.lock), "the killed copy left no lock file: the case tests nothing")
    p = kx.Program(s, s.launch("next"))
    no_question_and_usable(s, p, "after-kill")
    expect(not os.path.exists(s.lock), "the lock file stayed after a normal end")


def case_killed_copy_taskkill(s, tools):
    def kill(copy):
        r = s.wine("taskkill", "/F", "/IM", kw.PROGRAM + ".exe")
        log("taskkill:", r.stdout.decode(errors="replace").strip())
    killed_copy(s, kill)


def case_killed_copy_sigkill(s, tools):
    def kill(copy):
        os.kill(copy.proc.pid, signal.SIGKILL)
    killed_copy(s, kill)


def case_settings_key_read_only(s, tools):
    due = (datetime.date.today() - datetime.timedelta(days=60)).isoformat()
    s.set_value(due)
    keys = ["Software\\%s\\%s\\%s" % (kw.MAKER, kw.PROGRAM, settings_codec.SECTION),
            "Software\\%s\\%s" % (kw.MAKER, kw.PROGRAM)]
    s.wine(tools["keyrights"], "read-only", *keys)
    try:
        p = kx.Program(s, s.launch())
        box = p.wait_box(timeout=120)
        s.shot("update-question")
        s.key(box, "n")  # the question's No
        p.wait("the question to go", lambda: p.message_box() is None, 30)
        kw.prove_usable(s, p, "read-only-key")
        expect(s.recorded() == [], "a page was opened: %r" % s.recorded())
        values = s.program_values()
        expect(values == {(settings_codec.SECTION, settings_codec.STORED_KEY): settings_codec.encode(due)},
               "the read-only key now holds %r" % values)
    finally:
        s.wine(tools["keyrights"], "full-access", *keys)


CASES = {name[len("case_"):].replace("_", "-"): fn for name, fn in globals().items() if name.startswith("case_")}


def main():
    if "--" not in sys.argv:
        sys.exit(__doc__)
    args, wine_run, wine_args = kw.wine_args_from(sys.argv[1:])
    if len(args) != 4 or args[2] not in CASES:
        sys.exit(__doc__)
    exe, shots, case, keyrights = args
    tools = {"keyrights": keyrights}

    def test():
        with kw.WineSession(exe, shots, "wine-" + case, wine_run, wine_args) as s:
            log("case", case)
            CASES[case](s, tools)

    kx.run(test)


if __name__ == "__main__":
    main()
