#!/usr/bin/env python3
"""End to end on a real X display: one visit of a user, from start to exit.

usage: e2e_desktop.py <program> <screenshot folder>

Starts the real program under a private Xvfb and drives it only from outside
with real input events; links go through the real xdg-open to the test's
stand-in browser, and the test reads the addresses back the way the site's
query decoder would.
"""

import datetime
import os
import sys
import urllib.parse

import kelvaro_x as kx
import settings_codec
from kelvaro_x import expect, log

# Texts with characters that break naive address building: '&', '=', '+',
# '%', an apostrophe, and letters outside ASCII (typed by xdotool through a
# spare key, which only keeps lower-case ones exact).
NAME = "Zoë Tröst & Co+1 = 100%"
EMAIL_TYPED_BEFORE_SPACE = "zoe@ex"
EMAIL_TYPED_AFTER_SPACE = "ample.org"
FRIEND = "Bjørn O'Neil"
FRIEND_EMAIL = "bjorn+tag@example.net"


def encoded(value):
    # What the site must receive: UTF-8, everything but the unreserved
    # characters of RFC 3986 escaped (so '+' cannot turn into a space).
    return urllib.parse.quote(value, safe="-._~")


def stored_date(config_home):
    """The date the program stored, undoing the settings scrambling."""
    path = os.path.join(config_home, kx.SETTINGS_FILE)
    with open(path, encoding="utf-8") as f:
        # Not splitlines(): stored characters such as U+0085 count as line ends there.
        lines = f.read().split("\n")
    expect(lines and lines[0] == "[Settings]", "settings file without its section: %r" % lines)
    values = [line.split("=", 1)[1] for line in lines[1:] if line]
    expect(len(values) == 1, "expected one stored value, found %r" % lines)
    return settings_codec.decode(values[0])


def page_links(s, main):
    s.key(main, "alt+h", "v")            # Help > Visit Us Online
    expect(s.wait_recorded(1) == [kx.page("home-page")], "Visit Us Online opened %r" % s.recorded())
    s.shot("visit-us-online")
    s.key(main, "alt+d")                 # Donate, a command on the menu bar
    expect(s.wait_recorded(2)[1:] == [kx.page("donate")], "Donate opened %r" % s.recorded())


def refer_a_friend(s, p, screen):
    boxes = kx.EXIT_SCREEN_BOXES
    # The exit screen comes up without taking the keyboard; a user clicks into it.
    s.focus(screen)
    s.click(screen, *boxes["name"])
    s.type(NAME)
    s.click(screen, *boxes["email"])
    s.type(EMAIL_TYPED_BEFORE_SPACE)
    s.xdo("key", "space")
    box = p.wait_box()
    s.box_shot(box, "space-in-email")
    expect(box.name == kx.BOX_CAPTION, "the space complaint has caption %r" % box.name)
    s.key(box, "Return")
    p.wait("the message box to go", lambda: p.message_box() is None, 30)
    s.focus(screen)
    s.type(EMAIL_TYPED_AFTER_SPACE)
    s.click(screen, *boxes["friend_name"])
    s.type(FRIEND)
    s.click(screen, *boxes["friend_email"])
    s.type(FRIEND_EMAIL)
    s.shot("form-filled")
    before = len(s.recorded())
    s.click(screen, *kx.REFER_BUTTON)
    address = s.wait_recorded(before + 1)[before]
    log("referral address:", address)

    email = EMAIL_TYPED_BEFORE_SPACE + EMAIL_TYPED_AFTER_SPACE
    fields = [("taf1", NAME), ("taf2", email), ("taf3", "Your Message\r\n"), ("taf4", FRIEND),
              ("taf5", FRIEND_EMAIL), ("taf6", kx.SITE)]
    base, pairs = kx.decode_query(address)
    expect(base == kx.SITE + "ssd.php", "referral went to %r" % base)
    expect(pairs == [("page", "zelor-refer-a-friend")] + fields,
           "the site would read %r" % pairs)
    expect(address == kx.page("zelor-refer-a-friend")
           + "".join("&%s=%s" % (k, encoded(v)) for k, v in fields),
           "address not encoded as expected: %r" % address)


def test(exe, shots):
    first_day = datetime.date.today().isoformat()
    with kx.Session(exe, shots, "e2e") as s:
        p = kx.Program(s, s.launch("first"))
        main = p.wait_main()
        log("menu bar height", p.menu_bar)
        s.shot("main")

        p.expect_second_copy_refused()
        page_links(s, main)

        reading = p.draw_tile()
        s.shot("reading")
        main = p.back_to_main(reading)
        s.shot("back-by-click")

        reading = p.draw_tile()
        s.shot("second-reading")
        main = p.back_to_main(reading, by_keyboard=True)
        s.shot("back-by-return")

        screen = p.exit_by_menu(main)
        s.shot("exit-screen")
        expect("_NET_WM_STATE_ABOVE" in s.wm_state(screen), "the exit screen does not ask to stay on top")

        refer_a_friend(s, p, screen)
        s.shot("referred")

        p.leave_by_exit_screen(screen)
        s.shot("ended")
        expect(len(s.recorded()) == 3, "addresses opened: %r" % s.recorded())

        # The first run stores its day and nothing else; the lock goes with the program.
        days = {first_day, datetime.date.today().isoformat()}  # the run may pass midnight
        expect(stored_date(s.config) in days, "stored date %r, expected one of %s" % (stored_date(s.config), days))
        expect(os.listdir(s.runtime) == [], "left in the runtime folder: %r" % os.listdir(s.runtime))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    kx.run(lambda: test(sys.argv[1], sys.argv[2]))
