#!/usr/bin/env bash
# The manual page formats without a warning, and says what `krx --help` says: the same
# synopsis and the same environment variables.
# Usage: man_page_test.sh PAGE KRX
set -euo pipefail
page=${1:?manual page}
krx=${2:?krx binary}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

warnings=$(groff -ww -z -man "$page" 2>&1)
[ -z "$warnings" ] || fail "groff warns: $warnings"
warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >"$scratch/page.txt")
[ -z "$warnings" ] || fail "man warns: $warnings"

mkdir "$scratch/home"
HOME="$scratch/home" "$krx" --help >"$scratch/help.txt" </dev/null
# The variables of the help's Environment list, and those the page's section describes.
sed -n '/^Environment:/,/^$/p' "$scratch/help.txt" | grep -oE '^ +KRX_[A-Z]+' | tr -d ' ' | sort -u >"$scratch/help.vars"
sed -n '/^\.SH ENVIRONMENT/,/^\.SH /p' "$page" | grep -A1 '^\.TP' | grep -oE '^\.B KRX_[A-Z]+' |
  sed 's/^\.B //' | sort -u >"$scratch/page.vars"
[ -s "$scratch/help.vars" ] || fail "no variables found in krx --help"
missing=$(comm -23 "$scratch/help.vars" "$scratch/page.vars")
[ -z "$missing" ] || fail "krx --help names variables the page lacks: $missing"
extra=$(comm -13 "$scratch/help.vars" "$scratch/page.vars")
[ -z "$extra" ] || fail "the page describes variables krx --help does not name: $extra"

for usage in "krx [--] [+LINE] [FILE]" "krx --help | --version"; do
  grep -qF "$usage" "$scratch/help.txt" || fail "krx --help lacks '$usage'"
  grep -qF "$usage" "$scratch/page.txt" || fail "the page's synopsis lacks '$usage'"
done
echo "manual page: no warnings; the $(wc -l <"$scratch/page.vars") variables of krx --help"
