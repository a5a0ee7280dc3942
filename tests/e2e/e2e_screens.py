#!/usr/bin/env python3
"""Where the windows open on a screen smaller than they are, under a window
manager (openbox) with real input.

usage: e2e_screens.py <program> <screenshot folder>

A 640x480 screen, narrower than the reading window and the exit screen:
each opens with its frame's top-left corner (the title bar and the menu
bar) on the screen, never off its left or top edge. (Which monitor a window
opens on, and other screen sizes and scales, are covered by the placement's
unit test: Xvfb keeps no RandR monitors, and the window managers here would
not move a window across Xinerama screens on request.)
"""

import os
import sys

import kelvaro_x as kx
from kelvaro_x import expect, log


def expect_frame_in_reach(s, win, what):
    left, right, top, bottom = s.frame_extents(win)
    frame = (win.x - left, win.y - top)
    log("%s: frame's corner at %r, window %dx%d" % (what, frame, win.w, win.h))
    expect(frame[0] >= 0 and frame[1] >= 0, "%s opens off the screen: its frame's corner is at %r" % (what, frame))
    if win.w + left + right <= s.screen[0]:
        expect(win.x + win.w + right <= s.screen[0], "%s opens off the right edge" % what)


def small_screen(exe, shots):
    with kx.Session(exe, os.path.join(shots, "640x480"), "small", window_manager=True, screen=(640, 480)) as s:
        p = kx.Program(s, s.launch())
        main = p.wait_main()
        expect_frame_in_reach(s, main, "the main window")
        reading = p.draw_tile()
        s.shot("reading")
        expect_frame_in_reach(s, reading, "the reading window")
        main = p.back_to_main(reading)
        s.click_close_box(main)
        screen = p.wait("the exit screen", p.exit_screen, 30)
        s.shot("exit-screen")
        expect_frame_in_reach(s, screen, "the exit screen")
        p.leave_by_exit_screen(screen)


def test(exe, shots):
    small_screen(exe, shots)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    kx.run(lambda: test(sys.argv[1], sys.argv[2]))
