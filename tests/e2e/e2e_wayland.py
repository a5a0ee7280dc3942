#!/usr/bin/python3
"""A visit on Wayland: a headless compositor (weston's, or GNOME's mutter
or KDE's KWin as their Wayland sessions run them), Qt's Wayland plugin,
driven through the accessibility bus (there is no injected input there).

usage: e2e_wayland.py <program> <screenshot folder> [weston|mutter|kwin [xwayland|native]]

Under GNOME's and KDE's compositors the visit runs twice: first as on a
user's desktop, the compositor also running XWayland and the program
choosing its platform itself, where it must run as an X client whose exit
screen the desktop keeps above and whose message box comes up on top of
it; then natively on Wayland, as QT_QPA_PLATFORM=wayland asks.

The main window appears; the tile's accessible action starts a reading;
Back returns; File > Exit shows the exit screen; its Exit ends the program
with status 0; and the program writes nothing (no warning) all the while.
Wayland leaves placing windows and keeping one on top to the compositor,
so the program's centring and its exit screen's stay-on-top ask for
nothing there and must not complain.
"""

import os
import subprocess
import sys

import kelvaro_atspi as ka
import kelvaro_x as kx
from kelvaro_x import expect, log


def titled(w):
    return w.role == "frame" and w.name == kx.TITLE


def x_windows(s, p):
    """The program's mapped X windows, by id: none when it runs on Wayland."""
    ids = s.tool(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(p.proc.pid), "--name", "."],
                 ok_status=(0, 1)).stdout.split()
    return [int(i) for i in ids]


def kept_above_with_its_message_on_top(s, p):
    try:
        screen = s.wait_for("the exit screen as an X window",
                            lambda: (lambda w: w[0] if len(w) == 1 else None)(x_windows(s, p)), 10)
    except kx.Failure:
        raise kx.Failure("the program is not an X client here: its X windows %r" % x_windows(s, p))
    state = s.tool(["xprop", "-id", hex(screen), "_NET_WM_STATE"]).stdout
    expect("_NET_WM_STATE_ABOVE" in state, "the exit screen is not kept above: %s" % state.strip())
    return screen


def message_box_on_top(s, p, screen):
    # The desktop lists the box a moment after the accessibility bus shows it.
    try:
        s.wait_for("the message box above the exit screen",
                   lambda: (lambda st: st[-1] != screen and screen in st)(s.stacking()), 10)
    except kx.Failure:
        raise kx.Failure("the message box is not above the exit screen: stacking %r, exit screen %r"
                         % (s.stacking(), screen))


def test(exe, shots, compositor="weston", mode=None):
    if mode is not None:
        return visit(exe, shots, compositor, mode == "xwayland")
    if compositor == "weston":
        return visit(exe, shots, compositor, False)
    # Each visit in a process of its own: the accessibility client connects
    # to one session's bus for the life of the process.
    for mode in ("xwayland", "native"):
        status = subprocess.call([sys.executable, __file__, exe, os.path.join(shots, mode), compositor, mode])
        expect(status == 0, "the visit %s ended with status %d" % (mode, status))


def visit(exe, shots, compositor, xwayland):
    log("under %s, %s" % (compositor, "as on a desktop with XWayland" if xwayland else "natively on Wayland"))
    with kx.Session(exe, shots, "wayland-" + compositor, wayland=compositor, xwayland=xwayland,
                    accessibility=True) as s:
        ka.connect(s)
        p = kx.Program(s, s.launch())
        reader = ka.Reader(s, p)
        main = reader.wait_window("the main window", lambda w: titled(w) and bool(w.find(None, "Welcome to the Kelvaro !")))
        s.shot("main")
        tiles = [n for n in main.walk() if n.name.startswith("Mahjong tiles")]
        expect(len(tiles) == 1 and "Press" in tiles[0].actions, "no tile button to press: %r" % tiles)
        tiles[0].do("Press")
        reading = reader.wait_window("the reading window", lambda w: titled(w) and bool(w.find("push button", "Back")))
        expect(main not in reader.windows(), "the main window still shows beside the reading window")
        log("drawn:", [n.name for n in reading.find("image")])
        s.shot("reading")

        reading.one("push button", "Back").do("Press")
        main = reader.wait_window("the main window after Back",
                                  lambda w: titled(w) and bool(w.find(None, "Welcome to the Kelvaro !")))
        exits = main.find("menu item", "Exit", showing_only=False)
        expect(len(exits) == 1, "no single File > Exit: %r" % exits)
        exits[0].do("Press")
        screen = reader.wait_window("the exit screen", lambda w: w.name == kx.TITLE
                                    and bool(w.find("push button", "Refer A Friend Now")))
        expect(len(reader.windows()) == 1, "beside the exit screen: %r" % reader.windows())
        s.shot("exit-screen")
        x_screen = kept_above_with_its_message_on_top(s, p) if xwayland else None
        # A message of the exit screen comes up over it here too.
        screen.one("push button", "Refer A Friend Now").do("Press")
        box = reader.wait_window("the message box", lambda w: w.name == kx.BOX_CAPTION)
        s.shot("message-box")
        if xwayland:
            message_box_on_top(s, p, x_screen)
        box.one("push button", "OK").do("Press")
        reader.wait_gone("the message box", box)

        screen.one("push button", "Exit").do("Press")
        s.expect_clean_exit(p.proc)
        output = s.output(p.proc)
        expect(output == "", "the program wrote:\n%s" % output)
        expect(os.listdir(s.runtime) == [], "left in the runtime folder: %r" % os.listdir(s.runtime))


if __name__ == "__main__":
    if len(sys.argv) not in (3, 4, 5):
        sys.exit(__doc__)
    kx.run(lambda: test(*sys.argv[1:]))
