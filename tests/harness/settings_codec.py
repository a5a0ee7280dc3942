"""The scrambling of the program's one stored setting (app/SettingsCodec), for
the tests that plant a stored value or read it back from outside.

Every character's code is stored 85 higher. The tests store only codes 0 to
170 (dates, the key's word), which the shift keeps within 0 to 255, where the
program's codec drops nothing.
"""

SHIFT = 85
# The section and the key, unscrambled, of the one stored value.
SECTION = "Settings"
KEY = "Duration"


def encode(text):
    return "".join(chr(ord(c) + SHIFT) for c in text)


def decode(text):
    return "".join(chr(ord(c) - SHIFT) for c in text)


# The key as it is stored (a registry value's name on Windows).
STORED_KEY = encode(KEY)
# The stored key as the settings file spells it: QSettings writes each code of
# a key above 127 as %XX.
FILE_KEY = "".join("%%%02X" % ord(c) for c in STORED_KEY)


def file_text(value):
    """The settings file holding value (given unscrambled), as the program
    writes it."""
    return "[%s]\n%s=%s\n" % (SECTION, FILE_KEY, encode(value))
