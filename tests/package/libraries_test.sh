#!/usr/bin/env bash
# The shipped krx loads no maths library: it calls none of it, and mapping one costs
# memory. Usage: libraries_test.sh KRX
set -euo pipefail
needed=$(readelf -d "${1:?krx binary}" | grep NEEDED)
if grep -q 'libm\.so' <<<"$needed"; then
  echo "FAILED: krx needs the maths library:" >&2
  echo "$needed" >&2
  exit 1
fi
echo "$needed"
