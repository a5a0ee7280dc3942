#!/usr/bin/python3
"""Checks a winget manifest set (version, installer and default-locale files,
manifest version 1.6.0) as winget's own validation would: read by a real
YAML parser, and held to the rules of the 1.6.0 manifest schemas for every
field the build writes (required fields, types, enumerations, patterns and
lengths, unknown fields refused) and to winget's rule that no two installers
share architecture, type, scope and locale.

usage: winget_check.py <folder> <package id> [<architecture>...]
  the set <folder>/<id>.yaml, .installer.yaml, .locale.en-US.yaml; with
  architectures, the installers must be exactly those, each with the SHA-256
  of the setup program its URL names, when that file is in <folder>
usage: winget_check.py --rejects <folder> <package id>
  each known way of breaking the good set in <folder> must be refused
"""

import copy
import hashlib
import os
import re
import sys

import yaml

NO_PATH_CHARACTERS = r'[^\\/:\*\?"<>\|\x01-\x1f]'
ID_PART = r'[^\.\s\\/:\*\?"<>\|\x01-\x1f]{1,32}'
PATTERNS = {
    "identifier": r"^%s(\.%s){1,7}$" % (ID_PART, ID_PART),
    "version": r"^%s+$" % NO_PATH_CHARACTERS,
    "locale": r"^([a-zA-Z]{2,3}|[iI]-[a-zA-Z]+|[xX]-[a-zA-Z]{1,8})(-[a-zA-Z]{1,8})*$",
    "url": r"^([Hh][Tt][Tt][Pp][Ss]?)://.+$",
    "sha256": r"^[A-Fa-f0-9]{64}$",
    "manifest version": r"^(0|[1-9][0-9]{0,3}|[1-5][0-9]{4}|6[0-4][0-9]{3}|65[0-4][0-9]{2}|655[0-2][0-9]|6553[0-5])"
                        r"(\.(0|[1-9][0-9]{0,3}|[1-5][0-9]{4}|6[0-4][0-9]{3}|65[0-4][0-9]{2}|655[0-2][0-9]|6553[0-5]))"
                        r"{2}$",
}


def text(pattern=None, low=1, high=None, choices=None):
    return {"type": str, "pattern": pattern, "low": low, "high": high, "choices": choices}


def strings(choices, most):
    return {"type": list, "items": text(choices=choices), "most": most, "unique": True}


IDENTIFIER = text(PATTERNS["identifier"], high=128)
VERSION = text(PATTERNS["version"], high=128)
LOCALE = text(PATTERNS["locale"], high=20)
URL = text(PATTERNS["url"], high=2048)
MANIFEST_VERSION = text(PATTERNS["manifest version"])
SWITCH = text(high=512)
ARCHITECTURES = ("x86", "x64", "arm", "arm64", "neutral")
INSTALLER_TYPES = ("msix", "msi", "appx", "exe", "zip", "inno", "nullsoft", "wix", "burn", "pwa", "portable")
RETURN_RESPONSES = ("packageInUse", "packageInUseByApplication", "installInProgress", "fileInUse", "missingDependency",
                    "diskFull", "insufficientMemory", "invalidParameter", "noNetwork", "contactSupport",
                    "rebootRequiredToFinish", "rebootRequiredForInstall", "rebootInitiated", "cancelledByUser",
                    "alreadyInstalled", "downgrade", "blockedByPolicy", "systemNotSupported", "custom")
RETURN_CODE = {"type": int, "low": -2147483648, "high": 4294967295, "not": 0}
APPS_AND_FEATURES = {"type": dict, "fields": {
    "DisplayName": text(high=256), "Publisher": text(high=256), "DisplayVersion": text(high=128),
    "ProductCode": text(high=255), "UpgradeCode": text(high=255), "InstallerType": text(choices=INSTALLER_TYPES)}}
# What an installer may say, at the root (for all) or in one installer.
INSTALLER_FIELDS = {
    "InstallerLocale": LOCALE,
    "Platform": strings(("Windows.Desktop", "Windows.Universal"), 2),
    "MinimumOSVersion": text(),
    "InstallerType": text(choices=INSTALLER_TYPES),
    "Scope": text(choices=("user", "machine")),
    "InstallModes": strings(("interactive", "silent", "silentWithProgress"), 3),
    "InstallerSwitches": {"type": dict, "fields": {
        name: SWITCH for name in ("Silent", "SilentWithProgress", "Interactive", "InstallLocation", "Log", "Upgrade")}},
    "InstallerSuccessCodes": {"type": list, "items": RETURN_CODE, "most": 16, "unique": True},
    "ExpectedReturnCodes": {"type": list, "most": 128, "items": {"type": dict, "fields": {
        "InstallerReturnCode": RETURN_CODE, "ReturnResponse": text(choices=RETURN_RESPONSES),
        "ReturnResponseUrl": URL}}},
    "UpgradeBehavior": text(choices=("install", "uninstallPrevious")),
    "ProductCode": text(high=255),
    "ReleaseDate": text(r"^\d{4}-\d{2}-\d{2}$"),
    "AppsAndFeaturesEntries": {"type": list, "items": APPS_AND_FEATURES, "most": 128},
    "ElevationRequirement": text(choices=("elevationRequired", "elevationProhibited", "elevatesSelf")),
}
INSTALLER = {"type": dict, "required": ("Architecture", "InstallerUrl", "InstallerSha256"), "fields": dict(
    INSTALLER_FIELDS, Architecture=text(choices=ARCHITECTURES), InstallerUrl=URL,
    InstallerSha256=text(PATTERNS["sha256"]))}
COMMON = {"PackageIdentifier": IDENTIFIER, "PackageVersion": VERSION, "ManifestVersion": MANIFEST_VERSION}
SCHEMAS = {
    "version": {"type": dict, "required": ("PackageIdentifier", "PackageVersion", "DefaultLocale", "ManifestType",
                                           "ManifestVersion"),
                "fields": dict(COMMON, DefaultLocale=LOCALE, ManifestType=text(choices=("version",)))},
    "installer": {"type": dict, "required": ("PackageIdentifier", "PackageVersion", "Installers", "ManifestType",
                                             "ManifestVersion"),
                  "fields": dict(COMMON, **INSTALLER_FIELDS,
                                 Installers={"type": list, "items": INSTALLER, "least": 1, "most": 1024},
                                 ManifestType=text(choices=("installer",)))},
    "defaultLocale": {"type": dict, "required": ("PackageIdentifier", "PackageVersion", "PackageLocale", "Publisher",
                                                 "PackageName", "License", "ShortDescription", "ManifestType",
                                                 "ManifestVersion"),
                      "fields": dict(COMMON, PackageLocale=LOCALE, Publisher=text(low=2, high=256), PublisherUrl=URL,
                                     PublisherSupportUrl=URL, PrivacyUrl=URL, Author=text(low=2, high=256),
                                     PackageName=text(low=2, high=256), PackageUrl=URL, License=text(low=3, high=512), LicenseUrl=URL,
                                     Copyright=text(low=3, high=512), CopyrightUrl=URL, ShortDescription=text(low=3, high=256),
                                     Description=text(low=3, high=10000), Moniker=text(high=40),
                                     ManifestType=text(choices=("defaultLocale",)))},
}


def check(value, rule, where, problems):
    kind = rule["type"]
    if kind is int and isinstance(value, bool) or not isinstance(value, kind):
        problems.append("%s: %r is not a %s" % (where, value, kind.__name__))
        return
    if kind is str:
        if len(value) < rule.get("low", 1) or (rule.get("high") and len(value) > rule["high"]):
            problems.append("%s: %r has a length out of bounds" % (where, value))
        if rule.get("pattern") and not re.match(rule["pattern"], value):
            problems.append("%s: %r does not match %s" % (where, value, rule["pattern"]))
        if rule.get("choices") and value not in rule["choices"]:
            problems.append("%s: %r is not one of %s" % (where, value, ", ".join(rule["choices"])))
    elif kind is int:
        if not rule["low"] <= value <= rule["high"] or value == rule.get("not"):
            problems.append("%s: %r is not an allowed value" % (where, value))
    elif kind is list:
        if len(value) < rule.get("least", 0) or len(value) > rule.get("most", len(value)):
            problems.append("%s: %d items" % (where, len(value)))
        if rule.get("unique") and len(set(map(repr, value))) != len(value):
            problems.append("%s: items repeat" % where)
        for i, item in enumerate(value):
            check(item, rule["items"], "%s[%d]" % (where, i), problems)
    elif kind is dict:
        for name in rule.get("required", ()):
            if value.get(name) is None:
                problems.append("%s: %s is missing" % (where, name))
        for name, item in value.items():
            if name not in rule["fields"]:
                problems.append("%s: unknown field %s" % (where, name))
            elif item is not None:
                check(item, rule["fields"][name], "%s.%s" % (where, name), problems)


def check_set(manifests, package_id, architectures=None, folder=None):
    problems = []
    for kind, m in manifests.items():
        check(m, SCHEMAS[kind], kind, problems)
        if isinstance(m, dict):
            if m.get("PackageIdentifier") != package_id:
                problems.append("%s: PackageIdentifier %r, not %r" % (kind, m.get("PackageIdentifier"), package_id))
            if m.get("ManifestVersion") != "1.6.0":
                problems.append("%s: ManifestVersion %r" % (kind, m.get("ManifestVersion")))
    version, installer, locale = manifests["version"], manifests["installer"], manifests["defaultLocale"]
    if not all(isinstance(m, dict) for m in manifests.values()):
        return problems
    if len({m.get("PackageVersion") for m in manifests.values()}) != 1:
        problems.append("the files name different versions")
    if version.get("DefaultLocale") != locale.get("PackageLocale"):
        problems.append("DefaultLocale %r has no default-locale file" % version.get("DefaultLocale"))
    installers = installer.get("Installers") or []
    seen = set()
    for i, one in enumerate(installers):
        if not isinstance(one, dict):
            continue
        if one.get("InstallerType", installer.get("InstallerType")) is None:
            problems.append("installer[%d]: no InstallerType, here or at the root" % i)
        key = tuple(one.get(k, installer.get(k)) for k in ("Architecture", "InstallerType", "Scope", "InstallerLocale"))
        if key in seen:
            problems.append("installer[%d]: a second installer for %r" % (i, key))
        seen.add(key)
        name = os.path.basename(str(one.get("InstallerUrl", "")))
        if folder and os.path.isfile(os.path.join(folder, name)):
            with open(os.path.join(folder, name), "rb") as f:
                digest = hashlib.sha256(f.read()).hexdigest().upper()
            if str(one.get("InstallerSha256")).upper() != digest:
                problems.append("installer[%d]: InstallerSha256 is not that of %s" % (i, name))
    if architectures is not None:
        found = sorted(str(one.get("Architecture")) for one in installers if isinstance(one, dict))
        if found != sorted(architectures):
            problems.append("installers for %s, not %s" % (found, sorted(architectures)))
    return problems


def read_set(folder, package_id):
    manifests = {}
    for kind, suffix in (("version", ".yaml"), ("installer", ".installer.yaml"), ("defaultLocale", ".locale.en-US.yaml")):
        with open(os.path.join(folder, package_id + suffix), encoding="utf-8") as f:
            manifests[kind] = yaml.safe_load(f)
    return manifests


def breakages(good):
    """(what, broken copy) for each way of breaking a good set."""
    def broken(change):
        m = copy.deepcopy(good)
        change(m)
        return m
    first = lambda m: m["installer"]["Installers"][0]  # noqa: E731
    return [
        ("a missing required field", broken(lambda m: m["defaultLocale"].pop("License"))),
        ("an unknown field", broken(lambda m: m["installer"].update(Scopes="machine"))),
        ("an unknown architecture", broken(lambda m: first(m).update(Architecture="amd64"))),
        ("a bad hash", broken(lambda m: first(m).update(InstallerSha256="00"))),
        ("a bad scope", broken(lambda m: first(m).update(Scope="system"))),
        ("a URL without a scheme", broken(lambda m: first(m).update(InstallerUrl="example.com/setup.exe"))),
        ("an identifier with one part", broken(lambda m: [x.update(PackageIdentifier="ZelKelvaro")
                                                           for x in m.values()])),
        ("the same installer twice", broken(lambda m: m["installer"]["Installers"].append(copy.deepcopy(first(m))))),
        ("no installer", broken(lambda m: m["installer"].update(Installers=[]))),
    ]


def main(argv):
    if len(argv) >= 4 and argv[1] == "--rejects":
        folder, package_id = argv[2], argv[3]
        good = read_set(folder, package_id)
        failures = 0
        for what, bad in breakages(good):
            problems = check_set(bad, package_id)
            print("%s: %s" % (what, "; ".join(problems) if problems else "ACCEPTED"))
            failures += not problems
        if failures:
            print("FAIL: %d broken manifest sets passed" % failures)
        return 1 if failures else 0
    if len(argv) < 3:
        sys.exit(__doc__)
    folder, package_id = argv[1], argv[2]
    if not os.path.isfile(os.path.join(folder, package_id + ".yaml")):
        print("no winget manifest in %s: make the setup program first (cpack): skipped" % folder)
        return 77
    problems = check_set(read_set(folder, package_id), package_id, argv[3:] or None, folder)
    for p in problems:
        print("FAIL:", p)
    if not problems:
        print("the winget manifests in %s meet the 1.6.0 schemas' rules" % folder)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
