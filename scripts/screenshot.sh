#!/usr/bin/env bash
# Makes doc/krx.png, the README's picture: the built krx in tmux on a sample reply, and
# its Open dialog, captured with their colours and rendered side by side.
# Usage: scripts/screenshot.sh [OUT.png]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-"$here/doc/krx.png"}
"$here/scripts/deps.sh" python3-pil fonts-dejavu-core
font=/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf
cmake --build "$here/build" --target krx >/dev/null

scratch=$(mktemp -d)
socket="$scratch/tmux"
trap 'tmux -S "$socket" kill-server 2>/dev/null || true; rm -rf "$scratch"' EXIT
mkdir -p "$scratch/mail" "$scratch/home"
printf ' 14 \r\n 1 \r\n 0 \r\n 0 \r\n' >"$scratch/mail/krx.cfg"
cat "$here/doc/screenshot-reply.txt" | sed 's/$/\r/' >"$scratch/mail/REPLY.MSG"
: >"$scratch/mail/NOTES.TXT"
: >"$scratch/mail/DRAFT.MSG"

tmux -S "$socket" -f /dev/null new-session -d -x 80 -y 25 -c "$scratch/mail" \
  -e HOME="$scratch/home" -e KRX_SOUND=none -e LC_ALL=C.UTF-8 -e KRX_DRIVES="C=$scratch" \
  "$here/build/krx" REPLY.MSG
wait_for() {
  for _ in $(seq 100); do
    tmux -S "$socket" capture-pane -p -t 0 | grep -qF "$1" && return 0
    sleep 0.1
  done
  echo "screenshot: '$1' never showed" >&2; tmux -S "$socket" capture-pane -p -t 0 >&2
  exit 1
}
keys() { for k in "$@"; do tmux -S "$socket" send-keys -t 0 "$k"; sleep 0.1; done; }

wait_for "Korvane"
# The two quoted lines marked as a block.
keys C-Home Down Down Down S-Down S-Down
sleep 0.3
tmux -S "$socket" capture-pane -p -e -t 0 >"$scratch/editor.ans"
keys M-f o
wait_for "REPLY.MSG"
sleep 0.3
tmux -S "$socket" capture-pane -p -e -t 0 >"$scratch/dialog.ans"
/usr/bin/python3 "$here/scripts/render_screen.py" "$out" "$font" "$scratch/editor.ans" "$scratch/dialog.ans"
echo "wrote $out"
