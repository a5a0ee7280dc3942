#!/usr/bin/env python3
"""End to end: the Windows program under Wine on a private X display.

usage: e2e_wine.py <program.exe> <screenshot folder> -- <wine-run.sh> <its options>

One visit of a user, driven from outside with real input as on Linux: start,
a second copy refused, a reading and Back, File > Exit to the exit screen,
a referral the form rejects (its message above the exit screen), a good one
whose address reaches the stand-in browser through the Windows shell and
decodes to what was typed, and the exit screen's Exit ending the program
with status 0. The day is then in the registry, and the lock file is gone.
"""

import datetime
import os
import sys

import kelvaro_wine as kw
import settings_codec
from kelvaro_wine import expect, kx, log

NAME = "Zoe Trost & Co+1 = 100%"
EMAIL = "zoe@example.org"
FRIEND = "Bjorn O'Neil"
FRIEND_EMAIL = "bjorn+tag@example.net"


def stacked_above(s, upper, lower):
    """True when X stacks window upper above window lower (xwininfo lists
    the root's children top first)."""
    ids = [int(line.split()[0], 16) for line in s.tool(["xwininfo", "-root", "-children"]).stdout.splitlines()
           if line.strip().startswith("0x")]
    return upper.id in ids and lower.id in ids and ids.index(upper.id) < ids.index(lower.id)


def rejected_referral(s, p, screen):
    """Refer with the boxes still showing their prompts: the form says what
    is wrong in a message box that comes up above the exit screen, which
    stays on top of everything else."""
    s.focus(screen)
    s.click(screen, *kx.REFER_BUTTON)
    box = p.wait_box()
    s.shot("referral-rejected")
    expect(box.name == kx.BOX_CAPTION, "the form's message has caption %r" % box.name)
    expect(stacked_above(s, box, screen), "the form's message is below the exit screen")
    expect("_NET_WM_STATE_ABOVE" in s.wm_state(box), "the form's message does not ask to stay on top")
    s.key(box, "Return")
    p.wait("the message box to go", lambda: p.message_box() is None, 30)
    expect(s.recorded() == [], "a rejected referral opened %r" % s.recorded())


def good_referral(s, p, screen):
    boxes = kx.EXIT_SCREEN_BOXES
    s.focus(screen)
    for box, text in (("name", NAME), ("email", EMAIL), ("friend_name", FRIEND), ("friend_email", FRIEND_EMAIL)):
        s.click(screen, *boxes[box])
        s.type(text)
    s.shot("form-filled")
    s.click(screen, *kx.REFER_BUTTON)
    address = s.wait_recorded(1)[0]
    log("referral address:", address)
    base, pairs = kx.decode_query(address)
    expect(base == kx.SITE + "ssd.php", "referral went to %r" % base)
    fields = [("taf1", NAME), ("taf2", EMAIL), ("taf3", "Your Message\r\n"), ("taf4", FRIEND),
              ("taf5", FRIEND_EMAIL), ("taf6", kx.SITE)]
    expect(pairs == [("page", "zelor-refer-a-friend")] + fields, "the site would read %r" % pairs)


def test(exe, shots, wine_run, wine_args):
    first_day = datetime.date.today().isoformat()
    with kw.WineSession(exe, shots, "wine-e2e", wine_run, wine_args) as s:
        p = kx.Program(s, s.launch("first"))
        main = p.wait_main(timeout=120)
        log("menu bar height", p.menu_bar)
        s.shot("main")
        expect(os.path.isfile(s.lock), "no lock file in the local application data folder while running")

        p.expect_second_copy_refused()

        reading = p.draw_tile()
        s.shot("reading")
        main = p.back_to_main(reading)
        s.shot("back")

        screen = kw.exit_by_menu(s, p, main)
        s.shot("exit-screen")
        expect("_NET_WM_STATE_ABOVE" in s.wm_state(screen), "the exit screen does not ask to stay on top")

        rejected_referral(s, p, screen)
        good_referral(s, p, screen)
        s.shot("referred")

        p.leave_by_exit_screen(screen)
        s.shot("ended")
        expect(not os.path.exists(s.lock), "the lock file stayed after the end")

        values = s.program_values()
        log("registry:", values)
        expect(values is not None and list(values) == [(settings_codec.SECTION, settings_codec.STORED_KEY)],
               "the program's registry key holds %r" % values)
        days = {first_day, datetime.date.today().isoformat()}
        stored = settings_codec.decode(values[(settings_codec.SECTION, settings_codec.STORED_KEY)])
        expect(stored in days, "stored date %r, expected one of %s" % (stored, days))


if __name__ == "__main__":
    if "--" not in sys.argv or len(sys.argv) < 5:
        sys.exit(__doc__)
    args, wine_run, wine_args = kw.wine_args_from(sys.argv[1:])
    kx.run(lambda: test(args[0], args[1], wine_run, wine_args))
