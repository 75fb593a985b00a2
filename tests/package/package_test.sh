#!/usr/bin/env bash
# The Debian package built from the build tree, checked by lintian, unpacked into a
# scratch folder (never installed) and its krx run; `cmake --install` puts the same
# files in place. Usage: package_test.sh BUILD_DIR VERSION
set -euo pipefail
build=${1:?build folder}
version=${2:?version}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

if ! cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log" >&2
  fail "cpack"
fi
deb="$scratch/out/krx_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $deb; made: $(ls "$scratch/out")"

# lintian warns about running as root on its standard error; its findings go to standard output.
# It leaves its index files in TMPDIR, so they go to the scratch folder.
TMPDIR="$scratch" lintian --fail-on error "$deb" >"$scratch/lintian.txt" 2>/dev/null || { cat "$scratch/lintian.txt" >&2; fail "lintian"; }
! grep '^E:' "$scratch/lintian.txt" || fail "lintian errors"

control=$(dpkg-deb -f "$deb" Package Version Depends Recommends)
grep -qx "Package: krx" <<<"$control" || fail "package name: $control"
grep -qx "Version: $version" <<<"$control" || fail "version: $control"
grep -q "^Depends: .*libc6" <<<"$control" || fail "libc6 not a dependency: $control"
grep -q "^Depends: .*libtinfo6" <<<"$control" || fail "libtinfo6 not a dependency: $control"
grep -qx "Recommends: libasound2, libhunspell-1.7-0, hunspell-en-us | hunspell-dictionary" <<<"$control" ||
  fail "ALSA, hunspell and a dictionary not the recommendations: $control"
! grep -q "^Depends: .*libasound" <<<"$control" || fail "ALSA is a dependency: $control"
! grep -q "^Depends: .*hunspell" <<<"$control" || fail "hunspell is a dependency: $control"

dpkg-deb -x "$deb" "$scratch/root"
for f in usr/bin/krx usr/libexec/krx/editor usr/share/man/man1/krx.1.gz usr/share/doc/krx/README.md \
         usr/share/doc/krx/copyright usr/share/doc/krx/changelog.gz; do
  [ -f "$scratch/root/$f" ] || fail "the package lacks $f"
done
! grep -q 'doc/krx\.png' "$scratch/root/usr/share/doc/krx/README.md" || fail "the installed README shows a picture it lacks"
grep -q '^License: Expat$' "$scratch/root/usr/share/doc/krx/copyright" || fail "the copyright file names no MIT licence"

# The system's editor is krx under the Unix conventions, whatever the caller's KRX_HOST,
# with the caller's arguments as they came; here it starts a stand-in that shows them.
wrapper="$scratch/root/usr/libexec/krx/editor"
[ -x "$wrapper" ] || fail "the editor wrapper is not executable"
printf '#!/bin/sh\nprintf "KRX_HOST=%%s\\n" "$KRX_HOST"\nprintf "[%%s]\\n" "$@"\n' >"$scratch/shown"
chmod +x "$scratch/shown"
sed "s|/usr/bin/krx|$scratch/shown|" "$wrapper" >"$scratch/editor"
shown=$(KRX_HOST=dos sh "$scratch/editor" -- "/etc/my file")
[ "$shown" = "$(printf 'KRX_HOST=unix\n[--]\n[/etc/my file]')" ] || fail "the editor wrapper ran: $shown"

# Installing registers the alternative below nano's 40; removing the package removes it,
# an upgrade keeps it. update-alternatives is a stand-in that notes its arguments.
dpkg-deb -e "$deb" "$scratch/control"
mkdir "$scratch/bin"
printf '#!/bin/sh\necho "$*" >>"%s"\n' "$scratch/alternatives" >"$scratch/bin/update-alternatives"
chmod +x "$scratch/bin/update-alternatives"
for step in "postinst configure" "prerm upgrade" "prerm remove"; do
  # shellcheck disable=SC2086
  PATH="$scratch/bin:$PATH" sh "$scratch/control/${step%% *}" ${step#* } || fail "$step failed"
done
expected="--install /usr/bin/editor editor /usr/libexec/krx/editor 20 --slave /usr/share/man/man1/editor.1.gz editor.1.gz /usr/share/man/man1/krx.1.gz
--remove editor /usr/libexec/krx/editor"
[ "$(cat "$scratch/alternatives")" = "$expected" ] || fail "update-alternatives got: $(cat "$scratch/alternatives")"
mkdir "$scratch/home"
out=$(HOME="$scratch/home" "$scratch/root/usr/bin/krx" --version </dev/null)
[ "$(head -n 1 <<<"$out")" = "krx (Korvane) $version" ] || fail "unpacked krx --version said: $out"
zcat "$scratch/root/usr/share/man/man1/krx.1.gz" | cmp -s - "$(dirname "$0")/../../doc/krx.1" ||
  fail "the packaged manual page differs from doc/krx.1"

cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
for f in bin/krx share/man/man1/krx.1 share/doc/krx/README.md; do
  [ -f "$scratch/prefix/$f" ] || fail "cmake --install did not put $f in place"
done
echo "package $(basename "$deb"): lintian clean, krx --version runs unpacked, editor alternative at 20"
