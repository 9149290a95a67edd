#!/bin/sh
# Photos of a printed 12-piece series sheet (version 6-L, 4 px a module,
# 1500 bytes of Shift_JIS), made with ImageMagick, read by qrmaker-cli --read,
# zbar (zbarimg) and zxing-cpp (qrmaker-zxing-count): pieces read, whether
# the series is rebuilt, and qrmaker's time.
# Usage: bench/photo_read_bench.sh BUILD_DIR
set -eu
build=${1:-build}
cli="$build/bin/qrmaker-cli"
zxing="$build/bin/qrmaker-zxing-count"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work/data.sjis" <<'PY'
import sys
out = b''
i = 0
while len(out) < 1500:
    out += bytes([0x88 + i * 7 % 8, 0x9F + i * 13 % 90])
    i += 1
open(sys.argv[1], 'wb').write(out)
PY
"$cli" -i "$work/data.sjis" --count 12 -v 6 -l L --pxmag 4 --column 4 -o "$work/sheet.png"
tilt="-virtual-pixel white -distort Perspective 0,0,78,56,784,0,745,0,0,672,0,672,784,672,784,588"

photo() { # name operations...
  name=$1
  shift
  convert -seed 1 "$work/sheet.png" -background white "$@" "$work/$name"
}
photo clean.png
for a in 1 2 5 7 10 15 30 45; do photo "turned$a.png" -rotate "$a"; done
photo noise.png -attenuate 0.5 +noise Gaussian
photo jpeg40.jpg -quality 40
photo half.png -resize 50%
photo light.png \( -size 784x672 gradient:white-gray40 \) -compose multiply -composite
photo blur.png -blur 0x1.5
# shellcheck disable=SC2086
photo perspective.png $tilt
photo combined.jpg -rotate 7 -blur 0x1 -attenuate 0.3 +noise Gaussian -quality 50
# shellcheck disable=SC2086
photo all.jpg -rotate 7 $tilt -blur 0x1.5 -attenuate 0.5 +noise Gaussian -quality 40

printf '| picture | --read pieces | rebuilt | time (s) | zbar | zxing-cpp |\n|---|---|---|---|---|---|\n'
for f in clean.png turned1.png turned2.png turned5.png turned7.png turned10.png turned15.png \
  turned30.png turned45.png noise.png jpeg40.jpg half.png light.png blur.png perspective.png \
  combined.jpg all.jpg; do
  start=$(date +%s.%N)
  if "$cli" --read "$work/$f" >"$work/out" 2>/dev/null && cmp -s "$work/out" "$work/data.sjis"; then
    rebuilt=yes
  else
    rebuilt=no
  fi
  end=$(date +%s.%N)
  index=$("$cli" --read --partial --info -o /dev/null "$work/$f" 2>&1 | sed -n 's/^Index=//p' | head -1)
  case "$index" in
  *-*) pieces=$((${index#*-} - ${index%-*} + 1)) ;;
  "") pieces=0 ;;
  *) pieces=$(echo "$index" | tr ',' '\n' | grep -c .) ;;
  esac
  # zbar joins a whole structured append series into one result.
  zbar=$(zbarimg -q "$work/$f" 2>/dev/null | grep -c '^QR-Code:' || true)
  zx=$(convert "$work/$f" -colorspace gray -depth 8 pgm:- | "$zxing")
  printf '| %s | %s | %s | %.2f | %s | %s |\n' "$f" "$pieces" "$rebuilt" \
    "$(echo "$end - $start" | bc)" "$zbar" "$zx"
done
