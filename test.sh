#!/usr/bin/env bash
# Builds krx with its tests and runs every test. With KRX_SANITIZE=ON it builds and
# tests a separate tree under AddressSanitizer and UndefinedBehaviorSanitizer. With
# KRX_COMPILER=clang it builds with clang (installing it when missing) in a tree of its
# own; the default is the system's c++ (g++).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
sanitize=${KRX_SANITIZE:-OFF}
compiler=${KRX_COMPILER:-gcc}
build="$here/build"
[ "$sanitize" = ON ] && build="$here/build-asan"
case "$compiler" in
  gcc)
    "$here/scripts/deps.sh"
    cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKRX_SANITIZE="$sanitize"
    ;;
  clang)
    # The sanitizers' runtimes come in their own package.
    "$here/scripts/deps.sh" clang libclang-rt-dev
    build="$build-clang"
    CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DKRX_SANITIZE="$sanitize"
    ;;
  *)
    echo "test.sh: KRX_COMPILER is gcc or clang, not '$compiler'" >&2
    exit 2
    ;;
esac
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
