#!/usr/bin/env bash
# What a first run of the built program gives with no size option: pictures
# whose modules a phone reads (4 pixels at 96 dpi, the same size on paper at
# another --dpi as far as 10 pixels go; --pxmag 1 still 1); comments in
# points on paper at any --dpi, in the bitmap and the vector formats alike;
# a character device written into; a batch's folder made.
# Usage: picture_defaults_test.sh QRMAKER_CLI
set -euo pipefail
cli=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "$*"; exit 1; }

# The side in modules (quiet zone included) of a version.
side_of() { echo $((17 + 4 * $1 + 8)); }
width_of() { identify -format '%w' "$1"; }

# Module size: the picture's width over the symbol's modules.
for case in "96::4" "96:--pxmag 1:1" "96:--pxmag 3:3" "200::8" "300::10" "48::4"; do
  IFS=: read -r dpi option px <<< "$case"
  # shellcheck disable=SC2086
  "$cli" --dpi "$dpi" $option --info -o sym.png https://example.com/hello 2> info
  version=$(sed -n 's/^Version=//p' info)
  expected=$(($(side_of "$version") * px))
  [ "$(width_of sym.png)" = "$expected" ] ||
    fail "--dpi $dpi $option: $(width_of sym.png) pixels wide, not $expected ($px a module)"
done
# The first picture of a newcomer reads, in every bitmap and vector format.
for format in png bmp svg pdf; do
  "$cli" -o "hello.$format" https://example.com/hello
  picture=hello.$format
  case $format in
    svg) rsvg-convert -b white -o hello-svg.png hello.svg && picture=hello-svg.png ;;
    pdf) pdftoppm -r 96 -png -singlefile hello.pdf hello-pdf && picture=hello-pdf.png ;;
  esac
  [ "$(zbarimg --quiet --raw "$picture" 2> /dev/null)" = https://example.com/hello ] ||
    fail "zbar does not read the default .$format picture"
done
# The PBM forms stay the module grid, 1 pixel a module.
"$cli" --pbm "1" | sed -n 3p | grep -qx "29 29" || fail "--pbm is not 1 pixel a module"

# Comments: 12 points is 50 pixels at 300 dpi (12 / 72 inch), in an SVG's
# font size and in a PNG's letters, which are 300/96 times those at 96 dpi.
"$cli" --dpi 300 --font-size 12 --comment-down "INVOICE 42" -o invoice.svg INV-42
grep -q 'font-size="50"' invoice.svg || fail "12 pt at 300 dpi: $(grep -o 'font-size="[0-9]*"' invoice.svg)"
letters_height() {
  # The comment's letters: the rows the comment adds below the symbol's
  # cell, cropped to their ink.
  "$cli" --dpi "$1" --pxmag 4 -o "n$1.png" H
  "$cli" --dpi "$1" --pxmag 4 --font-size 12 --comment-down "HHHH" -o "c$1.png" H
  local cell
  cell=$(identify -format '%h' "n$1.png")
  convert "c$1.png" -crop "100%x100%+0+$cell" +repage -threshold 50% -trim -format '%h' info:
}
low=$(letters_height 96)
high=$(letters_height 300)
# 12 pt capitals are some 8.7 pt high: 11 to 12 pixels at 96 dpi, 36 at 300.
[ "$low" -ge 10 ] && [ "$low" -le 13 ] || fail "12 pt capitals at 96 dpi are $low pixels high"
[ $((high * 96 * 100 / (low * 300))) -ge 90 ] && [ $((high * 96 * 100 / (low * 300))) -le 110 ] ||
  fail "12 pt capitals are $low pixels at 96 dpi and $high at 300 dpi"
# The PDF and EPS pages draw the same text size in points.
"$cli" --dpi 300 --font-size 12 --comment-down "INVOICE 42" -o invoice.pdf INV-42
pdftotext -bbox invoice.pdf - | grep -o 'yMin="[0-9.]*" xMax="[0-9.]*" yMax="[0-9.]*">INVOICE' |
  awk -F'"' '{ h = $6 - $2; if (h < 10 || h > 16) { print "the PDF comment is " h " pt high"; exit 1 } }'
"$cli" --dpi 1000 --font-size 500 --comment-down x -o big.svg x 2> err && fail "a 6944-pixel font was drawn"
grep -q "pixels high" err || fail "a font too large for its --dpi: $(cat err)"

# A character device is written into, whatever its name.
"$cli" -o /dev/null "to nowhere" || fail "-o /dev/null was refused"
"$cli" -o /dev/stdout "to a pipe" | head -c 8 | od -An -c | grep -q "P   N   G" ||
  fail "-o /dev/stdout did not give a PNG"

# A batch's folder is made, one level; a missing parent is named.
printf 'A-1\nA-2\r' > lines.txt
"$cli" --batch lines.txt -o made/ || fail "the batch into made/ failed"
[ -f made/1.png ] && [ -f made/2.png ] || fail "made/ holds: $(ls made)"
status=0
"$cli" --batch lines.txt -o missing/deeper/ 2> err || status=$?
[ "$status" = 2 ] && grep -q "nor its parent 'missing'" err || fail "missing/deeper/: exit $status, $(cat err)"
[ ! -e missing ] || fail "missing/ was made for a folder two levels down"
echo "defaults: modules of 4 to 10 pixels, 12 pt comments at any dpi, devices and batch folders"
