#!/usr/bin/python3
"""What a blind user hears: the real program under the real screen reader.

usage: orca.py <program> <screenshot folder>

Runs Orca on a private Xvfb (with openbox, so new windows take the focus as
on a desktop), a private session bus and the accessibility bus. Orca speaks
through a speech server of the test's own whose only voice appends each
utterance to a file, so what Orca says is read back as it says it. Orca runs
in a process namespace of its own: it refuses to start while another Orca of
the same user runs, and nothing here may touch anyone else's.

Keys go in as real X key events (xdotool), Orca's own commands included:
KP_Divide is its left click on the object under review, which is how an Orca
user works a control that takes no key. Each moment's check is what Orca
said after it.
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import time

import kelvaro_atspi as ka
import kelvaro_x as kx
from kelvaro_x import expect, log

FORM_PROMPTS = ["Your Name", "Your Email Address", "Friend's Name", "Friend's Email Address"]

# The speech server's settings: one output module, the generic one, whose
# "synthesis" appends the text to the capture file. It plays nothing, so no
# sound device is needed; the server's own audio goes to libao's null driver.
_SPEECHD_CONF = """CommunicationMethod "unix_socket"
SocketPath "default"
LogLevel 3
DefaultModule capture
AddModule "capture" "sd_generic" "capture.conf"
AudioOutputMethod "libao"
DefaultLanguage "en"
"""
_CAPTURE_CONF = """GenericExecuteSynth "printf '%%s\\\\n' \\'$DATA\\' >> '%s'"
GenericStripPunctChars ""
AddVoice "en" "MALE1" "capture"
DefaultVoice "capture"
GenericLanguage "en" "en" "utf-8"
"""


class Orca:
    """Orca and its speech server in the session; what it said so far."""

    def __init__(self, session):
        self.s = session
        root = os.path.join(session.root, "orca")
        conf = os.path.join(root, "speechd")
        os.makedirs(os.path.join(conf, "modules"))
        os.makedirs(os.path.join(root, "speechd-log"))
        os.makedirs(os.path.join(root, "settings"))
        self.spoken_file = os.path.join(root, "spoken.txt")
        open(self.spoken_file, "w").close()
        with open(os.path.join(conf, "speechd.conf"), "w") as f:
            f.write(_SPEECHD_CONF)
        with open(os.path.join(conf, "modules", "capture.conf"), "w") as f:
            f.write(_CAPTURE_CONF % self.spoken_file)
        with open(os.path.join(session.home, ".libao"), "w") as f:
            f.write("default_driver=null\n")
        socket = os.path.join(root, "speechd.sock")
        session.start_service("speech-dispatcher",
                              ["speech-dispatcher", "--run-single", "--timeout", "0", "--config-dir", conf,
                               "--communication-method", "unix_socket", "--socket-path", socket,
                               "--log-dir", os.path.join(root, "speechd-log")],
                              session.server_env())
        session.wait_for("the speech server", lambda: os.path.exists(socket), 30)
        env = session.server_env(SPEECHD_ADDRESS="unix_socket:" + socket,
                                 SPEECHD_CMD="/bin/false",  # never a server of its own
                                 XDG_DATA_DIRS="/usr/local/share:/usr/share", GSETTINGS_BACKEND="memory",
                                 XDG_RUNTIME_DIR=session.server_runtime)
        self.debug_file = os.path.join(root, "orca-debug.txt")
        self.proc = session.start_service(
            "orca", ["unshare", "--pid", "--fork", "--mount-proc", "orca", "--user-prefs", os.path.join(root, "settings"),
                     "--debug-file", self.debug_file], env)
        # Orca greets the user once it listens.
        self.wait_said("Orca to start", lambda said: said, 0, 60)

    def stop(self):
        """Ends Orca at once: nothing of its own is left to save, and its
        orderly shutdown takes seconds."""
        if self.proc.poll() is None:
            os.killpg(self.proc.pid, signal.SIGKILL)
            self.proc.wait()

    def spoken(self):
        with open(self.spoken_file, encoding="utf-8", errors="replace") as f:
            return [line.strip() for line in f.read().splitlines() if line.strip()]

    def mark(self):
        return len(self.spoken())

    def wait_said(self, what, probe, since, timeout=20):
        """Waits until probe(utterances since the mark) holds; returns them."""
        def check():
            if self.proc.poll() is not None:
                raise kx.Failure("Orca ended (status %s)" % self.proc.returncode)
            said = self.spoken()[since:]
            return said if probe(said) else None
        try:
            return self.s.wait_for(what, check, timeout)
        except kx.Failure:
            raise kx.Failure("gave up waiting for %s; Orca said %r" % (what, self.spoken()[since:]))

    def settle(self, since, quiet=1.5, timeout=20):
        """What Orca said since the mark, once it has been quiet for a while:
        the whole of what it says for one moment."""
        deadline = time.monotonic() + timeout
        count, changed = -1, time.monotonic()
        while time.monotonic() < deadline:
            n = len(self.spoken())
            if n != count:
                count, changed = n, time.monotonic()
            elif n > since and time.monotonic() - changed >= quiet:
                break
            time.sleep(0.1)
        return self.spoken()[since:]


def said_all(*parts):
    """A probe: every part was said, each in some utterance."""
    return lambda said: all(any(p in u for u in said) for p in parts)


def words(text):
    return " ".join(re.findall(r"[A-Za-z0-9']+", text))


def report(moment, said):
    log("ORCA SAID at %s:" % moment)
    for u in said:
        log("    | %s" % u)



KINDS = {"Constellation": "wind", "Representation": "season", "Player": "flower"}


def reading_shown(reader):
    """The reading window and what a sighted user reads in it: each value
    with the heading that labels it, in the order the window reads out (the
    tree's order, which the screen-reader test holds to the order seen), and
    the kind of tile, told by the attributes' headings."""
    reading = reader.wait_window("the reading window", lambda w: w.name == kx.TITLE
                                 and bool(w.find("push button", "Back")))
    shown = []
    for n in reading.find("label"):
        by = [h.name for h in n.related("labelled_by")]
        if by and n.name.strip():
            expect(len(by) == 1, "the value %r is labelled by %r" % (n.name, by))
            shown.append((by[0], n.name.strip()))
    headings = [h for h, _ in shown]
    expect(headings[:4] == ["English Name", "Name", "Chinese Character", "About Your Mahjong"],
           "the reading window shows %r" % shown)
    kind = next((KINDS[h] for h in KINDS if h in headings), "plain")
    return reading, shown, kind


def heard_the_reading(check, orca, since, reader, how):
    """After a reading was started: the reading window appears and Orca says,
    without a further key, every value shown with its heading, in the order
    seen, the tile first, nothing twice. Returns the window and the kind of
    tile drawn."""
    reading, shown, kind = reading_shown(reader)
    # Orca speaks a text sentence by sentence, and may say a sign as a word:
    # the words are compared, of all it said joined.
    whole = " ".join(words(h + " " + v) for h, v in shown)
    heard = lambda said: (" %s " % whole) in (" %s " % words(" ".join(said)))  # noqa: E731
    try:
        orca.wait_said("the reading spoken (%s)" % how, heard, since, 20)
    except kx.Failure:
        pass
    said = orca.settle(since)
    report("the reading window appearing (%s, %s tile)" % (how, kind), said)
    spoken = " %s " % words(" ".join(said))
    if not check(heard(said), "started by %s, Orca did not say the %s tile's whole reading %r; it said %r"
                 % (how, kind, whole, said)):
        return reading, kind
    before, _, after = spoken.partition(" %s " % whole)
    for heading, value in shown:
        v = " %s " % words(value)
        check(v not in " %s " % before and v not in " %s " % after,
              "started by %s, Orca said %s %r more than once: %r" % (how, heading, value, said))
    return reading, kind


def review_lines(s, orca, window_name):
    """Orca's flat review of the active window, line by line as a user goes
    over it: into flat review (KP_Subtract), to the bottom line and then to
    the top (Orca's modifier with KP_9 and with KP_7), and down again one line
    at a time (KP_9) until the bottom line is said again. Returns the lines
    as said, top to bottom, each its utterances joined."""
    def line(*keys):
        since = orca.mark()
        s.xdo("key", *keys)
        return " ".join(orca.settle(since, quiet=1.0, timeout=8))

    since = orca.mark()
    s.xdo("key", "KP_Subtract")
    orca.wait_said("Orca's flat review of %s" % window_name, said_all("Entering flat review"), since)
    orca.settle(since, quiet=1.0, timeout=8)
    bottom = line("Insert+KP_Page_Up")
    lines = [line("Insert+KP_Home")]
    while len(lines) < 40 and lines[-1] != bottom:
        said = line("KP_Page_Up")
        if not said:
            break  # Orca says nothing past the bottom line
        lines.append(said)
    since = orca.mark()
    s.xdo("key", "KP_Subtract")
    orca.wait_said("Orca to leave flat review", said_all("Leaving flat review"), since)
    orca.settle(since, quiet=1.0, timeout=8)
    log("ORCA'S FLAT REVIEW of %s, line by line:" % window_name)
    for n, text in enumerate(lines, 1):
        log("    %2d | %s" % (n, text))
    return lines


def occurrences(part, whole):
    """How many times the words of part come, in order, in the words of whole
    (overlapping ones counted)."""
    return len(re.findall(r"(?=(?:^| )%s(?: |$))" % re.escape(words(part)), words(whole)))


def reviewed_in_full(check, lines, shown, what):
    """Every value of the window, and the heading over it, was said in the
    flat review: the words of each in their order, within the lines said, as
    many times as the window shows them (a text that is part of another, as
    a heading "Name" of "English Name", counts once for each)."""
    texts = [t for pair in shown for t in pair]
    heard = " ".join(lines)
    for text in dict.fromkeys(texts):
        wanted = sum(occurrences(text, t) for t in texts)
        check(occurrences(text, heard) >= wanted,
              "Orca's flat review of %s reached %r %d of %d times; it said %r"
              % (what, text, occurrences(text, heard), wanted, lines))


# What a window shows in words, as AT-SPI gives it: the texts of its labels
# and buttons, and the names of its boxes and frames (a box's prompt, a
# frame's caption); the menu bar is left to the menus' own test.
SHOWN_ROLES = ("label", "push button", "check box", "text", "entry", "password text", "panel", "link")


def shown_texts(window):
    texts = []
    for n in window.walk():
        if n.role in SHOWN_ROLES and n.name.strip() and n.name.strip() not in texts:
            if n.role == "panel" and not n.children:
                continue
            texts.append(n.name.strip())
    return texts


def back(s, orca, reader, check, reading):
    since = orca.mark()
    s.xdo("key", "space")  # Back holds the focus
    reader.wait_gone("the reading window", reading)
    said = orca.wait_said("the main window after Back", said_all("Mahjong tiles"), since)
    report("Back", orca.settle(since))
    return said


def test(exe, shots):
    if not all(shutil.which(t) for t in ("orca", "speech-dispatcher", "unshare")):
        log("Orca, speech-dispatcher or unshare is missing (tools/dev.sh installs them): skipped")
        sys.exit(kx.SKIP)
    if subprocess.run(["unshare", "--pid", "--fork", "--mount-proc", "true"], capture_output=True).returncode != 0:
        log("no process namespace may be made here (unshare --pid), so Orca cannot be kept apart: skipped")
        sys.exit(kx.SKIP)
    check = kx.Checks()
    started = time.monotonic()
    with kx.Session(exe, shots, "orca", window_manager=True, accessibility=True) as s:
        ka.connect(s)
        orca = Orca(s)
        report("start", orca.spoken())

        # The main window: its title and the focused tile button.
        since = orca.mark()
        p = kx.Program(s, s.launch())
        p.wait_main()
        reader = ka.Reader(s, p)
        said = orca.wait_said("the main window", said_all(kx.TITLE, "Mahjong tiles"), since, 30)
        said = orca.settle(since)
        report("the main window", said)
        s.shot("main")

        # Readings started both ways until each has drawn every kind of
        # tile: as an Orca user starts one, by Orca's left click on the
        # focused tile, and through the tile's accessible action. Whether
        # Orca passes over the new window depends on how its events
        # interleave, so each way runs many times.
        ways = ("Orca's click, KP_Divide", "the tile's action")
        wanted = {(w, k) for w in ways for k in ("plain", "wind", "flower", "season")}
        seen = set()
        # Orca's flat review goes over the first reading and, after Back,
        # over the first of each kind of tile (every kind comes up after
        # Back, as each is wanted both ways): each value must be reached.
        reviewed = set()
        for attempt in range(200):
            if wanted <= seen:
                break
            # Each time the way that still misses more kinds, so no reading
            # goes to a way that has drawn them all.
            missing = [len({k for w, k in wanted - seen if w == way}) for way in ways]
            way = ways[attempt % 2] if missing[0] == missing[1] else ways[missing.index(max(missing))]
            main = reader.wait_window("the main window", lambda w: w.name == kx.TITLE
                                      and bool([n for n in w.walk() if n.name.startswith("Mahjong tiles")]))
            since = orca.mark()
            if way == ways[0]:
                s.xdo("key", "KP_Divide")
            else:
                [n for n in main.walk() if n.name.startswith("Mahjong tiles")][0].do("Press")
            reading, kind = heard_the_reading(check, orca, since, reader, "%s, %d" % (way, attempt + 1))
            after_back = attempt > 0
            if (kind, after_back) not in reviewed:
                reviewed.add((kind, after_back))
                what = "a %s tile's reading (%s)" % (kind, "after Back" if after_back else "the first reading")
                _, shown, _ = reading_shown(reader)
                reviewed_in_full(check, review_lines(s, orca, what), shown, what)
            if (way, kind) not in seen:
                s.shot("reading-%s-%s" % (kind, "by-orca-click" if way == ways[0] else "by-action"))
            seen.add((way, kind))
            back(s, orca, reader, check, reading)
        expect(wanted <= seen, "no reading drew %r" % sorted(wanted - seen))

        # The about box: Help > About Software by its access keys.
        since = orca.mark()
        s.xdo("key", "--delay", 100, "alt+h", "a")
        about = reader.wait_window("the about box", lambda w: w.role == "dialog" and w.name == kx.TITLE)
        report("the about box appearing", orca.settle(since, quiet=2))
        texts = shown_texts(about)
        reviewed_in_full(check, review_lines(s, orca, "the about box"), [(t,) for t in texts], "the about box")
        about.one("push button", "OK").do("Press")
        reader.wait_gone("the about box", about)

        # The exit screen: File > Exit by its access keys, which go to the
        # active window: the main window once the window manager has given
        # it back the focus the about box had.
        reader.wait_window("the main window, active again", lambda w: w.name == kx.TITLE and w.has("active"))
        since = orca.mark()
        s.xdo("key", "--delay", 100, "alt+f", "x")
        screen = reader.wait_window("the exit screen", lambda w: w.name == kx.TITLE
                                    and bool(w.find(None, "Refer A Friend Now")))
        said = orca.settle(since, quiet=2)
        report("the exit screen appearing", said)
        s.shot("exit-screen")
        check(any(kx.TITLE in u for u in said), "Orca did not name the exit screen: %r" % said)
        texts = shown_texts(screen)
        reviewed_in_full(check, review_lines(s, orca, "the exit screen"), [(t,) for t in texts], "the exit screen")

        # Tab through the form: each box is announced by its prompt.
        announced = {}
        focused = reader.wait("the focus", screen.focused, 5)
        for _ in range(10):
            since = orca.mark()
            before = focused
            s.xdo("key", "Tab")
            focused = reader.wait("the focus to move on Tab",
                                  lambda: (lambda f: f if f is not None and f != before else None)(screen.focused()), 5)
            try:
                orca.wait_said("the focus on %r told" % focused.name, said_all(focused.name), since, 8)
            except kx.Failure:
                pass
            said = orca.settle(since, quiet=0.7, timeout=5)
            report("Tab to %r (%s)" % (focused.name, focused.role), said)
            if focused.name in FORM_PROMPTS:
                announced[focused.name] = said
                check(any(focused.name in u for u in said),
                      "Tab reached the box %r and Orca said %r" % (focused.name, said))
            if len(announced) == len(FORM_PROMPTS):
                break
        expect(sorted(announced) == sorted(FORM_PROMPTS), "Tab went past only %r" % sorted(announced))

        # A message box: the referral with empty boxes is refused. The
        # button's access key, as a keyboard user presses it.
        since = orca.mark()
        s.xdo("key", "alt+n")
        orca.wait_said("the message box", said_all("Please Enter Proper Email Address"), since, 20)
        report("a message box", orca.settle(since))
        box_window = reader.wait_window("the message box", lambda w: w.name == kx.BOX_CAPTION)
        s.shot("message-box")
        texts = shown_texts(box_window)
        reviewed_in_full(check, review_lines(s, orca, "a message box"), [(t,) for t in texts], "a message box")
        box_window.one("push button", "OK").do("Press")
        reader.wait_gone("the message box", box_window)
        screen.one("push button", "Exit").do("Press")
        s.expect_clean_exit(p.proc)
        orca.stop()
    log("wall time %.1f s" % (time.monotonic() - started))
    check.done()


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    kx.run(lambda: test(sys.argv[1], sys.argv[2]))
