"""Read and drive the program through the accessibility bus, as a screen
reader does (AT-SPI through pyatspi, which Debian installs for its own
/usr/bin/python3 only).

The session (kelvaro_x.Session with accessibility=True) runs the bus and
starts the program with its accessibility bridge on; this module is the
screen reader's side: the program's windows and controls as roles, names,
states, actions and relations, and their actions performed.
"""

import os
import time

from kelvaro_x import PROGRAM, Failure, log

APP_NAME = PROGRAM

_pyatspi = None


def connect(session):
    """Points this process at the session's buses. Call once, before any
    other function here."""
    global _pyatspi
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = session.bus_address
    os.environ.pop("AT_SPI_BUS_ADDRESS", None)
    if session.display:
        os.environ["DISPLAY"] = session.display
    else:
        os.environ.pop("DISPLAY", None)
    try:
        import pyatspi
    except ImportError as e:
        raise Failure("pyatspi is missing (python3-pyatspi, for /usr/bin/python3): %s" % e)
    # Every answer fresh from the program: nothing here listens to its
    # events, so a cache would never learn of a change.
    pyatspi.setCacheLevel(0)
    _pyatspi = pyatspi
    return pyatspi


def atspi():
    if _pyatspi is None:
        raise Failure("connect() first")
    return _pyatspi


class Node:
    """One accessible object, read afresh on every question."""

    def __init__(self, acc):
        self.acc = acc

    def __eq__(self, other):
        return isinstance(other, Node) and self.acc == other.acc

    def __hash__(self):
        return hash(self.acc)

    def __repr__(self):
        try:
            return "<%s %r>" % (self.role, self.name[:50])
        except Exception:  # noqa: BLE001 - gone while being described
            return "<gone>"

    @property
    def role(self):
        return self.acc.getRoleName()

    @property
    def name(self):
        return self.acc.name or ""

    @property
    def description(self):
        return self.acc.description or ""

    def has(self, state_name):
        state = getattr(atspi(), "STATE_" + state_name.upper())
        return self.acc.getState().contains(state)

    @property
    def showing(self):
        return self.has("showing")

    @property
    def actions(self):
        try:
            action = self.acc.queryAction()
        except NotImplementedError:
            return []
        return [action.getName(i) for i in range(action.nActions)]

    def do(self, name="Press"):
        action = self.acc.queryAction()
        for i in range(action.nActions):
            if action.getName(i) == name:
                log("%s on %r" % (name, self))
                return action.doAction(i)
        raise Failure("%r has no action %r (it has %r)" % (self, name, self.actions))

    def related(self, relation_name):
        """The objects this one stands in the named relation to."""
        wanted = getattr(atspi(), "RELATION_" + relation_name.upper())
        result = []
        for rel in self.acc.getRelationSet():
            if rel.getRelationType() == wanted:
                result += [Node(rel.getTarget(i)) for i in range(rel.getNTargets())]
        return result

    @property
    def children(self):
        return [Node(self.acc.getChildAtIndex(i)) for i in range(self.acc.childCount)]

    def extents(self):
        """x, y, width, height on the screen."""
        e = self.acc.queryComponent().getExtents(atspi().DESKTOP_COORDS)
        return e.x, e.y, e.width, e.height

    def text(self):
        t = self.acc.queryText()
        return t.getText(0, t.characterCount)

    def walk(self, showing_only=True):
        """This object's descendants in the order the tree gives them;
        with showing_only, what a screen reader reads out: the showing
        ones under showing parents."""
        for child in self.children:
            try:
                if showing_only and not child.showing:
                    continue
            except Exception:  # noqa: BLE001 - gone meanwhile
                continue
            yield child
            yield from child.walk(showing_only)

    def find(self, role=None, name=None, showing_only=True):
        return [n for n in self.walk(showing_only)
                if (role is None or n.role == role) and (name is None or n.name == name)]

    def one(self, role=None, name=None, showing_only=True):
        found = self.find(role, name, showing_only)
        if len(found) != 1:
            raise Failure("expected one %s %r, found %r" % (role or "object", name, found))
        return found[0]

    def focused(self):
        for n in self.walk():
            if n.has("focused"):
                return n
        return None

    def table(self):
        """The showing tree as rows of role, name and actions, for the log."""
        rows = []
        for n in self.walk():
            if n.name or n.actions or n.role not in ("filler", "panel"):
                rows.append((n.role, n.name, ", ".join(a for a in n.actions if a != "SetFocus")))
        return rows


class Reader:
    """The screen reader's view of one running program."""

    def __init__(self, session, program):
        self.s = session
        self.program = program

    def app(self):
        desktop = atspi().Registry.getDesktop(0)
        for i in range(desktop.childCount):
            acc = desktop.getChildAtIndex(i)
            try:
                if acc is not None and acc.name == APP_NAME and acc.get_process_id() == self.program.proc.pid:
                    return Node(acc)
            except Exception:  # noqa: BLE001 - an application going away
                continue
        return None

    def windows(self):
        """The program's showing windows, in the order the tree gives them."""
        app = self.app()
        if app is None:
            return []
        result = []
        for w in app.children:
            try:
                if w.showing:
                    result.append(w)
            except Exception:  # noqa: BLE001
                continue
        return result

    def wait(self, what, probe, timeout=30):
        deadline = time.monotonic() + timeout
        while True:
            if not self.program.alive():
                raise Failure("the program ended (status %s) while waiting for %s; its output:\n%s"
                              % (self.program.proc.returncode, what, self.s.output(self.program.proc)))
            try:
                value = probe()
            except Failure:
                raise
            except Exception as e:  # noqa: BLE001 - objects come and go under us
                log("asking again after:", e)
                value = None
            if value:
                return value
            if time.monotonic() > deadline:
                self.s.shot("timeout")
                raise Failure("gave up waiting for %s; showing windows: %r" % (what, self.windows()))
            time.sleep(0.1)

    def wait_window(self, what, test, timeout=30):
        """The one showing window that passes test(node)."""
        def probe():
            found = [w for w in self.windows() if test(w)]
            return found[0] if len(found) == 1 else None
        return self.wait(what, probe, timeout)

    def wait_gone(self, what, window, timeout=30):
        self.wait(what + " to go", lambda: window not in self.windows(), timeout)


def print_table(title, window):
    log("accessible tree of %s: %s %r, description %r" % (title, window.role, window.name, window.description))
    for role, name, actions in window.table():
        log("  | %s | %s | %s |" % (role, name.replace("\n", " ")[:70], actions))
