#!/bin/sh
# Photos of a printed 12-piece series sheet (version 6-L, 4 px a module,
# 1500 bytes of Shift_JIS), made with ImageMagick, read by qrmaker-cli --read,
# by --read without its second reader (a copy of qrmaker-cli beside the zxing
# module only), by zbar (zbarimg) and by zxing-cpp (qrmaker-zxing-count):
# pieces read, whether the series is rebuilt, and qrmaker's time.
# With OTHER_BUILD_DIR, the 12-megapixel table also times that build's --read
# on the same photos, side by side (an earlier commit, say).
# Usage: bench/photo_read_bench.sh BUILD_DIR [OTHER_BUILD_DIR]
set -eu
build=${1:-build}
other=${2:-}
cli="$build/bin/qrmaker-cli"
zxing="$build/bin/qrmaker-zxing-count"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# qrmaker-cli finds its modules relative to its own folder.
module=$(cd "$build" && find . -path ./_CPack_Packages -prune -o -name qrmaker-zxing-reader.so -print | head -1)
mkdir -p "$work/nozbar/bin" "$work/nozbar/$(dirname "$module")"
cp "$cli" "$work/nozbar/bin/"
ln -s "$(cd "$build" && pwd)/$module" "$work/nozbar/$module"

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
photo steep.png -virtual-pixel white -distort Perspective 0,0,200,150,784,0,784,0,0,672,0,672,784,672,600,672
photo lens.png -distort Barrel '0.0 0.0 -0.1 1.1'

# The pieces of the first record --read --partial --info gives (its Index= line).
pieces() { # program picture
  index=$("$1" --read --partial --info -o /dev/null "$2" 2>&1 | sed -n 's/^Index=//p' | head -1)
  case "$index" in
  *-*) echo $((${index#*-} - ${index%-*} + 1)) ;;
  "") echo 0 ;;
  *) echo "$index" | tr ',' '\n' | grep -c . ;;
  esac
}

printf '| picture | --read pieces | rebuilt | time (s) | without zbar | zbar | zxing-cpp |\n'
printf '|---|---|---|---|---|---|---|\n'
for f in clean.png turned1.png turned2.png turned5.png turned7.png turned10.png turned15.png \
  turned30.png turned45.png noise.png jpeg40.jpg half.png light.png blur.png perspective.png \
  combined.jpg all.jpg steep.png lens.png; do
  start=$(date +%s.%N)
  if "$cli" --read "$work/$f" >"$work/out" 2>/dev/null && cmp -s "$work/out" "$work/data.sjis"; then
    rebuilt=yes
  else
    rebuilt=no
  fi
  end=$(date +%s.%N)
  found=$(pieces "$cli" "$work/$f")
  alone=$(pieces "$work/nozbar/bin/qrmaker-cli" "$work/$f")
  # zbar joins a whole structured append series into one result.
  zbar=$(zbarimg -q "$work/$f" 2>/dev/null | grep -c '^QR-Code:' || true)
  zx=$(convert "$work/$f" -colorspace gray -depth 8 pgm:- | "$zxing")
  printf '| %s | %s | %s | %.2f | %s | %s | %s |\n' "$f" "$found" "$rebuilt" \
    "$(echo "$end - $start" | bc)" "$alone" "$zbar" "$zx"
done

# 12-megapixel photos (4000 x 3000 JPEG): the sheet scaled 4 times, clean;
# a hard one every piece of which the passes read; one tilted so steeply that
# zbar finds some; the hard one with two pieces cut out, where every pass and
# zbar run; 3 times as large, turned 30 degrees and blurred; dim at one side, blurred and
# coarse JPEG; and a dense sheet (16 symbols of version 20, modules about 6
# pixels wide) turned and tilted. Pieces read with and without zbar, by zbar
# and by zxing-cpp; CPU time (user + system), wall clock and memory of one
# --read, and zbarimg's CPU time on the same photo.
big="-filter point -resize 400% -background white"
frame="-gravity center -extent 4000x3000"
steep4="-virtual-pixel white -distort Perspective 0,0,800,600,3136,0,3136,0,0,2688,0,2688,3136,2688,2400,2688"
tilt4="-virtual-pixel white -distort Perspective 0,0,312,224,3136,0,2980,0,0,2688,0,2688,3136,2688,3136,2352"
# shellcheck disable=SC2086
photo big-clean.jpg $big $frame -quality 90
# shellcheck disable=SC2086
photo big-hard.jpg $big $frame -rotate 5 $tilt4 $frame -blur 0x4 -attenuate 0.5 +noise Gaussian \
  -quality 80
# shellcheck disable=SC2086
photo big-steep.jpg $big $steep4 $frame -blur 0x2 -quality 80
convert "$work/big-hard.jpg" -fill white -draw "rectangle 1700,1300 2300,1800" -quality 80 \
  "$work/big-cut.jpg"
# shellcheck disable=SC2086
photo big-turned30.jpg -filter point -resize 300% -background white -rotate 30 $frame -blur 0x3 -quality 85
# shellcheck disable=SC2086
photo big-dim.jpg $big $frame \( -size 4000x3000 gradient:white-gray35 -rotate 90 \) \
  -compose multiply -composite -blur 0x3 -quality 50
head -c 5250 /dev/zero | tr '\0' 7 >"$work/dense.txt"
"$cli" -i "$work/dense.txt" --count 16 -v 20 -l M --pxmag 2 --column 4 -o "$work/dense.png"
# shellcheck disable=SC2086
convert -seed 1 "$work/dense.png" -background white -filter point -resize 300% $frame -rotate 4 \
  -virtual-pixel white -distort Perspective '0,0 200,150 4000,0 3900,0 0,3000 0,3000 4000,3000 4000,2850' \
  $frame -blur 0x2 -attenuate 0.4 +noise Gaussian -quality 85 "$work/big-dense.jpg"

cpu() { # program arguments... : the CPU seconds, wall seconds and largest memory (KB) of one run
  /usr/bin/time -f '%U %S %e %M' -o "$work/time" "$@" >/dev/null 2>&1 || true
  # The last line: time notes a failed run's status on a line before it.
  tail -n 1 "$work/time" | awk '{ printf "%.2f %.2f %d", $1 + $2, $3, $4 }'
}

printf '\n| 12-megapixel picture | --read pieces | without zbar | zbar | zxing-cpp | CPU (s) | wall (s) | largest memory (MB) |%s zbarimg CPU (s) |\n' \
  "${other:+ earlier build CPU (s) |}"
printf '|---|---|---|---|---|---|---|---|%s---|\n' "${other:+---|}"
for f in big-clean.jpg big-hard.jpg big-steep.jpg big-cut.jpg big-turned30.jpg big-dim.jpg \
  big-dense.jpg; do
  # shellcheck disable=SC2046
  set -- $(cpu "$cli" --read --partial -o /dev/null "$work/$f")
  earlier=
  [ -n "$other" ] && earlier=" $(cpu "$other/bin/qrmaker-cli" --read --partial -o /dev/null "$work/$f" | cut -d' ' -f1) |"
  series=$(zbarimg -q "$work/$f" 2>/dev/null | grep -c '^QR-Code:' || true)
  zx=$(convert "$work/$f" -colorspace gray -depth 8 pgm:- | "$zxing")
  printf '| %s | %s | %s | %s | %s | %s | %s | %d |%s %s |\n' "$f" "$(pieces "$cli" "$work/$f")" \
    "$(pieces "$work/nozbar/bin/qrmaker-cli" "$work/$f")" "$series" "$zx" "$1" "$2" $(($3 / 1024)) \
    "$earlier" "$(cpu zbarimg -q "$work/$f" | cut -d' ' -f1)"
done

# Symbols of no series: sheets of 12 and 30 independent pieces (--mode plus)
# tilted, bent by a lens, in uneven light and all of those with blur, noise
# and JPEG; a mirrored symbol, a light-on-dark one, and an rMQR R13x77
# turned. Records --read writes, symbols zbar and zxing-cpp read, and the
# CPU time of --read (with the earlier build's beside it) and of zbarimg.
# 40 capitals and digits a piece.
awk 'BEGIN { srand(7); s = ""; for (i = 0; i < 1200; i++) s = s substr("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", int(rand() * 36) + 1, 1); printf "%s", s }' >"$work/plus30.txt"
head -c 480 "$work/plus30.txt" >"$work/plus12.txt"
"$cli" -i "$work/plus12.txt" --mode plus --count 12 --column 4 -v 3 --pxmag 3 -o "$work/plus12.png"
"$cli" -i "$work/plus30.txt" --mode plus --count 30 --column 6 -v 2 --pxmag 3 -o "$work/plus30.png"
"$cli" --reverse --pxmag 4 -o "$work/mirrored.png" "seen from behind 0123"
"$cli" --pxmag 4 -o "$work/plain.png" "light on dark 0123"
"$cli" --symbol rmqr -v R13x77 --pxmag 4 -o "$work/rmqr.png" "rMQR R13x77 0123"
view() { # from name operations...
  from=$1 name=$2
  shift 2
  convert -seed 1 "$work/$from" -background white -virtual-pixel white "$@" "$work/$name"
}
for n in 12 30; do
  view "plus$n.png" "plus$n-tilted.png" -distort Perspective '0,0 %[fx:w*0.1],0 %w,0 %[fx:w*0.9],0 0,%h 0,%h %w,%h %w,%[fx:h*0.8]'
  view "plus$n.png" "plus$n-lens.png" -distort Barrel '0.0 0.0 -0.08 1.08'
  view "plus$n.png" "plus$n-light.png" \( +clone -sparse-color Barycentric '0,0 white %w,%h gray35' \) -compose multiply -composite
  view "plus$n.png" "plus$n-all.jpg" -rotate 5 -distort Barrel '0.0 0.0 -0.06 1.06' \( +clone -sparse-color Barycentric '0,0 white %w,%h gray40' \) -compose multiply -composite -blur 0x1 -attenuate 0.3 +noise Gaussian -quality 70
done
view mirrored.png mirrored-turned.png -rotate 20
view plain.png negative.png -negate -background black -rotate 33
view rmqr.png rmqr-turned.jpg -rotate 12 -quality 80

records() { # picture: the records --read writes (a single one has no Series= line)
  out=$("$cli" --read "$1" 2>/dev/null | grep -ac '^Series=' || true)
  if [ "$out" = 0 ] && "$cli" --read -o /dev/null "$1" 2>/dev/null; then out=1; fi
  echo "$out"
}
printf '\n| picture | --read records | zbar | zxing-cpp | CPU (s) |%s zbarimg CPU (s) |\n' \
  "${other:+ earlier build CPU (s) |}"
printf '|---|---|---|---|---|%s---|\n' "${other:+---|}"
for f in plus12.png plus12-tilted.png plus12-lens.png plus12-light.png plus12-all.jpg plus30.png \
  plus30-tilted.png plus30-lens.png plus30-light.png plus30-all.jpg mirrored-turned.png \
  negative.png rmqr-turned.jpg; do
  earlier=
  [ -n "$other" ] && earlier=" $(cpu "$other/bin/qrmaker-cli" --read -o /dev/null "$work/$f" | cut -d' ' -f1) |"
  zb=$(zbarimg -q "$work/$f" 2>/dev/null | grep -c '^QR-Code:' || true)
  zx=$(convert "$work/$f" -colorspace gray -depth 8 pgm:- | "$zxing")
  printf '| %s | %s | %s | %s | %s |%s %s |\n' "$f" "$(records "$work/$f")" "$zb" "$zx" \
    "$(cpu "$cli" --read -o /dev/null "$work/$f" | cut -d' ' -f1)" "$earlier" \
    "$(cpu zbarimg -q "$work/$f" | cut -d' ' -f1)"
done
