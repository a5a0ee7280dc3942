#!/usr/bin/env python3
"""Writes a copy of one of Qt's catalogues (qtbase_<language>.qm) that holds
only the texts of the given contexts.

    trim-catalogue.py LCONVERT IN.qm OUT.qm CONTEXT [CONTEXT ...]

Qt's catalogue for a language holds the texts of every Qt module and dialog
(file, print, colour and font dialogs, sockets, SQL drivers...), most of them
never on the program's screen and many not even in the Qt built for Windows.
The catalogue is turned into its XML form with lconvert, every other context
is dropped, and lconvert writes the catalogue again. A context named that the
catalogue lacks is no error: the text then stays Qt's English, as with no
catalogue at all.
"""
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ET


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    lconvert, source, target, keep = sys.argv[1], sys.argv[2], sys.argv[3], set(sys.argv[4:])
    xml = subprocess.run([lconvert, "-if", "qm", "-i", source, "-of", "ts", "-o", "-"],
                         check=True, capture_output=True).stdout
    root = ET.fromstring(xml)
    for context in list(root.findall("context")):
        if context.findtext("name") not in keep:
            root.remove(context)
    if not root.findall("context"):
        # English's catalogue holds no texts at all: kept as it is.
        shutil.copyfile(source, target)
        return
    subprocess.run([lconvert, "-if", "ts", "-i", "-", "-of", "qm", "-o", target],
                   check=True, input=ET.tostring(root, encoding="utf-8"))


if __name__ == "__main__":
    main()
