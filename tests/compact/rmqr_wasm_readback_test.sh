#!/usr/bin/env bash
# rMQR pictures from qrmaker-cli read back by zxing-wasm (zxing-cpp 2.x, the
# first reader of rMQR) under node: every size at both levels, Kanji, UTF-8
# with its ECI header, and the 7-high label of --rmqr-height.
#
#   rmqr_wasm_readback_test.sh QRMAKER_CLI NODE_PREFIX READ_SCRIPT
#
# zxing-wasm is installed into NODE_PREFIX from the npm registry on the first
# run. Without node or the registry the test is skipped (status 77) with a
# message, never passed.
set -euo pipefail
cli=$1 prefix=$2 reader=$3

if ! command -v node >/dev/null 2>&1; then
  echo "SKIP: node is not installed, so zxing-wasm cannot read rMQR back"
  exit 77
fi
if [ ! -f "$prefix/node_modules/zxing-wasm/package.json" ]; then
  mkdir -p "$prefix"
  if ! npm install --silent --prefix "$prefix" zxing-wasm >/dev/null 2>&1; then
    echo "SKIP: zxing-wasm could not be installed from the npm registry"
    exit 77
  fi
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
expected=$work/expected
: >"$expected"

hex() { od -An -tx1 -v | tr -d ' \n'; }

# make NAME TEXT OPTION...: one picture, and the line the reader should print
# (the bytes as written: Kanji in Shift_JIS, other text in UTF-8). Four
# pixels a module, as a label printer at 300 dpi draws a third of a millimetre.
make() {
  local name=$1 text=$2 bytes
  shift 2
  "$cli" --symbol rmqr --pxmag 4 -o "$work/$name.png" "$@" -- "$text"
  case $name in
  kanji) bytes=$(printf '%s' "$text" | iconv -f UTF-8 -t SHIFT_JIS | hex) ;;
  *) bytes=$(printf '%s' "$text" | hex) ;;
  esac
  echo "$work/$name.png RMQRCode $bytes" >>"$expected"
}

sizes="R7x43 R7x59 R7x77 R7x99 R7x139 R9x43 R9x59 R9x77 R9x99 R9x139
R11x27 R11x43 R11x59 R11x77 R11x99 R11x139 R13x27 R13x43 R13x59 R13x77 R13x99 R13x139
R15x43 R15x59 R15x77 R15x99 R15x139 R17x43 R17x59 R17x77 R17x99 R17x139"
for size in $sizes; do
  make "$size-M" "12345" -v "$size" -l M
  make "$size-H" "A1" -v "$size" -l H
done
make label "LOT 2026-12-16 A" --rmqr-height 7
make kanji "漢字の点検" --rmqr-height 9
make utf8 "Grüße aus Köln" --charset utf8
make long "$(printf '%0361d' 7)" -v R17x139 -l M

# The label is 7 modules high.
"$cli" --symbol rmqr --rmqr-height 7 --info --pbm "LOT 2026-12-16 A" 2>"$work/info" >/dev/null
grep -qx "Height=7" "$work/info" || { echo "the label is not 7 modules high:"; cat "$work/info"; exit 1; }

node "$reader" "$prefix" "$work"/*.png | sort >"$work/read"
sort "$expected" -o "$expected"
if ! diff -u "$expected" "$work/read"; then
  echo "FAIL: some rMQR pictures did not read back as made (- expected, + read)"
  exit 1
fi
echo "read back $(wc -l <"$expected") rMQR pictures"
