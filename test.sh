#!/usr/bin/env bash
# Builds krx with its tests and runs every test. With KRX_SANITIZE=ON it builds and
# tests a separate tree under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/scripts/deps.sh"
sanitize=${KRX_SANITIZE:-OFF}
build="$here/build"
[ "$sanitize" = ON ] && build="$here/build-asan"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKRX_SANITIZE="$sanitize"
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
