#!/usr/bin/env bash
# Builds krx with its tests and runs every test. With KRX_SANITIZE=ON it builds and
# tests a separate tree under AddressSanitizer and UndefinedBehaviorSanitizer. With
# KRX_COMPILER=clang it builds with clang (installing it when missing) in a tree of its
# own; the default is the system's c++ (g++). KRX_WERROR=ON makes warnings errors.
# It prints the build's and the tests' progress, then a summary: each failed test with
# its whole output, and why each skipped test was skipped. The full logs stay in the
# build tree (build.log, Testing/Temporary/LastTest.log).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
sanitize=${KRX_SANITIZE:-OFF}
compiler=${KRX_COMPILER:-gcc}
werror=${KRX_WERROR:-OFF}
build="$here/build"
[ "$sanitize" = ON ] && build="$here/build-asan"
case "$compiler" in
  gcc)
    "$here/scripts/deps.sh"
    cxx=c++
    ;;
  clang)
    # The sanitizers' runtimes come in their own package.
    "$here/scripts/deps.sh" clang libclang-rt-dev
    build="$build-clang"
    cxx=clang++
    ;;
  *)
    echo "test.sh: KRX_COMPILER is gcc or clang, not '$compiler'" >&2
    exit 2
    ;;
esac

# Reads lines carrying "DONE/TOTAL" and shows how far it got: one line rewritten in
# place on a terminal, a line at each quarter otherwise. Lines that carry no count are
# passed on when `pass` is given, else dropped (they stay in the log).
progress() {
  local label=$1 pattern=$2 pass=${3:-} line done total shown=-1 quarter
  while IFS= read -r line; do
    if [[ $line =~ $pattern ]]; then
      done=${BASH_REMATCH[1]}
      total=${BASH_REMATCH[2]}
      if [ -t 1 ]; then
        printf '\r  %s %d/%d' "$label" "$done" "$total"
      else
        quarter=$((done * 4 / total))
        if [ "$quarter" -gt "$shown" ]; then
          printf '  %s %d/%d\n' "$label" "$done" "$total"
          shown=$quarter
        fi
      fi
    elif [ -n "$pass" ] && [ "$line" != "ninja: no work to do." ]; then
      [ -t 1 ] && printf '\r\033[K'
      printf '%s\n' "$line"
    fi
  done
  if [ -t 1 ] && [ -n "${done:-}" ]; then printf '\n'; fi
  return 0
}

echo "krx: building in ${build#"$here"/} ($cxx, sanitizers $sanitize)"
mkdir -p "$build"
if ! CXX=$cxx cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKRX_SANITIZE="$sanitize" -DKRX_WERROR="$werror" >"$build/configure.log" 2>&1; then
  cat "$build/configure.log"
  echo "krx: configuring failed"
  exit 1
fi
# Ninja's own status lines become the progress; warnings and errors come through whole.
if ! cmake --build "$build" 2>&1 | tee "$build/build.log" | progress built '^\[([0-9]+)/([0-9]+)\] ' pass; then
  echo "krx: the build failed (whole log: ${build#"$here"/}/build.log)"
  exit 1
fi

echo "krx: testing"
tests=0
ctest --test-dir "$build" -j "${CTEST_PARALLEL_LEVEL:-$(nproc)}" 2>&1 </dev/null | tee "$build/ctest.log" |
  progress tested '^ *([0-9]+)/([0-9]+) Test +#' || tests=$?

# The output one test printed, from ctest's full log.
output_of() {
  awk -v name="$1" '
    /^[0-9]+\/[0-9]+ Test: / { current = substr($0, index($0, "Test: ") + 6) }
    current == name && /^Output:$/ { getline; inside = 1; next }
    inside && /^<end of output>$/ { exit }
    inside { print }
  ' "$build/Testing/Temporary/LastTest.log"
}

# Google Test's reason follows its "Skipped" line; a skipped script's is its last line.
skip_reason() {
  local out
  out=$(output_of "$1")
  if grep -q ': Skipped$' <<<"$out"; then
    sed -n '/: Skipped$/,/^\[  SKIPPED \]/{/: Skipped$/d;/^\[  SKIPPED \]/d;p}' <<<"$out"
  else
    tail -n 1 <<<"$out"
  fi
}

log="$build/ctest.log"
sed -n '/^The following tests did not run:/,/^$/p' "$log" | sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (Skipped)$/\1/p' |
  while IFS= read -r name; do
    echo "skipped: $name" | fold -w 80
    skip_reason "$name" | fold -s -w 76 | sed 's/^/    /'
  done
failed="$build/Testing/Temporary/LastTestsFailed.log"
if [ "$tests" -ne 0 ] && [ -s "$failed" ]; then
  while IFS= read -r entry; do
    name=${entry#*:}
    echo
    echo "FAILED: $name" | fold -w 80
    output_of "$name"
  done <"$failed"
  echo
fi
grep -E '^[0-9]+% tests passed|^Total Test time' "$log" || true
if [ "$tests" -ne 0 ]; then
  [ -s "$failed" ] || cat "$log"
  echo "krx: tests failed (whole log: ${build#"$here"/}/Testing/Temporary/LastTest.log)"
  exit 1
fi
