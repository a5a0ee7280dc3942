#!/usr/bin/python3
"""The program as a screen reader meets it: every window's accessible tree
walked through AT-SPI, and its actions performed.

usage: screen_reader.py <program> <screenshot folder>

Runs the real program on a private Xvfb with a private session bus and the
accessibility bus, its accessibility bridge on. Checks roles, names, states,
actions and relations of what each window shows, and that performing a
control's action does what a click on it does. Keys go in through xdotool
where a screen-reader user would press them.
"""

import sys

import kelvaro_atspi as ka
import kelvaro_x as kx
from kelvaro_x import expect

FULL_BRAND = "Home Business Opportunity."
CO_BRAND = "Co-brand this software"
FORUM = "The most popular online discussion board"
EXIT_SCREEN_STOPS = ["Exit", "Visit our forum now: " + kx.SITE_HOST, kx.NAME, "Your Name",
                     "Refer A Friend Now", "Your Email Address", "Friend's Email Address", "Friend's Name"]


def is_main(w):
    return w.name == kx.TITLE and any(n.name.startswith("Take a Deep Breath") for n in w.find("label"))


def is_reading(w):
    return w.name == kx.TITLE and bool(w.find("push button", "Back"))


def is_exit_screen(w):
    return w.name == kx.TITLE and bool(w.find(None, "Refer A Friend Now"))


def links(window):
    return [n for n in window.walk() if n.role == "link"]


def offers(window, showing_only=True):
    return [n for n in window.walk(showing_only) if n.role in ("link", "label")
            and (n.name.startswith(FULL_BRAND) or n.name.startswith(CO_BRAND))]


def opened_after(s, before):
    """The address opened after the first `before` ones, or None."""
    try:
        return s.wait_recorded(before + 1, timeout=10)[before]
    except kx.Failure:
        return None


def press_and_record(s, check, node, page_key, what, action="Press"):
    before = len(s.recorded())
    node.do(action)
    got = opened_after(s, before)
    check(got == kx.page(page_key), "%s opened %r, not the %s page" % (what, got, page_key))


def reading_order(nodes):
    """The nodes as the eye reads them: rows from the top (tops within a few
    pixels of each other make one row), each row from the left."""
    placed = sorted(((n.extents(), n) for n in nodes), key=lambda p: p[0][1])
    rows = []
    for (x, y, w, h), n in placed:
        if rows and y - rows[-1][0] < 10:
            rows[-1][1].append((x, n))
        else:
            rows.append((y, [(x, n)]))
    return [n for _, row in rows for _, n in sorted(row, key=lambda p: p[0])]


def check_links(s, check, window, expected, what):
    """Each expected link is a showing link with a press action that opens
    its page, as its click does."""
    for start, page_key in expected:
        found = [n for n in window.walk() if n.name.startswith(start)]
        if not check(len(found) == 1, "%s: expected one showing %r, found %r" % (what, start, found)):
            continue
        link = found[0]
        check(link.role == "link", "%s: %r has role %s, not link" % (what, start, link.role))
        if check("Press" in link.actions, "%s: %r cannot be pressed (actions %r)" % (what, start, link.actions)):
            press_and_record(s, check, link, page_key, "%s: %r" % (what, start))


def main_window(s, p, reader, check, main_x):
    main = reader.wait_window("the main window", is_main)
    ka.print_table("the main window", main)
    check(main.role == "frame", "the main window has role %s" % main.role)

    tiles = [n for n in main.walk() if n.name.startswith("Mahjong tiles")]
    expect(len(tiles) == 1, "no single tile button: %r" % tiles)
    tile = tiles[0]
    check(tile.role == "push button", "the tile button has role %s" % tile.role)
    check("Press" in tile.actions, "the tile button has no press action: %r" % tile.actions)
    check(tile.has("focusable"), "the tile button cannot take the focus")
    s.focus(main_x)
    reader.wait("the main window to be active", lambda: main.has("active"), 10)
    check(main.focused() == tile, "with the main window active the focus is on %r" % main.focused())
    check(not main.find(None, "Please Wait"), "\"Please Wait\" is exposed before any reading")

    check_links(s, check, main, [(FORUM, "home-page")], "main window")
    # One offer: the one in front, which is also the one a click reaches.
    shown = offers(main)
    if check(len(shown) == 1, "the main window exposes %d offers: %r" % (len(shown), shown)):
        offer = shown[0]
        key = "co-brand" if offer.name.startswith(CO_BRAND) else "fully-branded"
        check_links(s, check, main, [(offer.name[:20], key)], "main window")
        x, y, w, h = offer.extents()
        before = len(s.recorded())
        s.xdo("mousemove", x + w // 2, y + h // 2)
        s.xdo("click", 1)
        clicked = s.wait_recorded(before + 1)[before]
        check(clicked == kx.page(key), "the exposed offer is %r but a click opens %r" % (key, clicked))
    return main, tile


def pause_and_reading(s, p, reader, check, main, tile):
    if "Press" in tile.actions:
        tile.do("Press")
    else:
        p.client_click(p.main_window(), kx.TILE_BUTTON)  # a reading all the same, to go on checking
    def pausing():
        if main.find(None, "Please Wait"):
            return "message"
        if any(is_reading(w) for w in reader.windows()):
            return "reading"
        return None
    check(reader.wait("the pause", pausing, 10) == "message", "\"Please Wait\" was never exposed during the pause")
    check(not tile.showing, "the tile button is still showing during the pause")
    reading = reader.wait_window("the reading window", is_reading)
    s.shot("reading")
    ka.print_table("the reading window", reading)

    images = reading.find("image")
    labels = reading.find("label")
    english = [n for n in labels if any(h.name == "English Name" for h in n.related("labelled_by"))]
    check(len(english) == 1, "no single value labelled by \"English Name\": %r" % english)
    english_name = english[0].name.strip() if english else None
    check(len(images) == 1 and images[0].name == english_name,
          "the tile picture is %r, not one image named %r" % (images, english_name))
    meaning = [n for n in labels if any(h.name == "About Your Mahjong" for h in n.related("labelled_by"))]
    check(len(meaning) == 1, "no single value labelled by \"About Your Mahjong\": %r" % meaning)
    if english_name and meaning:
        # Read with the focus, which Back holds as the window opens.
        summary = reading.one("push button", "Back").description
        check(english_name in summary and meaning[0].name.strip() in summary,
              "Back's description does not tell the tile and its meaning: %r" % summary)
        check(english_name not in reading.description, "the tile is told twice, by the window too: %r"
              % reading.description)

    headings = {"Name", "English Name", "Chinese Character", "About Your Mahjong", "Season", "Color", "Element",
                "Constellation", "Player", "Representation", "Flower"}
    values = [n for n in labels if n.name not in headings
              and not any(n.name.startswith(t) for t in (FORUM, FULL_BRAND, CO_BRAND))]
    for v in values:
        by = [h.name for h in v.related("labelled_by")]
        check(len(by) == 1 and by[0] in headings, "the value %r is labelled by %r" % (v.name[:30], by))

    # The order read out is the order seen: row by row, left to right.
    order = images + [n for n in labels if n.name in headings] + values
    order = [n for n in reading.walk() if n in order]
    seen = reading_order(order)
    check([n.name for n in order] == [n.name for n in seen],
          "read out as %r, seen as %r" % ([n.name[:15] for n in order], [n.name[:15] for n in seen]))

    shown = offers(reading)
    check(len(shown) == 1 and shown[0].name.startswith(FULL_BRAND),
          "the reading window exposes the offers %r, not the full-brand one alone" % shown)
    check_links(s, check, reading, [(FORUM, "home-page"), (FULL_BRAND, "fully-branded")], "reading window")

    back = reading.one("push button", "Back")
    s.focus(p.reading_window())  # what a window manager does with a new window
    reader.wait("the reading window to be active", lambda: reading.has("active"), 10)
    check(reading.focused() == back, "the reading window opens with the focus on %r" % reading.focused())
    back.do("Press")
    reader.wait_gone("the reading window", reading)
    main = reader.wait_window("the main window after Back", is_main)
    try:
        reader.wait("the main window to be active after Back", lambda: main.has("active"), 10)
    except kx.Failure:
        check(False, "the main window is not active after Back")
        s.focus(p.main_window())
    check(main.focused() is not None and main.focused().name.startswith("Mahjong tiles"),
          "after Back the focus is on %r" % main.focused())
    return main


def about_box(s, p, reader, check, main_x):
    s.key(main_x, "alt+h", "a")
    about = reader.wait_window("the about box", lambda w: w.role == "dialog" and w.name == kx.TITLE)
    ka.print_table("the about box", about)
    icons = about.find("image")
    check([n.name for n in icons] == [kx.NAME], "the about box's pictures: %r" % icons)
    check_links(s, check, about, [("Visit us at", "home-page"), ("Click here for more details", "fully-branded")],
                "about box")
    about.one("push button", "OK").do("Press")
    reader.wait_gone("the about box", about)


def exit_screen(s, p, reader, check, main):
    exits = [n for n in main.find("menu item", "Exit", showing_only=False)]
    expect(len(exits) == 1, "no single File > Exit: %r" % exits)
    exits[0].do("Press")
    screen = reader.wait_window("the exit screen", is_exit_screen)
    s.shot("exit-screen")
    ka.print_table("the exit screen", screen)
    check(screen.role in ("frame", "dialog"), "the exit screen has role %s, not a window's" % screen.role)
    check([n.name for n in screen.find("image")] == [kx.NAME], "the exit screen's pictures: %r"
          % screen.find("image"))
    check(not screen.find(None, "Your Message"), "the hidden message box is exposed")
    check_links(s, check, screen, [("Click Here To Visit " + kx.MAKER, "orrinsoftwares")], "exit screen")

    # The forum check box works as a link whichever way it is worked.
    forum = screen.one("check box")
    actions = [a for a in forum.actions if a != "SetFocus"]
    if check(len(actions) == 1, "the forum check box has actions %r" % actions):
        press_and_record(s, check, forum, "home-page", "the forum check box", actions[0])
        check(not forum.has("checked"), "the forum check box stays ticked after its action")

    # Tab goes round the visible stops, again and again.
    screen_x = p.exit_screen()
    s.focus(screen_x)
    start = screen.focused()
    check(start is not None and start.name == "Exit", "the exit screen opens with the focus on %r" % start)
    stops = []
    for _ in range(2 * len(EXIT_SCREEN_STOPS)):
        s.xdo("key", "Tab")
        focused = reader.wait("the focus after Tab", screen.focused, 5)
        stops.append(focused.name)
    expected = (EXIT_SCREEN_STOPS[1:] + EXIT_SCREEN_STOPS[:1]) * 2
    check(stops == expected, "Tab went through %r" % stops)

    # A message of the exit screen is a window of its own, read out with its text.
    screen.one("push button", "Refer A Friend Now").do("Press")
    box = reader.wait_window("the message box", lambda w: w.name == kx.BOX_CAPTION)
    ka.print_table("a message box", box)
    check(box.role in ("alert", "dialog"), "the message box has role %s" % box.role)
    check(any("Please Enter Proper Email Address" in n.name for n in box.walk()),
          "the message box does not read its text: %r" % box.table())
    box.one("push button", "OK").do("Press")
    reader.wait_gone("the message box", box)
    return screen


def test(exe, shots):
    check = kx.Checks()
    with kx.Session(exe, shots, "a11y", accessibility=True) as s:
        ka.connect(s)
        p = kx.Program(s, s.launch())
        main_x = p.wait_main()
        reader = ka.Reader(s, p)
        main, tile = main_window(s, p, reader, check, main_x)
        main = pause_and_reading(s, p, reader, check, main, tile)
        about_box(s, p, reader, check, p.main_window())
        screen = exit_screen(s, p, reader, check, main)
        screen.one("push button", "Exit").do("Press")
        s.expect_clean_exit(p.proc)
    check.done()


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    kx.run(lambda: test(sys.argv[1], sys.argv[2]))
