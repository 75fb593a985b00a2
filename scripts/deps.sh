#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, when run as root and
# something is missing; other users get the command to run as root. With --build only
# what building krx itself needs; other arguments name packages needed beyond these
# (fuzz/run adds clang).
# git, sudo (visudo, sudoedit), quilt, mutt and multimail, with zip and unzip for its
# packets, are the programs the end-to-end tests run with krx as their editor;
# hunspell-en-us is the dictionary their spelling check uses (krx builds with
# libhunspell's header and loads the library at the first check); locales holds the
# sources of the Latin-1 locales they make in their own folders.
# Usage: scripts/deps.sh [--build] [PACKAGE...]
set -euo pipefail
packages=(g++ cmake ninja-build pkg-config libncurses-dev libasound2-dev libhunspell-dev)
if [ "${1:-}" = --build ]; then
  shift
else
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev tmux
             dpkg-dev file lintian groff-base man-db
             git sudo quilt mutt multimail zip unzip hunspell-en-us locales)
fi
packages+=("$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
  echo "krx needs these Debian packages: ${missing[*]}" >&2
  echo "as root: apt-get update && apt-get install ${missing[*]}" >&2
  exit 1
fi
# Several hundred lines of dpkg output are kept in a log, shown only when it fails.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
echo "installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
if ! { apt-get update && apt-get install -y "${missing[@]}"; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "krx: installing ${missing[*]} failed" >&2
  exit 1
fi
