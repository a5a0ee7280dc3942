#!/usr/bin/python3
"""A visit on Wayland: a headless compositor (weston's, or GNOME's mutter
or KDE's KWin as their Wayland sessions run them), Qt's Wayland plugin,
driven through the accessibility bus (there is no injected input there).

usage: e2e_wayland.py <ZelFreeKelvaro> <screenshot folder> [weston|mutter|kwin]

The program runs natively on Wayland here, as QT_QPA_PLATFORM=wayland asks;
on a desktop that also offers XWayland it would otherwise run as an X client.

The main window appears; the tile's accessible action starts a reading;
Back returns; File > Exit shows the exit screen; its Exit ends the program
with status 0; and the program writes nothing (no warning) all the while.
Wayland leaves placing windows and keeping one on top to the compositor,
so the program's centring and its exit screen's stay-on-top ask for
nothing there and must not complain.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kelvaro_atspi as ka  # noqa: E402
import kelvaro_x as kx  # noqa: E402
from kelvaro_x import expect, log  # noqa: E402


def titled(w):
    return w.role == "frame" and w.name == kx.TITLE


def test(exe, shots, compositor="weston"):
    with kx.Session(exe, shots, "wayland-" + compositor, wayland=compositor, accessibility=True) as s:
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
        # A message of the exit screen comes up over it here too.
        screen.one("push button", "Refer A Friend Now").do("Press")
        box = reader.wait_window("the message box", lambda w: w.name == kx.BOX_CAPTION)
        s.shot("message-box")
        box.one("push button", "OK").do("Press")
        reader.wait_gone("the message box", box)

        screen.one("push button", "Exit").do("Press")
        s.expect_clean_exit(p.proc)
        output = s.output(p.proc)
        expect(output == "", "the program wrote:\n%s" % output)
        expect(os.listdir(s.runtime) == [], "left in the runtime folder: %r" % os.listdir(s.runtime))


if __name__ == "__main__":
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    kx.run(lambda: test(*sys.argv[1:]))
