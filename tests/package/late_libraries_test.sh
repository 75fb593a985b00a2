#!/usr/bin/env bash
# The libraries krx loads at their first use are not linked: a start maps neither ALSA
# nor hunspell. Usage: late_libraries_test.sh KRX
set -euo pipefail
needed=$(readelf -d "${1:?krx binary}" | grep NEEDED)
if grep -Eq 'libasound|libhunspell' <<<"$needed"; then
  echo "FAILED: krx is linked with a library it loads at its first use:" >&2
  echo "$needed" >&2
  exit 1
fi
