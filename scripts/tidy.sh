#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over the program's and the tests' sources,
# as a build tree of clang's compiled them (its compile_commands.json). Every finding is an
# error, and fails the run.
# Usage: scripts/tidy.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: scripts/tidy.sh BUILD_DIR}
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/deps.sh" clang-tidy
echo "clang-tidy: $(grep -c '^  [a-z]' "$here/.clang-tidy") checks on the sources built in $build"
jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
run-clang-tidy -p "$build" -j "$jobs" -quiet -header-filter="^$here/(app|dialogs|services|tests)/" \
  "^$here/(app|dialogs|services|tests|main)" >"$log" 2>&1 || status=$?
# Only the findings: not the counts of warnings in system headers that were left out.
grep -v -E '^clang-tidy(-[0-9]+)? |^[0-9]+ (warning|error)s? (and [0-9]+ (warning|error)s? )?(generated|treated as errors?)\.$|^Suppressed [0-9]+ warnings|^Use -header-filter|^Error while processing|^$' "$log" || true
[ "$status" -eq 0 ] && echo "clang-tidy: no findings"
exit "$status"
