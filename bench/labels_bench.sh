#!/usr/bin/env bash
# Label sheets: 10,000 rows of a CSV (text and a caption with Japanese)
# printed on the built-in A4-24 sheet (417 pages) into one PDF. Reports the
# wall and CPU time, labels a second, the largest resident memory and the
# file's pages and size. Run on demand, not by CTest.
#
# Usage: bench/labels_bench.sh [QRMAKER_CLI] [ROWS] [SHEET]
#   QRMAKER_CLI  default build/bin/qrmaker-cli
#   ROWS         default 10000
#   SHEET        default A4-24
set -euo pipefail
cli=$(realpath "${1:-build/bin/qrmaker-cli}")
rows=${2:-10000}
sheet=${3:-A4-24}

work=$(mktemp -d "${TMPDIR:-/tmp}/qrmaker-labels-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
{
  echo "text,comment"
  for ((n = 1; n <= rows; n++)); do
    printf 'https://inventory.example.com/item/%06d,Asset %06d 棚%02d\n' "$n" "$n" $((n % 40))
  done
} > "$work/rows.csv"

/usr/bin/time -f '%e %U %S %M' -o "$work/time" \
  "$cli" --batch "$work/rows.csv" --batch-format csv --labels "$sheet" -o "$work/labels.pdf"
read -r wall user sys rss < "$work/time"
pages=$(pdfinfo "$work/labels.pdf" | awk '/^Pages:/ {print $2}')
size=$(stat -c %s "$work/labels.pdf")
echo "labels:           $rows on $sheet"
echo "pages:            $pages"
echo "wall time:        ${wall} s"
echo "CPU time:         ${user} s user, ${sys} s system"
awk -v n="$rows" -v t="$wall" 'BEGIN { printf "labels a second:  %.0f (wall)\n", n / t }'
awk -v n="$rows" -v t="$user" -v s="$sys" 'BEGIN { printf "labels a second:  %.0f (CPU)\n", n / (t + s) }'
awk -v k="$rss" 'BEGIN { printf "largest memory:   %.1f MB resident\n", k / 1024 }'
awk -v b="$size" 'BEGIN { printf "PDF size:         %.1f MB\n", b / 1048576 }'
echo "machine load:     $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
