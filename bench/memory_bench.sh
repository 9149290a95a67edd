#!/usr/bin/env bash
# Peak memory (maximum resident set, from GNU time) of qrmaker-cli writing the
# largest pictures it accepts, in every output format:
#   - the largest sheet: 7,000,000 digits in 1024 independent symbols of
#     version 40 at one pixel per module (2960 x 11840 pixels, about eight
#     million module runs), as PNG, BMP, PBM, SVG, EMF, WMF, PDF and EPS,
#     and as PDF and EPS without the piece numbers (--numbering none);
#   - the largest bitmap for each way of drawing it (plain, turned,
#     transparent, both): version 40 symbols at 3 pixels per module, as many
#     as the bitmap limit for that drawing accepts.
# Run on demand, not by CTest; the table goes to standard output.
#
# Usage: bench/memory_bench.sh [QRMAKER_CLI]   (default build/bin/qrmaker-cli)
#   BEFORE=PATH  another qrmaker-cli (an earlier build) measured on the same
#                cases in the same run, for a before/after table
set -euo pipefail
cli=$(realpath "${1:-build/bin/qrmaker-cli}")
before=${BEFORE:+$(realpath "$BEFORE")}
[ -x /usr/bin/time ] || { echo "GNU time is not installed (apt-get install time)"; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/qrmaker-memory-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
python3 -c "
import random
random.seed(2026)
open('$work/digits.txt', 'w').write(''.join(random.choice('0123456789') for _ in range(7000000)))
open('$work/short.txt', 'w').write(''.join(random.choice('0123456789') for _ in range(2000)))"

# Prints "peak MB" and "seconds" of one run, or "refused" when it exits non-zero.
measure() {
  local program=$1 out=$2
  shift 2
  rm -f "$out"
  if /usr/bin/time -f "%M %e" -o "$work/time" "$program" "$@" -o "$out" 2> "$work/err" > /dev/null; then
    read -r kb seconds < "$work/time"
    printf '%d | %s | %d' $(((kb + 512) / 1024)) "$seconds" $(($(stat -c %s "$out") / 1048576))
  else
    printf 'refused | %s | -' "$(head -c 60 "$work/err" | tr '|\n' '  ')"
  fi
}

# The most version 40 symbols, a column of 18 at 3 pixels per module, that
# the bitmap limit accepts with these drawing options.
largest_count() {
  local count=288
  while [ "$count" -gt 18 ]; do
    if "$cli" -i "$work/short.txt" -v 40 --mode plus --pxmag 3 --column 18 --count "$count" \
      "$@" -o "$work/probe.png" > /dev/null 2>&1; then
      echo "$count"
      return
    fi
    count=$((count - 18))
  done
  echo 18
}

header="| case | format | peak MB | seconds | file MB |"
rule="|---|---|---:|---:|---:|"
if [ -n "$before" ]; then
  header="| case | format | peak MB | seconds | file MB | before: peak MB | seconds |"
  rule="|---|---|---:|---:|---:|---:|---:|"
fi
echo "$header"
echo "$rule"
row() {
  local name=$1 format=$2
  shift 2
  local ours
  ours=$(measure "$cli" "$work/out.$format" "$@")
  if [ -n "$before" ]; then
    local theirs
    theirs=$(measure "$before" "$work/before.$format" "$@" | cut -d'|' -f1,2 | sed 's/ *$//')
    echo "| $name | $format | $ours | $theirs |"
  else
    echo "| $name | $format | $ours |"
  fi
}

for format in png bmp pbm svg emf wmf pdf eps; do
  row "1024 × version 40, 2960 × 11840" "$format" -i "$work/digits.txt" --count 1024 --mode plus --pxmag 1
done
# Without the piece numbers the sheet has no text, and PDF and EPS are
# written by the print module's own writer instead of cairo.
for format in pdf eps; do
  row "1024 × version 40, --numbering none" "$format" -i "$work/digits.txt" --count 1024 \
    --mode plus --pxmag 1 --numbering none
done
for drawing in "" "--angle 90" "--transparent" "--angle 90 --transparent"; do
  read -r -a options <<< "$drawing"
  count=$(largest_count "${options[@]}")
  format=png
  [ "$drawing" = "--angle 90" ] && format=bmp
  row "largest bitmap ${drawing:-plain}: $count × version 40 at 3 px" "$format" \
    -i "$work/short.txt" -v 40 --mode plus --pxmag 3 --column 18 --count "$count" "${options[@]}"
done
