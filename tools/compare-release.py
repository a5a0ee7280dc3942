#!/usr/bin/python3
"""Compares two builds of a release byte for byte.

usage: compare-release.py <first> <second>

Both are files or both are folders (compared file by file, recursively).
For every file that differs it names the file, the first offset at which
the bytes differ and how many bytes differ; a Debian package that differs
is opened too, to name the member and the file inside it. Exits 0 when
everything is identical, 1 otherwise.
"""

import io
import os
import sys
import tarfile


def first_difference(a, b):
    """(offset of the first differing byte, number of differing bytes), or
    None when identical; bytes past the shorter one count as differing."""
    if a == b:
        return None
    common = min(len(a), len(b))
    offset = next((i for i in range(common) if a[i] != b[i]), common)
    differing = sum(1 for i in range(offset, common) if a[i] != b[i]) + abs(len(a) - len(b))
    return offset, differing


def ar_members(data):
    """{name: bytes} of a Unix ar archive (the outer form of a .deb)."""
    if not data.startswith(b"!<arch>\n"):
        return None
    members, at = {}, 8
    while at + 60 <= len(data):
        header = data[at:at + 60]
        name = header[:16].decode().strip().rstrip("/")
        size = int(header[48:58].decode().strip())
        members[name] = (header, data[at + 60:at + 60 + size])
        at += 60 + size + (size % 2)
    return members


def tar_entries(data):
    """{path: (metadata, bytes)} of a compressed tar archive."""
    entries = {}
    with tarfile.open(fileobj=io.BytesIO(data)) as tar:
        for info in tar:
            content = tar.extractfile(info).read() if info.isfile() else b""
            meta = (info.type, info.mode, info.uid, info.gid, info.uname, info.gname, info.mtime,
                    info.linkname)
            entries[info.name] = (meta, content)
    return entries


def explain_deb(name, a, b, report):
    first, second = ar_members(a), ar_members(b)
    if first is None or second is None:
        return
    for member in sorted(set(first) | set(second)):
        if member not in first or member not in second:
            report("%s: member %s is in one package only" % (name, member))
            continue
        (ha, da), (hb, db) = first[member], second[member]
        if ha != hb:
            report("%s: the ar header of %s differs (%r / %r)" % (name, member, ha, hb))
        if da == db:
            continue
        where = first_difference(da, db)
        report("%s: member %s differs from offset %d (%d bytes)" % (name, member, where[0], where[1]))
        if ".tar" not in member:
            continue
        try:
            ta, tb = tar_entries(da), tar_entries(db)
        except (tarfile.TarError, EOFError) as e:
            report("%s: %s cannot be read: %s" % (name, member, e))
            continue
        for path in sorted(set(ta) | set(tb)):
            if path not in ta or path not in tb:
                report("%s: %s: %s is in one package only" % (name, member, path))
                continue
            (ma, ca), (mb, cb) = ta[path], tb[path]
            if ma != mb:
                report("%s: %s: %s: type, mode, owner, time or link differ: %r / %r"
                       % (name, member, path, ma, mb))
            inner = first_difference(ca, cb)
            if inner:
                report("%s: %s: %s differs from offset %d (%d bytes)" % (name, member, path, inner[0], inner[1]))


def compare_files(name, first, second, report):
    with open(first, "rb") as f:
        a = f.read()
    with open(second, "rb") as f:
        b = f.read()
    where = first_difference(a, b)
    if where is None:
        return True
    report("%s differs from offset %d (0x%x): %d bytes differ; sizes %d and %d"
           % (name, where[0], where[0], where[1], len(a), len(b)))
    if name.endswith(".deb"):
        explain_deb(name, a, b, report)
    return False


def files_in(folder):
    found = set()
    for root, _, files in os.walk(folder):
        found.update(os.path.relpath(os.path.join(root, n), folder) for n in files)
    return found


def compare(first, second, report=print):
    """Reports each difference; returns the number of files compared and
    whether all were identical."""
    if os.path.isfile(first) and os.path.isfile(second):
        return 1, compare_files(os.path.basename(first), first, second, report)
    if not (os.path.isdir(first) and os.path.isdir(second)):
        report("not two files nor two folders: %s, %s" % (first, second))
        return 0, False
    a, b = files_in(first), files_in(second)
    same = True
    for name in sorted(a ^ b):
        report("%s is only in %s" % (name, first if name in a else second))
        same = False
    for name in sorted(a & b):
        same = compare_files(name, os.path.join(first, name), os.path.join(second, name), report) and same
    return len(a & b), same


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__)
    count, same = compare(argv[1], argv[2])
    if same:
        print("identical: %d file%s" % (count, "" if count == 1 else "s"))
        return 0
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
