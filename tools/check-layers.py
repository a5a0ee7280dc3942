#!/usr/bin/env python3
"""Check that the program's folders include only the folders below them.

The folders are layered, bottom first: reading, web, app, ui, program. A file
may include its own folder and any folder below it, never one above, so no
two folders can ever include each other. Prints the folder graph found and
every include that breaks the rule; exits 1 on any.

usage: check-layers.py [source root]
"""
import pathlib
import re
import sys

LAYERS = ["reading", "web", "app", "ui", "program"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]+"', re.MULTILINE)


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    edges = {}
    broken = []
    for level, folder in enumerate(LAYERS):
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            for target in INCLUDE.findall(path.read_text(encoding="utf-8")):
                if target not in LAYERS or target == folder:
                    continue
                edges.setdefault(folder, set()).add(target)
                if LAYERS.index(target) > level:
                    broken.append("%s includes %s/" % (path.relative_to(root), target))
    for folder in LAYERS:
        print("%-8s -> %s" % (folder, ", ".join(sorted(edges.get(folder, []), key=LAYERS.index)) or "(nothing of ours)"))
    for line in broken:
        print("upward include: " + line)
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main())
