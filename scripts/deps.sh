#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, when run as root and
# something is missing. Other users get a list of what to install.
set -euo pipefail
packages=(g++ cmake ninja-build pkg-config libncurses-dev libasound2-dev
          libgtest-dev libgmock-dev libbenchmark-dev tmux)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}"
else
  echo "krx needs these Debian packages: ${missing[*]}" >&2
  echo "install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
