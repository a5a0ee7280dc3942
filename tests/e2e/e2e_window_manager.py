#!/usr/bin/env python3
"""End to end under a real window manager (openbox): frames, close boxes,
Alt+F4, focus, stacking order and minimising, driven with real input.

usage: e2e_window_manager.py <program> <screenshot folder>

Without a window manager nothing keeps a window on top, gives the focus or
minimises; here every message box must come up above the window it belongs
to and take the keyboard, the main window must come back from minimised
after a reading, and the keyboard must travel round the exit screen without
ever reaching the hidden message box.
"""

import datetime
import os
import sys

import kelvaro_x as kx
import settings_codec
from kelvaro_x import expect, log

NAME = "Ann Lee"
EMAIL = "ann@example.org"
FRIEND = "Bo Chan"
FRIEND_EMAIL = "bo@example.net"


def plant_due_question(s):
    """A stored date two months old: the update question is due at start."""
    day = (datetime.date.today() - datetime.timedelta(days=60)).isoformat()
    with open(os.path.join(s.config, kx.SETTINGS_FILE), "w", encoding="utf-8") as f:
        f.write(settings_codec.file_text(day))


def update_question_comes_first(s, p):
    box = p.wait_box()
    s.box_shot(box, "update-question")
    expect(p.main_window() is None, "the main window came before the question: %r" % p.own())
    s.expect_on_top_and_active(box, "the update question")
    s.xdo("key", "n")  # No: no page opens
    return p.wait_main()


def main_window_is_managed(s, main):
    state, flags = s.state_of(main)
    expect(state == "Normal" and "_NET_WM_STATE_HIDDEN" not in flags, "main window state %s %s" % (state, flags))
    left, right, top, bottom = s.frame_extents(main)
    expect(top > 0, "the main window has no frame: %r" % ((left, right, top, bottom),))
    # The window itself (menu bar and client area) is centred; the frame that
    # the window manager adds only once the window is mapped is not counted.
    cx, cy = main.x + main.w / 2, main.y + main.h / 2
    expect(abs(cx - kx.SCREEN[0] / 2) <= 1 and abs(cy - kx.SCREEN[1] / 2) <= 1,
           "the main window is not centred: its centre is at %.1f, %.1f" % (cx, cy))
    s.expect_on_top_and_active(main, "the main window")


def back_restores_a_minimised_main_window(s, p, main):
    """Minimised during the pause, the main window comes back after Back in
    its normal state, raised and active."""
    p.client_click(main, kx.TILE_BUTTON)
    s.minimise(main)
    # The window manager unmaps it a moment later, later still on a busy machine.
    p.wait("the main window to be unmapped after minimising", lambda: p.main_window() is None, 30)
    reading = p.wait("the reading window", p.reading_window)
    s.shot("reading-main-minimised")
    s.expect_on_top_and_active(reading, "the reading window")
    p.client_click(reading, kx.BACK_BUTTON)
    p.wait("the reading window to go", lambda: p.reading_window() is None, 30)
    s.shot("back-after-minimise")
    try:
        main = p.wait("the main window after Back", p.main_window, 10)
    except kx.Failure:
        state, flags = s.state_of(main)
        raise kx.Failure("after Back the main window stays away: %s %s" % (state, sorted(flags)))
    state, flags = s.state_of(main)
    expect(state == "Normal" and "_NET_WM_STATE_HIDDEN" not in flags,
           "the main window came back %s %s" % (state, sorted(flags)))
    s.expect_on_top_and_active(main, "the main window after Back")
    return main


def close_box_leads_to_the_exit_screen(s, p, main):
    s.click_close_box(main)
    screen = p.wait("the exit screen", p.exit_screen, 30)
    expect(p.main_window() is None, "the main window stayed after its close box")
    expect(s.stacking()[-1] == screen.id, "the exit screen is not on top: %s" % s.stacking())
    _, flags = s.state_of(screen)
    expect("_NET_WM_STATE_ABOVE" in flags, "the exit screen is not kept above: %s" % flags)
    s.shot("exit-screen")
    return screen


def message_above(s, p, screen, what):
    """A message box of the exit screen: above it, holding the keyboard;
    Return closes it and the exit screen is back in front."""
    box = p.wait_box()
    s.expect_on_top_and_active(box, what)
    shot = s.box_shot(box, what.replace(" ", "-"))
    s.xdo("key", "Return")
    p.wait("the message box to go", lambda: p.message_box() is None, 30)
    expect(s.stacking()[-1] == screen.id, "after the message the exit screen is not on top")
    return shot


def messages_of_the_exit_screen(s, p, screen):
    # Every box still shows its prompt: the addresses are not proper.
    s.click(screen, *kx.REFER_BUTTON)
    shot = message_above(s, p, screen, "referral message")
    log("message box above the exit screen:", shot)
    s.click(screen, *kx.EXIT_SCREEN_BOXES["email"])
    s.type("ann@ex")
    s.xdo("key", "space")
    message_above(s, p, screen, "space message")
    s.type("ample.org")


def tab_goes_round_the_exit_screen(s, p, screen):
    """Tab travels round the tab order without ever typing into the hidden
    message box: the referral still carries its untouched text."""
    boxes = kx.EXIT_SCREEN_BOXES
    for box, text in (("name", NAME), ("friend_name", FRIEND), ("friend_email", FRIEND_EMAIL)):
        s.click(screen, *boxes[box])
        s.type(text)
    s.click(screen, *boxes["name"])
    # Twice round the visible stops and more.
    for _ in range(20):
        s.xdo("key", "Tab")
    s.shot("after-tabs")
    before = len(s.recorded())
    s.click(screen, *kx.REFER_BUTTON)
    address = s.wait_recorded(before + 1)[before]
    _, pairs = kx.decode_query(address)
    fields = dict(pairs)
    expect(fields.get("taf3") == "Your Message\r\n", "the hidden message box sent %r" % fields.get("taf3"))
    expect([fields.get(k) for k in ("taf1", "taf2", "taf4", "taf5")] == [NAME, EMAIL, FRIEND, FRIEND_EMAIL],
           "the referral carried %r" % pairs)


def second_copy_above_the_exit_screen(s, first, screen):
    """A second copy's refusal is not hidden below the first copy's exit
    screen, which stays on top."""
    second = kx.Program(s, s.launch("second-copy"))
    box = second.wait_box()
    s.expect_on_top_and_active(box, "the second copy's message")
    s.box_shot(box, "second-copy-message")
    s.xdo("key", "Return")
    expect(s.wait_exit(second.proc) == 0, "the refused copy did not end with status 0")
    expect(first.alive() and first.exit_screen() is not None, "the first copy's exit screen went away")


def test(exe, shots):
    with kx.Session(exe, shots, "wm", window_manager=True) as s:
        plant_due_question(s)
        p = kx.Program(s, s.launch("first"))
        main = update_question_comes_first(s, p)
        p.menu_bar = main.h - kx.MAIN_CLIENT[1]
        main_window_is_managed(s, main)
        s.shot("main")

        main = back_restores_a_minimised_main_window(s, p, main)
        screen = close_box_leads_to_the_exit_screen(s, p, main)
        messages_of_the_exit_screen(s, p, screen)
        tab_goes_round_the_exit_screen(s, p, screen)
        second_copy_above_the_exit_screen(s, p, screen)

        # Alt+F4 asks the window manager to close the exit screen: the end.
        s.focus(screen)
        s.xdo("key", "alt+F4")
        s.expect_clean_exit(p.proc)
        expect(s.windows() == [], "windows left after the end: %r" % s.windows())
        # No to the update question opened nothing; the referral went once.
        recorded = s.recorded()
        expect(len(recorded) == 1 and recorded[0].startswith(kx.page("zelor-refer-a-friend") + "&"),
               "addresses opened: %r" % recorded)
        expect(os.listdir(s.runtime) == [], "left in the runtime folder: %r" % os.listdir(s.runtime))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    kx.run(lambda: test(sys.argv[1], sys.argv[2]))
