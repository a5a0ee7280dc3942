"""Reads back what a Windows program file carries, from its bytes alone.

The tests run on Linux, where no Windows tool reads resources; the portable
executable format is small enough to walk here:
  machine(path)          the processor the file is for: "x86_64" or "x86"
  sections(path)         the names of the file's sections
  resources(path)        {(type, name): bytes} of its resources
  version_info(data)     the version resource as {"FileVersion": (a, b, c, d),
                         "ProductVersion": ..., "strings": {key: value}}
  manifest(path)         the application manifest's text, or None
"""

import struct

RT_VERSION = 16
RT_MANIFEST = 24


class BadFile(Exception):
    pass


class _Image:
    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = f.read()
        d = self.data
        if d[:2] != b"MZ":
            raise BadFile("%s: no MZ header" % path)
        pe = struct.unpack_from("<I", d, 0x3C)[0]
        if d[pe:pe + 4] != b"PE\0\0":
            raise BadFile("%s: no PE header" % path)
        coff = pe + 4
        (self.machine, count, _, self.symbols_at, self.symbol_count, optional_size, _) = \
            struct.unpack_from("<HHIIIHH", d, coff)
        optional = coff + 20
        magic = struct.unpack_from("<H", d, optional)[0]
        directories = optional + (112 if magic == 0x20B else 96)
        self.resource_rva, self.resource_size = struct.unpack_from("<II", d, directories + 2 * 8)
        self.sections = []
        table = optional + optional_size
        for i in range(count):
            raw = struct.unpack_from("<8sIIII", d, table + 40 * i)
            self.sections.append((self._name(raw[0]), raw[1], raw[2], raw[3], raw[4]))

    def _name(self, raw):
        name = raw.rstrip(b"\0").decode("latin-1")
        # Names longer than eight characters stand in the string table after
        # the symbols ("/<offset>"), which a stripped file no longer has.
        if name.startswith("/") and name[1:].isdigit() and self.symbols_at:
            at = self.symbols_at + 18 * self.symbol_count + int(name[1:])
            end = self.data.index(b"\0", at)
            name = self.data[at:end].decode("latin-1")
        return name

    def offset(self, rva):
        for _, vsize, vaddr, rsize, raw in self.sections:
            if vaddr <= rva < vaddr + max(vsize, rsize):
                return raw + rva - vaddr
        raise BadFile("address %#x is in no section" % rva)


_MACHINES = {0x8664: "x86_64", 0x14C: "x86"}


def machine(path):
    code = _Image(path).machine
    return _MACHINES.get(code, "%#x" % code)


def sections(path):
    return [s[0] for s in _Image(path).sections]


def resources(path):
    image = _Image(path)
    if not image.resource_rva:
        return {}
    base = image.offset(image.resource_rva)
    d = image.data

    def entries(at):
        named, ids = struct.unpack_from("<HH", d, base + at + 12)
        for i in range(named + ids):
            name, target = struct.unpack_from("<II", d, base + at + 16 + 8 * i)
            if name & 0x80000000:
                length = struct.unpack_from("<H", d, base + (name & 0x7FFFFFFF))[0]
                start = base + (name & 0x7FFFFFFF) + 2
                name = d[start:start + 2 * length].decode("utf-16-le")
            yield name, target

    found = {}
    for type_, type_dir in entries(0):
        for name, name_dir in entries(type_dir & 0x7FFFFFFF):
            # The first language of each resource.
            for _, leaf in entries(name_dir & 0x7FFFFFFF):
                rva, size = struct.unpack_from("<II", d, base + leaf)
                at = image.offset(rva)
                found[(type_, name)] = d[at:at + size]
                break
    return found


def version_info(data):
    """Parses a VS_VERSIONINFO block."""
    result = {"strings": {}}

    def block(at, end, depth):
        while at + 6 <= end:
            length, value_length, kind = struct.unpack_from("<HHH", data, at)
            if length == 0:
                break
            key_end = at + 6
            while data[key_end:key_end + 2] != b"\0\0":
                key_end += 2
            key = data[at + 6:key_end].decode("utf-16-le")
            value_at = (key_end + 2 + 3) & ~3
            if key == "VS_VERSION_INFO":
                sig, _, fms, fls, pms, pls = struct.unpack_from("<IIIIII", data, value_at)
                if sig != 0xFEEF04BD:
                    raise BadFile("no fixed file information")
                result["FileVersion"] = (fms >> 16, fms & 0xFFFF, fls >> 16, fls & 0xFFFF)
                result["ProductVersion"] = (pms >> 16, pms & 0xFFFF, pls >> 16, pls & 0xFFFF)
                children = (value_at + value_length + 3) & ~3
            elif kind == 1 and depth == 3:
                # A string: its length counts UTF-16 units, the ending zero included.
                text = data[value_at:value_at + 2 * value_length].decode("utf-16-le")
                result["strings"][key] = text.rstrip("\0")
                children = at + length
            else:
                children = (value_at + (value_length if kind == 0 else 2 * value_length) + 3) & ~3
            if children < at + length:
                block(children, at + length, depth + 1)
            at = (at + length + 3) & ~3

    block(0, len(data), 0)
    return result


def version_of(path):
    for (type_, _), data in resources(path).items():
        if type_ == RT_VERSION:
            return version_info(data)
    return None


def manifest(path):
    for (type_, _), data in resources(path).items():
        if type_ == RT_MANIFEST:
            return data.decode("utf-8")
    return None
