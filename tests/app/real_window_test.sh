#!/usr/bin/env bash
# The real maker window on a real X server with a window manager (openbox)
# and a PDF printer queue (cups-pdf), each started here and stopped at the end:
# type into the memo, click the Make button, read the symbol on the screen
# with zbar as a phone would; click the background quickly and check that the
# window stays put; drag it by its background and check that it stays where
# it was let go; print through the print dialog, and read the printed page at
# 300 dpi, checking that the symbol has the size it has on the screen and
# that the job's title names the text;
# paste a text with no Shift_JIS form, accept the offer of UTF-8 and read
# that symbol back; last, print the box's lines on a sheet of labels from
# the label dialog and check that the sheet came out on its paper with every
# label readable inside its own label.
# Usage: real_window_test.sh QRMAKER [SCREENSHOT.png [TEXT [PAGE.png]]]
set -euo pipefail
qrmaker=$1
work=$(mktemp -d)
shot=${2:-$work/window.png}
text=${3:-"Hello QR 12345"}
page_shot=${4:-$work/page.png}
for tool in Xvfb openbox xdotool xclip import zbarimg cupsd lpadmin pdftoppm convert; do
  command -v "$tool" > /dev/null || { echo "missing $tool (scripts/setup.sh installs it)"; exit 1; }
done
[ -x /usr/lib/cups/backend/cups-pdf ] || { echo "missing cups-pdf (printer-driver-cups-pdf)"; exit 1; }

# Reads the symbol in a picture with zbar, as a phone would; fails unless it
# holds the text. Usage: expect_zbar PICTURE TEXT WHERE
expect_zbar() {
  local read_back
  read_back=$(zbarimg --quiet --raw "$1" 2> /dev/null || true)
  if [ "$read_back" != "$2" ]; then
    echo "zbar read '$read_back' from $3, expected '$2'"
    exit 1
  fi
  echo "zbar read '$read_back' back from $3"
}

pids=()
pdf=""
sheet_pdf=""
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
  wait 2> /dev/null || true
  [ -n "$pdf" ] && rm -f "$pdf"
  [ -n "$sheet_pdf" ] && rm -f "$sheet_pdf"
  rm -rf "$work"
}
trap cleanup EXIT

# ---- the X server and the window manager ------------------------------------
# Xvfb picks a free display and writes its number to standard output.
Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp > "$work/display" 2> /dev/null &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$work/display")"
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
# The window remembers its place and folders here, not in the user's settings.
export XDG_CONFIG_HOME=$work/config
openbox > /dev/null 2>&1 &
pids+=($!)

# ---- a private CUPS with one PDF queue, the default printer -----------------
# shellcheck source=../support/private_cups.sh
source "$(dirname "$0")/../support/private_cups.sh"
start_private_cups "$work"
mark_printed "$work"

# The first window whose title matches, waiting up to 10 s (empty if none).
window_named() {
  local found=""
  for _ in $(seq 100); do
    found=$(xdotool search --name "$1" 2> /dev/null | head -1) && [ -n "$found" ] && break
    sleep 0.1
  done
  echo "$found"
}

# ---- make a symbol and read it from the screen --------------------------------
"$qrmaker" 2> /dev/null &
pids+=($!)
window=$(window_named '^QRコード作成$')
[ -n "$window" ] || { echo "the window did not appear"; exit 1; }
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$window")" # X, Y of the client area

# Into the memo (8, 24, 360 x 121), type, then click Make (376, 24, 80 x 30).
xdotool windowactivate --sync "$window" 2> /dev/null || xdotool windowfocus --sync "$window"
xdotool mousemove $((X + 100)) $((Y + 60)) click 1
xdotool type --delay 15 "$text"
xdotool mousemove $((X + 416)) $((Y + 39)) click 1
sleep 1
import -window root -crop "562x548+$X+$Y" +repage "$shot"
expect_zbar "$shot" "$text" "the window"

# ---- quick clicks on the white background leave the window in place -----------
x0=$X
y0=$Y
for click in $(seq 15); do
  xdotool mousemove $((x0 + 300)) $((y0 + 450)) click 1
  # Were the window stuck to the pointer after the click, it would follow this move.
  xdotool mousemove $((x0 + 200)) $((y0 + 350))
  sleep 0.15
  eval "$(xdotool getwindowgeometry --shell "$window")"
  if [ "$X" -ne "$x0" ] || [ "$Y" -ne "$y0" ]; then
    echo "after click $click of 15 on the background the window moved by ($((X - x0)), $((Y - y0)))"
    exit 1
  fi
done
echo "15 quick clicks on the background left the window at ($X, $Y)"

# ---- drag the window by its white background -----------------------------------
xdotool mousemove $((X + 300)) $((Y + 450)) mousedown 1
for step in 1 2 3 4 5 6; do
  xdotool mousemove $((X + 300 + 20 * step)) $((Y + 450 + 10 * step))
  sleep 0.05
done
xdotool mouseup 1
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$window")"
if [ $((X - x0)) -lt 115 ] || [ $((X - x0)) -gt 125 ] ||
  [ $((Y - y0)) -lt 55 ] || [ $((Y - y0)) -gt 65 ]; then
  echo "dragged by (120, 60), the window moved by ($((X - x0)), $((Y - y0)))"
  exit 1
fi
echo "the window ended where it was dragged: moved by ($((X - x0)), $((Y - y0)))"

# ---- print through the print dialog and the CUPS PDF queue ------------------
xdotool mousemove $((X + 515)) $((Y + 127)) click 1 # Print (475, 112, 80 x 30)
dialog=$(window_named '^印刷 - QRコード作成$')
[ -n "$dialog" ] || { echo "the print dialog did not appear"; exit 1; }
sleep 1 # the preview is drawn
[ -n "${DIALOG_SHOT:-}" ] && import -window root "$DIALOG_SHOT"
xdotool key Return # 印刷, the default button
pdf=$(printed_pdf "$work")
[ -n "$pdf" ] || { echo "no PDF came out of the cups-pdf queue"; exit 1; }
# cups-pdf names the file after the job's title, which names the text.
case $(basename "$pdf") in
  *"${text// /_}"*) echo "the printed file is named $(basename "$pdf")" ;;
  *) echo "the printed file $(basename "$pdf") does not name the text '$text'"; exit 1 ;;
esac
sleep 0.5 # cups-pdf finishes writing before it ends the job
pdftoppm -r 300 -png -singlefile "$pdf" "$work/rendered"
cp "$work/rendered.png" "$page_shot"
expect_zbar "$page_shot" "$text" "the printed page"
# The symbol's dark box on the page at 300 dpi against its box on the
# screen (the symbol's place from (48, 220) down), a screen pixel being 1/96 inch.
dark_box() { convert "$@" -colorspace gray -threshold 50% -trim -format '%w %h\n' info:; }
read -r width height < <(dark_box "$page_shot")
read -r screen_width _ < <(dark_box "$shot" -crop 514x328+48+220 +repage)
expected=$((screen_width * 300 / 96))
for side in "$width" "$height"; do
  if [ $((side * 100)) -lt $((expected * 95)) ] || [ $((side * 100)) -gt $((expected * 105)) ]; then
    echo "the printed symbol is $width x $height pixels at 300 dpi, expected $expected" \
      "($screen_width screen pixels)"
    exit 1
  fi
done
echo "the printed symbol is $width x $height pixels at 300 dpi" \
  "($(awk "BEGIN { printf \"%.1f\", $width * 25.4 / 300 }") mm), expected $expected" \
  "($screen_width screen pixels)"

# ---- a text with no Shift_JIS form, made in UTF-8 -------------------------------
utf8_text="café crème"
xdotool mousemove $((X + 181)) $((Y + 154)) click 1 # Clear (144, 144, 75 x 20)
printf %s "$utf8_text" | xclip -selection clipboard -i 2> /dev/null # served in the background
xdotool mousemove $((X + 100)) $((Y + 60)) click 1 key ctrl+v
xdotool mousemove $((X + 416)) $((Y + 39)) click 1
sleep 1
xdotool key alt+y # "はい(Y)": make it in UTF-8
sleep 1
import -window root -crop "562x548+$X+$Y" +repage "$work/utf8.png"
expect_zbar "$work/utf8.png" "$utf8_text" "the symbol made in UTF-8"

# ---- a sheet of labels from the label dialog ----------------------------------
labels=("SHEET LABEL 1" "SHEET LABEL 2" "SHEET LABEL 3")
xdotool mousemove $((X + 181)) $((Y + 154)) click 1 # Clear
printf '%s\n' "${labels[@]}" | xclip -selection clipboard -i 2> /dev/null
xdotool mousemove $((X + 100)) $((Y + 60)) click 1 key ctrl+v
mark_printed "$work"
xdotool mousemove $((X + 515)) $((Y + 160)) click 1 # ラベル印刷… (475, 148, 80 x 24)
dialog=$(window_named '^ラベル印刷')
[ -n "$dialog" ] || { echo "the label dialog did not appear"; exit 1; }
xdotool windowactivate --sync "$dialog" 2> /dev/null || xdotool windowfocus --sync "$dialog"
sleep 2 # the sheets are listed and the preview drawn
[ -n "${LABELS_SHOT:-}" ] && import -window root "$LABELS_SHOT"
xdotool key Return # 印刷, the default button, on the first sheet: A4-12
sheet_pdf=$(printed_pdf "$work")
[ -n "$sheet_pdf" ] || { echo "no label sheet came out of the cups-pdf queue"; exit 1; }
paper=""
for _ in $(seq 50); do # cups-pdf may still be writing it
  paper=$(pdfinfo "$sheet_pdf" 2> /dev/null | sed -n 's/^Page size: *//p' || true)
  [ -n "$paper" ] && break
  sleep 0.2
done
case $paper in
  *"(A4)"*) echo "the label sheet came out on $paper" ;;
  *) echo "the label sheet came out on '$paper', not on the sheet's A4 paper"; exit 1 ;;
esac
dpi=150
pdftoppm -r $dpi -png -singlefile "$sheet_pdf" "$work/sheet"
# A4-12: 2 x 6 labels of 99 x 45 mm, 3 mm apart across, centred on the page:
# columns from 4.5 and 106.5 mm, rows from 13.5 mm. Each label is cut out
# of the page; its symbol must read as its line, and its ink (trimmed) must
# not reach the label's edges.
px() { awk "BEGIN { printf \"%d\", ($1) * $dpi / 25.4 }"; }
cell_w=$(px 99)
cell_h=$(px 45)
for i in 0 1 2; do
  left=$(px "4.5 + 102 * $((i % 2))")
  top=$(px "13.5 + 45 * $((i / 2))")
  convert "$work/sheet.png" -crop "${cell_w}x${cell_h}+${left}+${top}" +repage "$work/label$i.png"
  expect_zbar "$work/label$i.png" "${labels[$i]}" "label $((i + 1)) of the printed sheet"
  read -r w h x y < <(convert "$work/label$i.png" -colorspace gray -threshold 50% -trim \
    -format '%w %h %X %Y\n' info:)
  x=${x#+}
  y=${y#+}
  if [ "$x" -le 0 ] || [ "$y" -le 0 ] || [ $((x + w)) -ge "$cell_w" ] || [ $((y + h)) -ge "$cell_h" ]; then
    echo "label $((i + 1)): its ink ($w x $h at $x, $y) reaches the edge of its label ($cell_w x $cell_h)"
    exit 1
  fi
  echo "label $((i + 1)) lies inside its label: ink $w x $h at ($x, $y) of $cell_w x $cell_h"
done
