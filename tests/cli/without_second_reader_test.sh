#!/usr/bin/env bash
# --read without the second reader's module (a copy of qrmaker-cli beside
# the first reader's module only), and with that module cut short: a clean
# sheet still reads whole, and a steeply tilted photo gives what the first
# reader finds, with no error about the module; with the module, the same
# photo reads whole, and the module is loaded for it but not for the clean
# sheet, which the first reader reads whole in one pass.
# Usage: without_second_reader_test.sh QRMAKER_CLI MODULE_FOLDER
# (the build's own module folder: a package staged under the build holds
# copies of the modules too)
set -euo pipefail
cli=$1
build=$(cd "$(dirname "$cli")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

modules=$(cd "$2" && pwd)
module=${modules#"$build"/}/qrmaker-zxing-reader.so
[ -f "$build/$module" ] || { echo "no reader module in $modules"; exit 1; }
mkdir -p "$work/alone/bin" "$work/alone/$(dirname "$module")"
cp "$cli" "$work/alone/bin/"
ln -s "$build/$module" "$work/alone/$module"
alone="$work/alone/bin/qrmaker-cli"

# 1500 bytes of Shift_JIS kanji, the same on every run.
python3 -c 'import sys; sys.stdout.buffer.write(bytes(b for i in range(750)
  for b in (0x88 + i * 7 % 8, 0x9F + i * 13 % 90)))' >"$work/data.bin"
"$cli" -i "$work/data.bin" --count 12 -v 6 -l L --pxmag 4 --column 4 -o "$work/sheet.png"
convert "$work/sheet.png" -background white -virtual-pixel white -distort Perspective \
  '0,0 200,150 784,0 784,0 0,672 0,672 784,672 600,672' "$work/steep.png"

"$alone" --read "$work/sheet.png" >"$work/out"
cmp -s "$work/out" "$work/data.bin" || { echo "the clean sheet did not read whole"; exit 1; }

# Without the module, then with it cut short (refused before it is mapped).
zbar_module="$work/alone/$(dirname "$module")/qrmaker-zbar-reader.so"
for case in missing damaged; do
  if [ "$case" = damaged ]; then
    head -c 8000 "$build/$(dirname "$module")/qrmaker-zbar-reader.so" >"$zbar_module"
  fi
  status=0
  "$alone" --read --partial -o "$work/part" "$work/steep.png" 2>"$work/err" || status=$?
  echo "module $case: exit $status, $(cat "$work/err")"
  # 0 if the first reader alone read every piece, else 3 (pieces missing).
  [ "$status" = 0 ] || [ "$status" = 3 ] || { echo "unexpected exit $status"; exit 1; }
  if grep -qi "module\|cannot load" "$work/err"; then
    echo "the $case module was reported as an error"
    exit 1
  fi
  # Pieces missing with no second reader installed: a note names its package.
  if [ "$case" = missing ] && [ "$status" = 3 ] && ! grep -q "qrmaker-zbar, not installed" "$work/err"; then
    echo "no note names the second reader's package"
    exit 1
  fi
  if [ "$case" = damaged ] && grep -q "not installed" "$work/err"; then
    echo "a damaged second reader was called not installed"
    exit 1
  fi
done

# The loader's notes (LD_DEBUG) name every library it opens.
loads_zbar() {
  LD_DEBUG=files "$cli" --read "$1" >"$work/out" 2>"$work/loads" || true
  grep -q "qrmaker-zbar-reader.so" "$work/loads"
}
if loads_zbar "$work/sheet.png"; then
  echo "the clean sheet loaded the second reader"
  exit 1
fi
cmp -s "$work/out" "$work/data.bin" || { echo "the clean sheet did not read whole"; exit 1; }
loads_zbar "$work/steep.png" || { echo "the steep photo did not load the second reader"; exit 1; }
cmp -s "$work/out" "$work/data.bin" || { echo "with zbar the steep photo did not read whole"; exit 1; }
echo "with the module: read whole, loaded for the steep photo only"
