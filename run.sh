#!/usr/bin/env bash
# Builds krx and starts it on the given message file, in the caller's directory. Only
# the editor is built (in a tree of its own), so only its build packages are needed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/deps.sh" --build
# The first build takes a while; later ones only rebuild what changed.
[ -x "$here/build-run/krx" ] || echo "run.sh: building krx in build-run/, once, before it starts" >&2
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! { cmake -S "$here" -B "$here/build-run" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKRX_TESTS=OFF &&
       cmake --build "$here/build-run" --target krx; } >"$log" 2>&1; then
  cat "$log" >&2
  exit 1
fi
rm -f "$log"
trap - EXIT
exec "$here/build-run/krx" "$@"
