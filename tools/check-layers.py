#!/usr/bin/env python3
"""Check that the program's folders include only the folders below them.

The folders are layered, bottom first: reading, web, app, ui, program. A file
may include its own folder and any folder below it, never one above, so no
two folders can ever include each other. Inside ui the rooms are layered the
same way, bottom first: look, controls, desktop, windows, application; every
file of ui lives in one of them. Prints the graphs found and every include
that breaks the rule; exits 1 on any.

usage: check-layers.py [source root]
"""
import pathlib
import re
import sys

LAYERS = ["reading", "web", "app", "ui", "program"]
UI_ROOMS = ["look", "controls", "desktop", "windows", "application"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
SOURCES = (".h", ".cpp")


def check(levels, place_of, files, root, broken):
    """Collects the graph between the levels of `levels` that `files` draw,
    and every include of a level above the including file's own."""
    edges = {}
    for path, level in files:
        for include in INCLUDE.findall(path.read_text(encoding="utf-8")):
            target = place_of(include)
            if target is None or target == level:
                continue
            edges.setdefault(level, set()).add(target)
            if levels.index(target) > levels.index(level):
                broken.append("%s includes %s" % (path.relative_to(root), include))
    for level in levels:
        print("%-12s -> %s" % (level, ", ".join(sorted(edges.get(level, []), key=levels.index)) or "(nothing of ours)"))


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    broken = []

    def layer_of(include):
        head = include.split("/")[0]
        return head if "/" in include and head in LAYERS else None

    check(LAYERS, layer_of,
          [(p, folder) for folder in LAYERS for p in sorted((root / folder).rglob("*")) if p.suffix in SOURCES],
          root, broken)

    def room_of(include):
        parts = include.split("/")
        return parts[1] if len(parts) == 3 and parts[0] == "ui" and parts[1] in UI_ROOMS else None

    ui_files = []
    for path in sorted((root / "ui").rglob("*")):
        if path.suffix not in SOURCES:
            continue
        room = path.relative_to(root / "ui").parts[0]
        if room not in UI_ROOMS:
            broken.append("%s lies outside the rooms of ui/ (%s)" % (path.relative_to(root), ", ".join(UI_ROOMS)))
            continue
        ui_files.append((path, room))
    print("inside ui/:")
    check(UI_ROOMS, room_of, ui_files, root, broken)

    for line in broken:
        print("upward include: " + line if " includes " in line else line)
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main())
