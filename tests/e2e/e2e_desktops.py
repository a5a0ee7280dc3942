#!/usr/bin/python3
"""A visit under the desktops people run, on X: GNOME's window manager
(mutter) and KDE's (KWin), each on a private Xvfb and session bus, with real
input and the accessibility bus to see where the keyboard focus is.

usage: e2e_desktops.py <program> <screenshot folder> mutter|kwin

A reading, Back, the exit screen and its message box, checked as the user
sees them: each window centred, framed without maximise, the one in front
active; after Back no window but the main one mapped, not even for a moment
(a window shown and hidden in the same turn stays mapped under mutter); the
exit screen kept above, titled as designed, its Exit holding the keyboard;
and the program writes no warning.
"""

import re
import sys
import time

import kelvaro_atspi as ka
import kelvaro_x as kx
from kelvaro_x import expect, log


def mapped_windows(s, pid):
    """Every viewable X window of the program that has a name, managed or
    not: a window the window manager lost track of still takes clicks."""
    ids = s.tool(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid), "--name", "."],
                 ok_status=(0, 1)).stdout.split()
    result = []
    for wid in ids:
        name = s.tool(["xprop", "-id", wid, "WM_NAME"], ok_status=(0, 1)).stdout
        m = re.search(r'= "(.*)"', name)
        if m:
            result.append((int(wid), m.group(1)))
    return result


def visible_name(s, win):
    """The title the window manager shows: its own visible name when it set
    one (KDE's "Title <2>"), else the window's name."""
    text = s.tool(["xprop", "-id", hex(win.id), "_NET_WM_VISIBLE_NAME"], ok_status=(0, 1)).stdout
    m = re.search(r'= "(.*)"', text)
    return m.group(1) if m else win.name


def allowed_actions(s, win):
    text = s.tool(["xprop", "-id", hex(win.id), "_NET_WM_ALLOWED_ACTIONS"], ok_status=(0, 1)).stdout
    return set(re.findall(r"_NET_WM_ACTION_(\w+)", text))


def expect_centred_and_fixed(s, win, what):
    cx, cy = win.x + win.w / 2, win.y + win.h / 2
    expect(abs(cx - s.screen[0] / 2) <= 1 and abs(cy - s.screen[1] / 2) <= 1,
           "%s is not centred: its centre is at %.1f, %.1f" % (what, cx, cy))
    left, right, top, bottom = s.frame_extents(win)
    expect(top > 0, "%s has no frame: %r" % (what, (left, right, top, bottom)))
    actions = allowed_actions(s, win)
    expect(not actions & {"MAXIMIZE_HORZ", "MAXIMIZE_VERT", "RESIZE"},
           "%s may be maximised or resized: %s" % (what, sorted(actions)))
    log("%s: centred, frame %r, allowed %s" % (what, (left, right, top, bottom), sorted(actions)))


def focused_control(reader, what):
    """The control holding the keyboard in the one showing window whose
    name is the program's title, once there is one."""
    def probe():
        for w in reader.windows():
            f = w.focused() if w.name == kx.TITLE else None
            if f is not None:
                return f
        return None
    return reader.wait("the focus in " + what, probe, 10)


def back_leaves_only_the_main_window(s, p, reader):
    main = p.wait_main()
    reading = p.draw_tile()
    s.expect_on_top_and_active(reading, "the reading window")
    expect_centred_and_fixed(s, reading, "the reading window")
    s.shot("reading")
    main = p.back_to_main(reading)
    s.expect_on_top_and_active(main, "the main window after Back")
    # The keyboard is back on the tile, so the program has finished Back.
    expect(focused_control(reader, "the main window").name.startswith("Mahjong tiles"),
           "after Back the focus is not on the tile")
    s.shot("after-back")
    log("back: the main window active, the focus on the tile")
    mapped = mapped_windows(s, p.proc.pid)
    expect(mapped == [(main.id, kx.TITLE)],
           "after Back more than the main window is mapped: %r" % mapped)
    return main


def exit_screen_as_designed(s, p, reader, main):
    s.click_close_box(main)
    screen = p.wait("the exit screen", p.exit_screen, 30)
    s.wait_for("only the exit screen mapped",
               lambda: mapped_windows(s, p.proc.pid) == [(screen.id, kx.TITLE)], 10)
    s.expect_on_top_and_active(screen, "the exit screen")
    _, flags = s.state_of(screen)
    expect("_NET_WM_STATE_ABOVE" in flags, "the exit screen is not kept above: %s" % sorted(flags))
    expect_centred_and_fixed(s, screen, "the exit screen")
    title = visible_name(s, screen)
    expect(title == kx.TITLE, "the exit screen is titled %r" % title)
    s.shot("exit-screen")
    log("exit screen: on top, active, titled as designed")
    focus = focused_control(reader, "the exit screen")
    expect((focus.role, focus.name) == ("push button", "Exit"),
           "the exit screen opened with the focus on %r" % focus)
    return screen


def message_box_above(s, p, screen):
    s.click(screen, *kx.REFER_BUTTON)
    box = p.wait_box()
    s.expect_on_top_and_active(box, "the referral message")
    s.box_shot(box, "message-box")
    s.xdo("key", "Return")
    p.wait("the message box to go", lambda: p.message_box() is None, 30)
    s.expect_on_top_and_active(screen, "the exit screen after its message")


def test(exe, shots, wm):
    started = time.monotonic()
    with kx.Session(exe, shots, wm, window_manager=wm, accessibility=True) as s:
        ka.connect(s)
        p = kx.Program(s, s.launch())
        reader = ka.Reader(s, p)
        main = p.wait_main()
        s.expect_on_top_and_active(main, "the main window")
        expect_centred_and_fixed(s, main, "the main window")
        s.shot("main")
        main = back_leaves_only_the_main_window(s, p, reader)
        screen = exit_screen_as_designed(s, p, reader, main)
        message_box_above(s, p, screen)
        p.leave_by_exit_screen(screen)
        output = s.output(p.proc)
        expect(output == "", "the program wrote:\n%s" % output)
    log("%s: %.1f s" % (wm, time.monotonic() - started))


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    kx.run(lambda: test(*sys.argv[1:]))
