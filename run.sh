#!/usr/bin/env bash
# Builds krx and starts it on the given message file.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/deps.sh"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$here/build" --target krx >/dev/null
exec "$here/build/krx" "$@"
