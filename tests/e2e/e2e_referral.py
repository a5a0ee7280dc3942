#!/usr/bin/python3
"""Every way text gets into the refer-a-friend form's four one-line boxes, on
the real program: the table of paths times boxes.

usage: e2e_referral.py <program> <screenshot folder>

Xvfb under openbox, with the accessibility bus. Each row puts one text into
one box while the box shows its prompt (the other three hold valid entries),
by one path: the context menu's Paste (right-clicked while the prompt shows,
or clicked into first), the middle button's paste of the X selection, Ctrl+V
pressed right after the click, keys typed, and assistive technology's set
and insert (AT-SPI through pyatspi). Then Refer. What the box shows must be
what it was given, without the prompt and without any character that is
never drawn; what Refer sends is what the box shows; and the checks see that
value, whichever path brought it: a space of any kind inside an address gets
the space message, a name blank to the eye is missing. More rows on an
untouched box: assistive technology's insert overflowing the box's limit,
its delete, cut and copy, and 10 KB pasted by the middle button, Ctrl+V and
assistive technology: no character of the prompt is ever in the box's text
or handed over, and the box keeps its limit (100 / 254) of what came.
"""

import os
import shutil
import subprocess
import sys
import unicodedata

import kelvaro_atspi as ka
import kelvaro_x as kx
from kelvaro_x import log

BOXES = ("name", "email", "friend_name", "friend_email")
PROMPTS = {"name": "Your Name", "email": "Your Email Address", "friend_name": "Friend's Name",
           "friend_email": "Friend's Email Address"}
FIELDS = {"name": "taf1", "email": "taf2", "friend_name": "taf4", "friend_email": "taf5"}
FILLERS = {"name": "Filler", "email": "fill@example.net", "friend_name": "Friend",
           "friend_email": "friend@example.net"}
MISSING = {"name": "Please Enter Your Name", "email": "Please Enter Proper Email Address",
           "friend_name": "Please Enter Your Friend's Name", "friend_email": "Please Enter Proper Email Address"}
SPACE_MESSAGE = "Email Address Cannot Contain Space"
LIMITS = {"name": 100, "email": 254, "friend_name": 100, "friend_email": 254}
PROMPT_ONLY = set("YouNameEilAdsFn'r")  # letters of the prompts no entry below holds

# What each path puts in: a name, or an address (into an address box the
# assistive technology's set brings a space, as a user's copy might).
PLAIN = {"name": "Ann Smith", "email": "ann@example.org", "friend_name": "Bo Li", "friend_email": "bo@example.org"}
PATHS = ("context menu on the prompt", "context menu after a click", "middle button", "Ctrl+V at once",
         "typed", "accessibility set", "accessibility insert")
# Texts that look like something else, pasted with Ctrl+V (and the bidi
# override typed as well).
TRICKS = {
    "bidi override": {"name": "\u202ehtims nna", "email": "\u202egro.elpmaxe@nna"},
    "only zero-width and format characters": {"name": "\u200b\u200e", "email": "\u200b\u200e"},
    "only no-break spaces": {"name": "\u00a0\u00a0", "email": "\u00a0\u00a0"},
    "no-break space inside": {"name": "Ann\u00a0Smith", "email": "ann@exa\u00a0mple.org"},
    "ideographic space inside": {"name": "Ann\u3000Smith", "email": "ann@exa\u3000mple.org"},
}


def kind(box):
    return "email" if box.endswith("email") else "name"


def is_space(c):
    return unicodedata.category(c) == "Zs"


def expected(box, text):
    """What the box shows once it has text, and the message the entry
    itself brings (the space message), if any."""
    shown = "".join(c for c in text if unicodedata.category(c) not in ("Cf", "Cc"))
    message = None
    if kind(box) == "email":
        inside = shown.strip("".join(c for c in shown if is_space(c)))
        if any(is_space(c) for c in inside):
            message = SPACE_MESSAGE
        shown = "".join(c for c in shown if not is_space(c))
    return shown, message


def blank(text):
    return all(is_space(c) or unicodedata.category(c) == "Cf" or c in "\u115f\u1160\u3164\uffa0" for c in text)


class Form:
    def __init__(self, s, p, reader, screen_win):
        self.s, self.p, self.reader, self.win = s, p, reader, screen_win
        screen = reader.wait_window("the exit screen", lambda w: w.name == kx.TITLE and w.role == "frame")
        self.nodes = {b: screen.one(role="text", name=PROMPTS[b]) for b in BOXES}
        self.clipboard = None

    def text(self, box):
        return self.nodes[box].text()

    def shows_prompt(self, box):
        """Untouched and unfocused: the prompt is drawn in an empty box (the
        program before drawing it held it as the text)."""
        return self.text(box) in ("", PROMPTS[box]) and not self.nodes[box].has("focused")

    def wait_text(self, box, want, timeout=15):
        try:
            return self.reader.wait("%s to show %r" % (box, want), lambda: self.text(box) == want or None, timeout)
        except kx.Failure:
            raise kx.Failure("%s shows %r, not %r" % (box, self.text(box), want))

    def point(self, box):
        return kx.EXIT_SCREEN_BOXES[box]

    def serve(self, text, selection):
        """Puts text on the X clipboard or the primary selection, served by
        xclip until the next text."""
        source = os.path.join(self.s.root, "selection.txt")
        with open(source, "w", encoding="utf-8", newline="") as f:
            f.write(text)
        owner = subprocess.Popen(["xclip", "-quiet", "-display", self.s.display, "-selection", selection, "-i",
                                  source], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL, start_new_session=True)
        owner.label = "xclip"
        self.s.procs.append(owner)
        self.s.wait_for("the %s to hold the text" % selection, lambda: self.s.tool(
            ["xclip", "-display", self.s.display, "-selection", selection, "-o"], ok_status=(0, 1)).stdout == text, 30)
        return owner

    def reset(self, box):
        """The box shows its prompt and has no focus; the others hold valid
        entries."""
        for other in BOXES:
            if other == box:
                continue
            if self.text(other) != FILLERS[other]:
                self.s.click(self.win, *self.point(other))
                self.s.key(self.win, "ctrl+a", "BackSpace")
                self.s.type(FILLERS[other])
                self.wait_text(other, FILLERS[other])
        if not self.shows_prompt(box):
            self.s.click(self.win, *self.point(box))
            self.s.key(self.win, "ctrl+a", "BackSpace")
            self.wait_text(box, "")
        self.leave_boxes()
        self.reader.wait("%s to show its prompt" % box, lambda: self.shows_prompt(box) or None, 15)

    def leave_boxes(self):
        """Moves the focus on with Tab until no box has it, so every empty
        box shows its prompt."""
        for _ in range(len(BOXES) + 4):
            if not any(n.has("focused") for n in self.nodes.values()):
                return
            self.s.key(self.win, "Tab")
        raise kx.Failure("Tab never took the focus out of the boxes")

    def visible_windows(self):
        return set(self.s.tool(["xdotool", "search", "--onlyvisible", "--pid", str(self.p.proc.pid), ""],
                               ok_status=(0, 1)).stdout.split())

    def menu_paste(self):
        """Opens the box's context menu under the pointer and chooses Paste
        by its access key once the menu is mapped."""
        before = self.visible_windows()
        self.s.xdo("click", 3)
        self.p.wait("the context menu", lambda: self.visible_windows() - before, 15)
        self.s.shot("context-menu")
        self.s.xdo("key", "p")
        # The paste may bring a message (a space in an address), which is
        # one more window of the program.
        self.p.wait("the context menu to go", lambda: self.p.message_box() is not None
                    or not (self.visible_windows() - before), 15)

    def put(self, box, path, text):
        x, y = self.point(box)
        if path in ("context menu on the prompt", "context menu after a click", "Ctrl+V at once"):
            owner = self.serve(text, "clipboard")
            self.s.xdo("mousemove", "--window", self.win.id, x, y)
            if path == "context menu on the prompt":
                self.menu_paste()
            elif path == "context menu after a click":
                self.s.xdo("click", 1)
                self.wait_text(box, "")
                self.menu_paste()
            else:
                self.s.xdo("click", 1)
                self.s.xdo("key", "ctrl+v")
        elif path == "accessibility insert at 0":
            owner = None
            self.nodes[box].acc.queryEditableText().insertText(0, text, len(text))
        elif path == "middle button":
            owner = self.serve(text, "primary")
            self.s.xdo("mousemove", "--window", self.win.id, x, y)
            self.s.xdo("click", 2)
        elif path == "typed":
            owner = None
            self.s.click(self.win, x, y)
            self.s.type(text)
        elif path == "accessibility set":
            owner = None
            self.nodes[box].acc.queryEditableText().setTextContents(text)
        else:
            owner = None
            self.nodes[box].acc.queryEditableText().insertText(0, text, len(text))
        return owner


def run_row(s, p, form, check, box, path, text):
    log("row:", box, "|", path, "|", ascii(text))
    form.reset(box)
    owner = form.put(box, path, text)
    shown, entry_message = expected(box, text)
    if entry_message:
        mbox = p.wait_box()
        shot = s.box_shot(mbox, "%s-%s-message" % (box, path.replace(" ", "-")))
        check(p.message_box() is not None, "%s, %s: no space message" % (box, path))
        s.key(mbox, "Return")
        p.wait("the message to go", lambda: p.message_box() is None, 30)
        log("message shot", shot)
    try:
        form.wait_text(box, shown)
    except kx.Failure as e:
        check(False, "%s, %s, %s: %s" % (box, path, ascii(text), e))
    if owner is not None:
        owner.terminate()
        owner.wait(10)
    if entry_message is None and p.message_box() is not None:
        check(False, "%s, %s, %s: a message came up at the entry" % (box, path, ascii(text)))
        s.key(p.message_box(), "Return")
        p.wait("the message to go", lambda: p.message_box() is None, 30)
    before = len(s.recorded())
    s.click(form.win, *kx.REFER_BUTTON)
    missing = blank(shown) if kind(box) == "name" else shown == ""

    def outcome():
        r = s.recorded()
        if len(r) > before:
            return ("sent", r[-1])
        if p.message_box() is not None:
            return ("message", p.message_box())
        return None
    result, value = p.wait("Refer to send or to answer", outcome, 30)
    if result == "message":
        s.box_shot(value, "%s-%s-refer-message" % (box, path.replace(" ", "-")))
        s.key(value, "Return")
        p.wait("the message to go", lambda: p.message_box() is None, 30)
        check(missing, "%s, %s, %s: Refer answered with a message although %s shows %r"
              % (box, path, ascii(text), box, form.text(box)))
        return
    got = dict(kx.decode_query(value)[1][1:])
    check(not missing, "%s, %s, %s: sent %r although the box looks empty" % (box, path, ascii(text), got.get(FIELDS[box])))
    want = shown.strip(" ")
    check(got.get(FIELDS[box]) == want, "%s, %s, %s: sent %s=%r; the box shows %r"
          % (box, path, ascii(text), FIELDS[box], got.get(FIELDS[box]), form.text(box)))
    for other in BOXES:
        if other != box:
            check(got.get(FIELDS[other]) == FILLERS[other], "%s, %s: %s carried %r"
                  % (box, path, FIELDS[other], got.get(FIELDS[other])))


def entry(box, size):
    """size letters none of the prompts holds; an address where it goes."""
    start = "kq@zx." if kind(box) == "email" else ""
    return start + "k" * (size - len(start))


def run_untouched_row(s, p, form, check, box, what):
    """Assistive technology's delete, cut or copy of the prompt's first
    letters on an untouched box: nothing of the prompt is in the box or on
    the clipboard, and the box still shows its prompt."""
    log("row:", box, "|", what)
    form.reset(box)
    form.serve("(the clipboard before)", "clipboard").terminate()
    node = form.nodes[box].acc.queryEditableText()
    if what == "delete":
        node.deleteText(0, 5)
    elif what == "cut":
        node.cutText(0, 9)
    else:
        node.copyText(0, 9)
    got = form.text(box)
    check(not (set(got) & PROMPT_ONLY), "%s, accessibility %s: the box holds %r" % (box, what, got))
    clip = s.tool(["xclip", "-display", s.display, "-selection", "clipboard", "-o"], ok_status=(0, 1)).stdout
    check(not (set(clip) & PROMPT_ONLY), "%s, accessibility %s: %r handed over" % (box, what, clip))


def run_limit_row(s, p, form, check, box, path, text):
    """text is longer than the box takes: the box holds its limit of it,
    nothing of the prompt, and Refer sends what it shows."""
    log("row:", box, "|", path, "|", len(text), "characters")
    form.reset(box)
    owner = form.put(box, path, text)
    want = text[:LIMITS[box]]
    try:
        form.wait_text(box, want)
    except kx.Failure:
        got = form.text(box)
        check(False, "%s, %s, %d characters: the box holds %d characters %r...%r" % (
            box, path, len(text), len(got), got[:12], got[-12:]))
    if owner is not None:
        owner.terminate()
        owner.wait(10)
    before = len(s.recorded())
    s.click(form.win, *kx.REFER_BUTTON)
    r = p.wait("Refer to send", lambda: len(s.recorded()) > before or p.message_box(), 30)
    if r is not True:
        check(False, "%s, %s: Refer answered with a message" % (box, path))
        s.key(p.message_box(), "Return")
        p.wait("the message to go", lambda: p.message_box() is None, 30)
        return
    got = dict(kx.decode_query(s.recorded()[-1])[1][1:])
    check(got.get(FIELDS[box]) == form.text(box), "%s, %s: sent %d characters, the box shows %d" % (
        box, path, len(got.get(FIELDS[box], "")), len(form.text(box))))


def test(exe, shots):
    for tool in ("xclip", "xdotool"):
        if shutil.which(tool) is None:
            log(tool, "is missing (tools/dev.sh installs it): skipped")
            sys.exit(kx.SKIP)
    check = kx.Checks()
    with kx.Session(exe, shots, "referral", window_manager=True, accessibility=True) as s:
        ka.connect(s)
        p = kx.Program(s, s.launch())
        main = p.wait_main()
        screen_win = p.exit_by_menu(main)
        s.focus(screen_win)
        reader = ka.Reader(s, p)
        form = Form(s, p, reader, screen_win)
        for box in BOXES:
            for path in PATHS:
                text = PLAIN[box]
                if path == "accessibility set" and kind(box) == "email":
                    text = text.replace("@", " @")
                run_row(s, p, form, check, box, path, text)
            for trick, texts in TRICKS.items():
                run_row(s, p, form, check, box, "Ctrl+V at once", texts[kind(box)])
            run_row(s, p, form, check, box, "typed", TRICKS["bidi override"][kind(box)])
            run_limit_row(s, p, form, check, box, "accessibility insert at 0", entry(box, LIMITS[box] + 50))
            run_limit_row(s, p, form, check, box, "accessibility insert at 0", entry(box, LIMITS[box] - 5))
            for path in ("middle button", "Ctrl+V at once", "accessibility insert at 0"):
                run_limit_row(s, p, form, check, box, path, entry(box, 10 * 1024))
            for what in ("delete", "cut", "copy"):
                run_untouched_row(s, p, form, check, box, what)
        s.shot("done")
        p.leave_by_exit_screen(p.exit_screen())
    check.done()


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    kx.run(lambda: test(*sys.argv[1:]))
