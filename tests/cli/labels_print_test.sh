#!/usr/bin/env bash
# --print: a label sheet sent to a private CUPS queue (cups-pdf) comes out
# on the sheet's own paper at 100 %, whatever the queue's default paper: an
# A4 sheet on a queue whose default is Letter, and a Letter sheet on one
# whose default is A4. The printed page has the sheet's size, its symbols
# read back (zbar), and the first label's symbol lies where the same sheet
# written straight to a PDF has it, within 0.2 mm.
set -euo pipefail
cli=$1
here=$(dirname "$(realpath "$0")")
for tool in cupsd lpadmin pdftoppm pdfinfo zbarimg convert; do
  command -v "$tool" > /dev/null || { echo "missing $tool"; exit 1; }
done
[ -x /usr/lib/cups/backend/cups-pdf ] || { echo "missing cups-pdf (printer-driver-cups-pdf)"; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/qrmaker-labels-print.XXXXXX")
pids=()
printed=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
  wait 2> /dev/null || true
  rm -f "${printed[@]}"
  rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=../support/private_cups.sh
source "$here/../support/private_cups.sh"
start_private_cups "$work"

printf 'PRINT-1\nPRINT-2\nPRINT-3\n' > "$work/rows.txt"
dpi=600

# The box of the dark pixels inside a label's box (millimetres from the
# page's top-left corner), in pixels at $dpi: width height x y.
dark_box() { # picture x y width height
  local px
  px=$(awk -v d=$dpi -v x="$2" -v y="$3" -v w="$4" -v h="$5" \
    'BEGIN { s = d / 25.4; printf "%dx%d+%d+%d", w * s, h * s, x * s, y * s }')
  convert "$1" -crop "$px" +repage -colorspace gray -threshold 50% -negate -trim \
    -format '%w %h %X %Y\n' info:
}

# queue-default sheet-arguments expected-size-name label-1-box(x y w h, mm)
print_on() {
  local default=$1 name=$2 size=$3 box=$4
  shift 4
  lpadmin -p QRMakerTestPDF -o PageSize="$default"
  local sheet=(--batch "$work/rows.txt" "$@")
  "$cli" "${sheet[@]}" -o "$work/direct.pdf"
  mark_printed "$work"
  "$cli" "${sheet[@]}" --print QRMakerTestPDF
  local pdf
  pdf=$(printed_pdf "$work")
  [ -n "$pdf" ] || { echo "$name: no PDF came out of the cups-pdf queue"; exit 1; }
  printed+=("$pdf")
  # cups-pdf creates the file first and writes it as the job runs.
  for _ in $(seq 150); do
    pdfinfo "$pdf" > /dev/null 2>&1 && break
    sleep 0.2
  done
  sleep 0.5
  pdfinfo "$pdf" | grep -qi "Page size: .*($size)" ||
    { echo "$name on a $default queue: the printed page is not $size:"; pdfinfo "$pdf"; exit 1; }
  pdftoppm -r $dpi -gray -singlefile "$pdf" "$work/printed"
  pdftoppm -r $dpi -gray -singlefile "$work/direct.pdf" "$work/direct"
  local read_texts
  read_texts=$(zbarimg -q --raw "$work/printed.pgm" 2> /dev/null | sort | tr '\n' ' ')
  [ "$read_texts" = "PRINT-1 PRINT-2 PRINT-3 " ] ||
    { echo "$name: the printed page reads as '$read_texts'"; exit 1; }
  local pw ph px py dw dh dx dy
  # shellcheck disable=SC2086
  read -r pw ph px py < <(dark_box "$work/printed.pgm" $box)
  # shellcheck disable=SC2086
  read -r dw dh dx dy < <(dark_box "$work/direct.pgm" $box)
  # 0.2 mm is 4.7 pixels at 600 dpi; a page fitted to a printable area or
  # put on other paper moves by millimetres.
  local most=4
  within() { [ $(($1 - $2)) -le $most ] && [ $(($2 - $1)) -le $most ]; }
  if ! within "$pw" "$dw" || ! within "$ph" "$dh" || ! within "${px#+}" "${dx#+}" ||
    ! within "${py#+}" "${dy#+}"; then
    echo "$name on a $default queue: printed label 1 $pw x $ph at $px,$py;" \
      "written $dw x $dh at $dx,$dy (pixels at $dpi dpi)"
    exit 1
  fi
  echo "$name on a $default queue: printed on $size, label 1 at $px,$py as written"
}

# A4-24: 3 x 8 labels of 70 x 37 mm, the first at (0, 0.5).
print_on Letter "A4 sheet" A4 "0 0.5 70 37" --labels A4-24
# Avery 5160: Letter, 3 x 10 labels of 66.68 x 25.4 mm, the first at (4.76, 12.7).
print_on A4 "Letter sheet" letter "4.76 12.7 66.68 25.4" --labels "Avery 5160"
