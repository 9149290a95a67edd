#!/usr/bin/env bash
# --print: a label sheet sent to a private CUPS queue (cups-pdf) comes out
# at 100 %: the printed page is A4, its symbols read back (zbar), and the
# symbols' dark box on the page is the box of the same sheet written
# straight to a PDF, within a pixel at 300 dpi.
set -euo pipefail
cli=$1
here=$(dirname "$(realpath "$0")")
for tool in cupsd lpadmin pdftoppm pdfinfo zbarimg convert; do
  command -v "$tool" > /dev/null || { echo "missing $tool"; exit 1; }
done
[ -x /usr/lib/cups/backend/cups-pdf ] || { echo "missing cups-pdf (printer-driver-cups-pdf)"; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/qrmaker-labels-print.XXXXXX")
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
  wait 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=../support/private_cups.sh
source "$here/../support/private_cups.sh"
start_private_cups "$work"
mark_printed "$work"

printf 'text,comment\nPRINT-1,First\nPRINT-2,Second\nPRINT-3,Third\n' > "$work/rows.csv"
sheet=(--batch "$work/rows.csv" --batch-format csv --labels A4-24)
"$cli" "${sheet[@]}" -o "$work/direct.pdf"
"$cli" "${sheet[@]}" --print QRMakerTestPDF

pdf=$(printed_pdf "$work")
[ -n "$pdf" ] || { echo "no PDF came out of the cups-pdf queue"; exit 1; }
trap 'rm -f "$pdf"; cleanup' EXIT
# cups-pdf creates the file first and writes it as the job runs.
for _ in $(seq 150); do
  pdfinfo "$pdf" > /dev/null 2>&1 && break
  sleep 0.2
done
sleep 0.5

pdfinfo "$pdf" | grep -q 'Page size: .*(A4)' ||
  { echo "the printed page is not A4:"; pdfinfo "$pdf"; exit 1; }
pdftoppm -r 300 -png -singlefile "$pdf" "$work/printed"
pdftoppm -r 300 -png -singlefile "$work/direct.pdf" "$work/direct"
read_texts=$(zbarimg -q --raw "$work/printed.png" 2> /dev/null | sort | tr '\n' ' ')
[ "$read_texts" = "PRINT-1 PRINT-2 PRINT-3 " ] ||
  { echo "the printed page reads as '$read_texts'"; exit 1; }
# The symbols alone: the captions are cut off by keeping the top 35 mm.
dark_box() {
  convert "$1" -crop 2480x413+0+0 +repage -colorspace gray -threshold 50% -negate -trim \
    -format '%w %h %X %Y\n' info:
}
read -r pw ph px py < <(dark_box "$work/printed.png")
read -r dw dh dx dy < <(dark_box "$work/direct.png")
# A page fitted to a printable area would be some 4 % smaller: the sizes
# agree within 0.5 %, the places within 3 pixels (0.25 mm; the queue's
# Ghostscript rounds the page to whole points).
near() { [ $((($1 - $2) * 1000)) -le $(($3 * $2)) ] && [ $((($2 - $1) * 1000)) -le $(($3 * $2)) ]; }
close() { [ $(($1 - $2)) -le 3 ] && [ $(($2 - $1)) -le 3 ]; }
if ! near "$pw" "$dw" 5 || ! near "$ph" "$dh" 5 || ! close "${px#+}" "${dx#+}" ||
  ! close "${py#+}" "${dy#+}"; then
  echo "printed box $pw x $ph at $px,$py; written $dw x $dh at $dx,$dy (pixels at 300 dpi)"
  exit 1
fi
echo "printed at 100 %: $pw x $ph at $px,$py as written"
