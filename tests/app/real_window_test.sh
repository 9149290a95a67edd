#!/usr/bin/env bash
# The real maker window on a real X server: type into the memo, click the
# Make button, take a screenshot and read the symbol with zbar, as a phone
# would. Usage: real_window_test.sh QRMAKER [SCREENSHOT.png [TEXT]]
set -euo pipefail
qrmaker=$1
shot=${2:-$(mktemp --suffix=.png)}
text=${3:-"Hello QR 12345"}
for tool in Xvfb xdotool import zbarimg; do
  command -v "$tool" > /dev/null || { echo "missing $tool (scripts/setup.sh installs it)"; exit 1; }
done

# Xvfb picks a free display and writes its number to standard output.
displayfile=$(mktemp)
Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp > "$displayfile" 2> /dev/null &
xvfb=$!
app=""
trap 'kill $app $xvfb 2> /dev/null || true; rm -f "$displayfile"' EXIT
for _ in $(seq 50); do [ -s "$displayfile" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$displayfile")"
export XDG_RUNTIME_DIR=$(mktemp -d)

"$qrmaker" 2> /dev/null &
app=$!
window=""
for _ in $(seq 100); do
  window=$(xdotool search --name '^Form1$' 2> /dev/null | head -1) && [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "the window did not appear"; exit 1; }
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$window")"  # X, Y of the client area

# Into the memo (8, 24, 360 x 121), type, then click Make (376, 24, 80 x 30).
xdotool windowfocus --sync "$window"
xdotool mousemove $((X + 100)) $((Y + 60)) click 1
xdotool type --delay 15 "$text"
xdotool mousemove $((X + 416)) $((Y + 39)) click 1
sleep 1
import -window root -crop "562x548+$X+$Y" +repage "$shot"

read_back=$(zbarimg --quiet --raw "$shot" 2> /dev/null || true)
if [ "$read_back" != "$text" ]; then
  echo "zbar read '$read_back' from the window, expected '$text'"
  exit 1
fi
echo "zbar read the typed text back from the window: $read_back"
