#!/bin/sh
# qrmaker-cli drawing in a real terminal (tmux): the screen, captured with
# its colours, is rendered as a dark terminal shows it and read by zbar.
# Usage: terminal_colours_test.sh QRMAKER_CLI
set -eu
cli=$1
here=$(dirname "$0")
dir=$(mktemp -d)
socket="qrcolours$$"
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT

text="colours on a dark terminal"
# A dark default: light grey text on black.
tmux -L "$socket" -f /dev/null new-session -d -x 120 -y 60 \
  "'$cli' '$text'; echo DONE; sleep 60"
tmux -L "$socket" set-option -g default-terminal "tmux-256color" >/dev/null 2>&1 || true
for _ in $(seq 50); do
  tmux -L "$socket" capture-pane -p -t 0 | grep -q DONE && break
  sleep 0.2
done
tmux -L "$socket" capture-pane -e -p -t 0 >"$dir/screen.txt"

if ! grep -q "$(printf '\033')\[" "$dir/screen.txt"; then
  echo "FAIL: the terminal drawing carries no colours" >&2
  exit 1
fi
python3 "$here/terminal_screen.py" "$dir/screen.txt" "$dir/screen.pgm" 4
read=$(zbarimg --raw -q "$dir/screen.pgm" || true)
if [ "$read" != "$text" ]; then
  echo "FAIL: zbar read '$read' from the coloured drawing" >&2
  exit 1
fi

# --terminal plain keeps the text-colour drawing: no escape sequences.
"$cli" --terminal plain "$text" >"$dir/plain.txt"
if grep -q "$(printf '\033')" "$dir/plain.txt"; then
  echo "FAIL: --terminal plain wrote escape sequences" >&2
  exit 1
fi
echo "PASS"
