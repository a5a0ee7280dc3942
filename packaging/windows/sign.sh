#!/bin/sh
# Signs one file of the Windows build with Authenticode, in place:
#   sign.sh <file> <name of its signature> <description> <url>
# The install rules run it on the program, makensis on the uninstaller
# (!uninstfinalize) and on the setup program (!finalize).
#
# From the environment, so that no key or path to one is ever in the tree
# or in a build folder's cache:
#   KELVARO_SIGN_KEY, KELVARO_SIGN_CERT  the private key and the certificate
#                   (with its chain), PEM or DER files: sign with them
#   KELVARO_SIGN_PASS_FILE  a file holding the key's pass phrase, if it has one
#   KELVARO_SIGN_TIMESTAMP  an RFC 3161 timestamp server's address: the
#                   signature is timestamped there, so it stays valid after
#                   the certificate expires
#   KELVARO_SIGNATURES  a folder of detached signatures: signing also
#                   writes each signature there (<name>.p7s); without a key,
#                   a signature found there is attached instead, which gives
#                   the signed release's bytes back from an unsigned build of
#                   the same commit; osslsigncode checks the signature as it
#                   attaches it, against the system's certificate authorities
#                   or KELVARO_SIGN_CAFILE (and KELVARO_SIGN_TSA_CAFILE for the
#                   timestamp's), PEM files
# With neither, the file stays unsigned and this says so.
#   KELVARO_SIGN_LOG  a file this adds its verdicts to as well: CPack shows
#                   only the program's, since makensis' output is kept only
#                   when it fails
set -eu

file=$1 name=$2 description=$3 url=$4
say() {
  echo "sign.sh: $*"
  if [ -n "${KELVARO_SIGN_LOG:-}" ]; then echo "sign.sh: $*" >>"$KELVARO_SIGN_LOG"; fi
}
fail() { echo "sign.sh: $*" >&2; exit 1; }

key=${KELVARO_SIGN_KEY:-} cert=${KELVARO_SIGN_CERT:-} signatures=${KELVARO_SIGNATURES:-}
if [ -n "$key" ] || [ -n "$cert" ]; then
  # Half a key pair is a mistake in the release's set-up, never a reason to
  # ship unsigned.
  [ -n "$key" ] && [ -n "$cert" ] || fail "KELVARO_SIGN_KEY and KELVARO_SIGN_CERT go together"
  [ -r "$key" ] || fail "cannot read the key $key"
  [ -r "$cert" ] || fail "cannot read the certificate $cert"
  command -v osslsigncode >/dev/null || fail "osslsigncode is not installed"
  set -- -key "$key" -certs "$cert"
  [ -n "${KELVARO_SIGN_PASS_FILE:-}" ] && set -- "$@" -readpass "$KELVARO_SIGN_PASS_FILE"
  [ -n "${KELVARO_SIGN_TIMESTAMP:-}" ] && set -- "$@" -ts "$KELVARO_SIGN_TIMESTAMP"
  rm -f "$file.signed"
  osslsigncode sign "$@" -h sha256 -n "$description" -i "$url" -in "$file" -out "$file.signed" >"$file.sign.log" 2>&1 ||
    { cat "$file.sign.log" >&2; rm -f "$file.signed" "$file.sign.log"; fail "could not sign $file"; }
  rm -f "$file.sign.log"
  mv -f "$file.signed" "$file"
  if [ -n "$signatures" ]; then
    mkdir -p "$signatures"
    osslsigncode extract-signature -in "$file" -out "$signatures/$name.p7s" >/dev/null ||
      fail "could not keep the signature of $file"
  fi
  say "signed $name${KELVARO_SIGN_TIMESTAMP:+, timestamped}"
elif [ -n "$signatures" ] && [ -f "$signatures/$name.p7s" ]; then
  command -v osslsigncode >/dev/null || fail "osslsigncode is not installed"
  set --
  [ -n "${KELVARO_SIGN_CAFILE:-}" ] && set -- "$@" -CAfile "$KELVARO_SIGN_CAFILE"
  [ -n "${KELVARO_SIGN_TSA_CAFILE:-}" ] && set -- "$@" -TSA-CAfile "$KELVARO_SIGN_TSA_CAFILE"
  rm -f "$file.signed"
  osslsigncode attach-signature "$@" -sigin "$signatures/$name.p7s" -in "$file" -out "$file.signed" >"$file.sign.log" 2>&1 ||
    { cat "$file.sign.log" >&2; rm -f "$file.signed" "$file.sign.log"; fail "could not attach $signatures/$name.p7s to $file"; }
  rm -f "$file.sign.log"
  mv -f "$file.signed" "$file"
  say "attached the signature $name.p7s"
else
  say "UNSIGNED $name: no KELVARO_SIGN_KEY and KELVARO_SIGN_CERT given"
fi
