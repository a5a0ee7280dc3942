#!/usr/bin/env python3
"""A signed build: the program, the uninstaller and the setup program carry
Authenticode signatures that verify, timestamped, and the signed setup
program still installs and uninstalls under Wine.

usage: signed_wine.py <build folder> <setup name> <cpack system> <work folder> -- <wine-run.sh> <its options>

Everything the signature needs is made here and thrown away: a certificate
authority and a code-signing certificate from it, a timestamp authority of
its own (openssl ts behind a local HTTP server). The build folder's CPack
configuration packages again with them (KELVARO_SIGN_KEY, KELVARO_SIGN_CERT,
KELVARO_SIGN_TIMESTAMP, KELVARO_SIGNATURES); osslsigncode verify checks the
staged program, the setup program and, once installed, the uninstaller.
Packaging once more without the key, from the detached signatures alone,
gives the signed setup program byte for byte: how a signed release is
checked against an unsigned build of its commit.
"""

import http.server
import os
import shutil
import subprocess
import sys
import threading

import installer_wine as iw
import kelvaro_wine as kw
from kelvaro_wine import expect, kx, log

TSA_CONFIG = """[ tsa ]
default_tsa = tsa_config
[ tsa_config ]
serial = {dir}/tsa-serial
crypto_device = builtin
signer_digest = sha256
default_policy = 1.2.3.4.1
digests = sha256, sha384, sha512
accuracy = secs:1
ordering = yes
tsa_name = yes
ess_cert_id_chain = no
ess_cert_id_alg = sha256
"""


def openssl(*args, cwd):
    r = subprocess.run(["openssl", *args], cwd=cwd, capture_output=True, timeout=120)
    expect(r.returncode == 0, "openssl %s failed: %s" % (args[0], r.stderr.decode(errors="replace")))


def make_authority(pki, name, subject):
    openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", subject,
            "-keyout", name + "-ca.key", "-out", name + "-ca.pem",
            "-addext", "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign",
            cwd=pki)


def make_certificate(pki, name, authority, subject, usage):
    openssl("req", "-newkey", "rsa:2048", "-nodes", "-subj", subject, "-keyout", name + ".key",
            "-out", name + ".csr", cwd=pki)
    with open(os.path.join(pki, name + ".ext"), "w") as f:
        f.write("basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=%s\n" % usage)
    openssl("x509", "-req", "-in", name + ".csr", "-CA", authority + "-ca.pem", "-CAkey", authority + "-ca.key",
            "-CAcreateserial", "-days", "2", "-extfile", name + ".ext", "-out", name + ".pem", cwd=pki)


class TimestampAuthority:
    """RFC 3161 over HTTP on a free local port: openssl ts answers each query."""

    def __init__(self, pki):
        self.pki = pki
        with open(os.path.join(pki, "tsa-serial"), "w") as f:
            f.write("01\n")
        with open(os.path.join(pki, "tsa.cnf"), "w") as f:
            f.write(TSA_CONFIG.format(dir=pki))
        self.answered = 0
        authority = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_POST(self):
                query = self.rfile.read(int(self.headers.get("Content-Length", "0")))
                r = subprocess.run(["openssl", "ts", "-reply", "-config", "tsa.cnf", "-queryfile", "/dev/stdin",
                                    "-signer", "tsa.pem", "-inkey", "tsa.key", "-chain", "tsa-ca.pem",
                                    "-out", "/dev/stdout"],
                                   cwd=authority.pki, input=query, capture_output=True, timeout=60)
                if r.returncode != 0:
                    log("timestamp authority:", r.stderr.decode(errors="replace"))
                    self.send_error(500)
                    return
                authority.answered += 1
                self.send_response(200)
                self.send_header("Content-Type", "application/timestamp-reply")
                self.send_header("Content-Length", str(len(r.stdout)))
                self.end_headers()
                self.wfile.write(r.stdout)

            def log_message(self, *args):
                pass

        self.server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
        self.url = "http://127.0.0.1:%d/" % self.server.server_port
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.server.shutdown()
        self.server.server_close()


def package(build, out, env):
    """Runs the build folder's CPack into out with env added; returns what
    sign.sh said."""
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    said = os.path.join(out, "sign.log")
    clean = {k: v for k, v in os.environ.items() if not k.startswith("KELVARO_SIGN")}
    r = subprocess.run(["cpack", "--config", os.path.join(build, "CPackConfig.cmake"), "-G", "NSIS", "-B", out],
                       env=dict(clean, KELVARO_SIGN_LOG=said, **env), capture_output=True, timeout=900)
    text = r.stdout.decode(errors="replace") + r.stderr.decode(errors="replace")
    expect(r.returncode == 0, "cpack failed:\n%s" % text[-3000:])
    with open(said) as f:
        said = f.read()
    log("sign.sh:\n" + said)
    return said


def verify(pki, path, what):
    """osslsigncode verify against the test's own authorities; logs its report."""
    r = subprocess.run(["osslsigncode", "verify", "-CAfile", os.path.join(pki, "code-ca.pem"),
                        "-TSA-CAfile", os.path.join(pki, "tsa-ca.pem"), "-in", path],
                       capture_output=True, timeout=120)
    report = r.stdout.decode(errors="replace") + r.stderr.decode(errors="replace")
    log("osslsigncode verify, %s (%s):\n%s" % (what, os.path.basename(path), report))
    expect(r.returncode == 0, "the %s's signature does not verify" % what)
    expect("Throwaway Code Signing" in report, "the %s is not signed with the test's certificate" % what)
    expect("Signature verification: ok" in report, "the %s's signature is not reported good" % what)
    expect("Timestamp Server Signature verification: ok" in report and "Throwaway Timestamps" in report,
           "the %s's signature has no timestamp from the test's authority" % what)


def test(build, setup_name, system, work, wine_run, wine_args):
    shutil.rmtree(work, ignore_errors=True)
    pki = os.path.join(work, "pki")
    os.makedirs(pki)
    make_authority(pki, "code", "/CN=Throwaway Code Signing CA")
    make_certificate(pki, "signer", "code", "/CN=Throwaway Code Signing", "codeSigning")
    make_authority(pki, "tsa", "/CN=Throwaway Timestamps CA")
    make_certificate(pki, "tsa", "tsa", "/CN=Throwaway Timestamps", "critical,timeStamping")
    signatures = os.path.join(work, "signatures")

    with TimestampAuthority(pki) as tsa:
        text = package(build, os.path.join(work, "signed"), {
            "KELVARO_SIGN_KEY": os.path.join(pki, "signer.key"), "KELVARO_SIGN_CERT": os.path.join(pki, "signer.pem"),
            "KELVARO_SIGN_TIMESTAMP": tsa.url, "KELVARO_SIGNATURES": signatures})
        log("timestamps given:", tsa.answered)
    for role in ("program", "uninstaller", "setup"):
        expect("sign.sh: signed %s.%s, timestamped" % (setup_name, role) in text,
               "the build did not say it signed the %s:\n%s" % (role, text[-3000:]))
    setup = os.path.join(work, "signed", setup_name + ".exe")
    staged = os.path.join(work, "signed", "_CPack_Packages", system, "NSIS", setup_name)
    verify(pki, os.path.join(staged, kw.PROGRAM + ".exe"), "program")
    verify(pki, setup, "setup program")
    expect(sorted(os.listdir(signatures)) == sorted("%s.%s.p7s" % (setup_name, r)
                                                    for r in ("program", "setup", "uninstaller")),
           "detached signatures: %r" % os.listdir(signatures))

    # The signatures alone, attached to an unsigned build of the same files,
    # give the signed setup program again.
    text = package(build, os.path.join(work, "attached"), {
        "KELVARO_SIGNATURES": signatures, "KELVARO_SIGN_CAFILE": os.path.join(pki, "code-ca.pem"),
        "KELVARO_SIGN_TSA_CAFILE": os.path.join(pki, "tsa-ca.pem")})
    for role in ("program", "uninstaller", "setup"):
        expect("sign.sh: attached the signature %s.%s.p7s" % (setup_name, role) in text,
               "the signature of the %s was not attached:\n%s" % (role, text[-3000:]))
    compare = subprocess.run([sys.executable, os.path.join(os.path.dirname(__file__), "..", "..", "tools",
                                                           "compare-release.py"),
                              setup, os.path.join(work, "attached", setup_name + ".exe")],
                             capture_output=True, timeout=300)
    log("signed and attached setup programs:", compare.stdout.decode(errors="replace"))
    expect(compare.returncode == 0, "the setup program with the signatures attached differs from the signed one")

    with kw.WineSession(setup, os.path.join(work, "shots"), "wine-installer-signed", wine_run, wine_args) as s:
        iw.clean_slate(s)
        try:
            expect(iw.run_setup(s, setup, "/S") == 0, "the signed setup program did not install")
            installed = iw.Installed(s)
            verify(pki, os.path.join(installed.path, "Uninstall.exe"), "uninstaller")
            verify(pki, os.path.join(installed.path, kw.PROGRAM + ".exe"), "installed program")
            expect(iw.quiet_uninstall(s, installed.values["QuietUninstallString"][1]) == 0,
                   "the signed uninstaller failed")
            expect(iw.registry_values(s, iw.UNINSTALL_KEY) is None, "the Apps and Features entry is still there")
            expect(not os.path.exists(installed.path), "the install folder is still there: %s" % installed.path)
            log("the signed setup program installed and its signed uninstaller removed everything")
        finally:
            subprocess.run(["wineserver", "-k"], env=s.wine_env(), capture_output=True, timeout=60)
            iw.clean_slate(s)


if __name__ == "__main__":
    if "--" not in sys.argv:
        sys.exit(__doc__)
    args, wine_run, wine_args = kw.wine_args_from(sys.argv[1:])
    if len(args) != 4:
        sys.exit(__doc__)
    if not os.path.isfile(os.path.join(args[0], args[1] + ".exe")):
        kx.log("no setup program in %s: make it first (the windows workflow's package step): skipped" % args[0])
        sys.exit(kx.SKIP)
    kx.run(lambda: test(args[0], args[1], args[2], args[3], wine_run, wine_args))
