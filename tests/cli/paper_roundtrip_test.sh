#!/bin/sh
# A file on paper and back: a 2 KB binary file made into a 5-symbol series on
# one sheet, printed to PDF at 0.8 mm a module, the page rendered at 150 dpi
# as a scanner would, degraded (turned a few degrees, blurred, noise, JPEG at
# quality 60) at fixed seeds, and read back by qrmaker-cli --read to the same bytes. A
# piece cut away is named.
# Usage: paper_roundtrip_test.sh QRMAKER_CLI
set -eu
cli=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# The same 2 KB of bytes every run.
LC_ALL=C awk 'BEGIN { srand(7); for (i = 0; i < 2048; i++) printf "%c", int(rand() * 256) }' >"$dir/file.bin"
"$cli" -i "$dir/file.bin" --mode connect --count 5 --column 3 --dpi 300 --module-mm 0.8 \
  -o "$dir/sheet.pdf"
pdftoppm -r 150 -png -singlefile "$dir/sheet.pdf" "$dir/page"

# seed angle blur noise
for damage in "1 3 0x0.8 0.4" "2 -2.5 0x1.0 0.5" "3 4 0x0.6 0.3"; do
  set -- $damage
  convert "$dir/page.png" -seed "$1" -background white -rotate "$2" -blur "$3" \
    -attenuate "$4" +noise Gaussian -quality 60 "$dir/photo.jpg"
  if ! "$cli" --read "$dir/photo.jpg" -o "$dir/back.bin"; then
    echo "FAIL: the page damaged by '$damage' does not read back" >&2
    exit 1
  fi
  if ! cmp -s "$dir/file.bin" "$dir/back.bin"; then
    echo "FAIL: the page damaged by '$damage' reads back as other bytes" >&2
    exit 1
  fi
done

# The right-hand third of the page cut away: pieces 3 and 6 of 5 do not
# exist, so piece 3 alone is missing.
width=$(identify -format '%w' "$dir/page.png")
convert "$dir/page.png" -crop "$((width * 2 / 3))x+0+0" +repage "$dir/cut.png"
status=0
"$cli" --read "$dir/cut.png" >/dev/null 2>"$dir/err" || status=$?
if [ "$status" -ne 3 ] || ! grep -q "missing 3 of 5" "$dir/err"; then
  echo "FAIL: a cut page gives status $status and: $(cat "$dir/err")" >&2
  exit 1
fi
echo "paper round trip: 3 damaged pages read back, a cut one named"
