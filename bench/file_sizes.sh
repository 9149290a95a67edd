#!/usr/bin/env bash
# File sizes of the same symbols written by qrmaker-cli, qrencode and segno:
# PNG, SVG, EPS and PDF, at 1 and at several pixels per module, each file
# read back (zbarimg, through rsvg-convert, Ghostscript or pdftoppm for the
# vector formats) before it is counted ("unread" when it does not read back). The table goes to standard output.
#
# Usage: bench/file_sizes.sh [QRMAKER_CLI]
set -euo pipefail
cli=$(realpath "${1:-build/bin/qrmaker-cli}")
python=/usr/bin/python3 # Debian's, which has python3-segno
work=$(mktemp -d "${TMPDIR:-/tmp}/qrmaker-file-sizes.XXXXXX")
trap 'rm -rf "$work"' EXIT

# A 1020-byte URL in version 40-H, and the batch benchmark's label line in 4-M.
long="https://example.com/archive?q=$(head -c 990 /dev/zero | tr '\0' 'a')"
short="https://inventory.example.com/item/000042?loc=A42"

ours() { "$cli" -v "$2" -l "$3" --pxmag "$4" -o "$5" "$1"; }
qrenc() { # text version level scale file
  local type=${5##*.}
  qrencode -v "$2" -l "$3" -s "$4" -m 4 -t "${type^^}" -o "$5" "$1"
}
segno_save() {
  "$python" -c 'import sys, segno
segno.make_qr(sys.argv[1], version=int(sys.argv[2]), error=sys.argv[3].lower(),
              boost_error=False).save(sys.argv[5], scale=int(sys.argv[4]))' "$@"
}

# The text the file shows, through the reader for its format.
shown() {
  case $1 in
  *.png) convert "$1" -scale 400% "$1.big.png" && zbarimg -q --raw "$1.big.png" ;;
  *.svg) rsvg-convert -b white -w 1200 -o "$1.png" "$1" && zbarimg -q --raw "$1.png" ;;
  *.eps) gs -q -dNOPAUSE -dBATCH -dSAFER -dEPSCrop -sDEVICE=pnggray -r600 -sOutputFile="$1.png" "$1" \
    && zbarimg -q --raw "$1.png" ;;
  *.pdf) pdftoppm -singlefile -png -r 600 "$1" "$1" && zbarimg -q --raw "$1.png" ;;
  esac 2> /dev/null
}

size_of() { # tool text version level scale extension
  local file="$work/$1-$3$4-$5.$6"
  "$1" "$2" "$3" "$4" "$5" "$file" 2> /dev/null || { echo "-"; return; }
  [ "$(shown "$file")" = "$2" ] || { echo "unread"; return; }
  stat -c %s "$file"
}

echo "| symbol | format | px/module | qrmaker-cli | qrencode $(qrencode --version 2>&1 | grep -oE '[0-9]+\.[0-9.]+' | head -1) | segno $("$python" -c 'import segno; print(segno.__version__)') |"
echo "|---|---|---:|---:|---:|---:|"
for symbol in "40 H long" "4 M short"; do
  read -r version level name <<< "$symbol"
  text=${!name}
  for case in "png 1" "png 3" "svg 1" "svg 10" "eps 1" "pdf 1"; do
    read -r ext scale <<< "$case"
    row="| ${#text} bytes, $version-$level | $ext | $scale"
    for tool in ours qrenc segno_save; do
      if [ "$tool" = qrenc ] && [ "$ext" = pdf ]; then
        row+=" | -"
      else
        row+=" | $(size_of "$tool" "$text" "$version" "$level" "$scale" "$ext")"
      fi
    done
    echo "$row |"
  done
done
