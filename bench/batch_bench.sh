#!/usr/bin/env bash
# Symbols per second for a batch of label lines written as PNG files, one
# file per line: qrmaker-cli --batch (all cores and one), a shell loop over
# qrencode, segno in one Python process, and (for scale) a shell loop over
# qrmaker-cli itself. Every tool makes the same symbols: level M, version 4
# for these lines, 3 pixels per module, a 4-module quiet zone (123 x 123).
# Run on demand, not by CTest; the table goes to standard output.
#
# Usage: bench/batch_bench.sh [QRMAKER_CLI] [LINES]
#   QRMAKER_CLI  default build/bin/qrmaker-cli
#   LINES        default 10000
#   REPEATS=3    runs of each in-process batch (the median counts)
#   LOOP_REPEATS=1  runs of each shell loop
#   SELF_LOOP_LINES=1000  lines of the qrmaker-cli shell loop (it is slow)
#   BEFORE=PATH  another qrmaker-cli (an earlier build) whose --batch runs take
#                turns with ours in the same run, for a before/after table
# The files are written under ${TMPDIR:-/tmp}, which should be a real disk.
set -euo pipefail
cli=$(realpath "${1:-build/bin/qrmaker-cli}")
lines=${2:-10000}
repeats=${REPEATS:-3}
loop_repeats=${LOOP_REPEATS:-1}
self_loop_lines=${SELF_LOOP_LINES:-1000}
before=${BEFORE:+$(realpath "$BEFORE")}
python=/usr/bin/python3 # Debian's, which has python3-segno
command -v qrencode > /dev/null || { echo "qrencode is not installed (apt-get install qrencode)"; exit 1; }
"$python" -c 'import segno' 2> /dev/null || { echo "segno is not installed (apt-get install python3-segno)"; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/qrmaker-batch-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
for ((n = 1; n <= lines; n++)); do
  printf 'https://inventory.example.com/item/%06d?loc=A%02d\n' "$n" $((n % 100))
done > "$work/lines.txt"
head -n "$self_loop_lines" "$work/lines.txt" > "$work/self_loop_lines.txt"

cat > "$work/segno_batch.py" << 'PY'
import sys
import segno
with open(sys.argv[1], encoding="utf-8") as lines:
    for n, line in enumerate(lines, 1):
        segno.make_qr(line.rstrip("\n"), error="m", boost_error=False).save(
            f"{sys.argv[2]}/{n}.png", scale=3)
PY

run_ours_all() { "$cli" --batch "$work/lines.txt" -l M --pxmag 3 -o "$1/"; }
run_ours_one() { "$cli" --batch "$work/lines.txt" -l M --pxmag 3 --jobs 1 -o "$1/"; }
run_before_all() { "$before" --batch "$work/lines.txt" -l M --pxmag 3 -o "$1/"; }
run_before_one() { "$before" --batch "$work/lines.txt" -l M --pxmag 3 --jobs 1 -o "$1/"; }
run_segno() { "$python" "$work/segno_batch.py" "$work/lines.txt" "$1"; }
run_qrencode_loop() {
  local n=0 line
  while IFS= read -r line; do
    n=$((n + 1))
    qrencode -l M -s 3 -m 4 -o "$1/$n.png" "$line"
  done < "$work/lines.txt"
}
run_ours_loop() {
  local n=0 line
  while IFS= read -r line; do
    n=$((n + 1))
    "$cli" -l M --pxmag 3 -o "$1/$n.png" "$line"
  done < "$work/self_loop_lines.txt"
}

# Seconds of the median run; checks every line made a file that reads back.
measure() { # name runs expected_files
  local name=$1 runs=$2 expected=$3 times=() i out start end
  for ((i = 0; i < runs; i++)); do
    out="$work/out-$name"
    rm -rf "$out" && mkdir "$out"
    sync
    start=$(date +%s.%N)
    "run_$name" "$out"
    end=$(date +%s.%N)
    times+=("$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f", e - s }')")
    local made
    made=$(find "$out" -name '*.png' | wc -l)
    [ "$made" -eq "$expected" ] || { echo "$name made $made files, not $expected" >&2; exit 1; }
    for n in 1 "$expected"; do
      local read_back
      read_back=$(zbarimg -q --raw "$out/$n.png" 2> /dev/null)
      [ "$read_back" = "$(sed -n "${n}p" "$work/lines.txt")" ] \
        || { echo "$name: $n.png reads '$read_back'" >&2; exit 1; }
    done
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p"
}

echo "Measuring $lines lines (qrmaker-cli loop: $self_loop_lines) on $(nproc) cores..." >&2
declare -A seconds count
runs=(ours_all ours_one)
[ -z "$before" ] || runs=(before_all ours_all before_one ours_one)
for k in "${runs[@]}"; do
  seconds[$k]=$(measure "$k" "$repeats" "$lines"); count[$k]=$lines
done
seconds[segno]=$(measure segno "$repeats" "$lines"); count[segno]=$lines
seconds[qrencode_loop]=$(measure qrencode_loop "$loop_repeats" "$lines"); count[qrencode_loop]=$lines
seconds[ours_loop]=$(measure ours_loop "$loop_repeats" "$self_loop_lines")
count[ours_loop]=$self_loop_lines

rate() { awk -v n="${count[$1]}" -v s="${seconds[$1]}" 'BEGIN { printf "%d", n / s }'; }
ours_rate=$(rate ours_all)
declare -A label=(
  [ours_all]="qrmaker-cli --batch, all $(nproc) cores"
  [ours_one]="qrmaker-cli --batch --jobs 1"
  [before_all]="before: qrmaker-cli --batch, all $(nproc) cores"
  [before_one]="before: qrmaker-cli --batch --jobs 1"
  [segno]="segno $("$python" -c 'import segno; print(segno.__version__)'), one Python process"
  [qrencode_loop]="shell loop over qrencode $(qrencode --version 2>&1 | grep -oE '[0-9]+\.[0-9.]+' | head -1)"
  [ours_loop]="shell loop over qrmaker-cli"
)
echo "| how | lines | seconds | symbols/s | --batch (all cores) is |"
echo "|---|---:|---:|---:|---:|"
for k in "${runs[@]}" segno qrencode_loop ours_loop; do
  r=$(rate "$k")
  printf '| %s | %d | %.2f | %d | %s |\n' "${label[$k]}" "${count[$k]}" "${seconds[$k]}" "$r" \
    "$(awk -v a="$ours_rate" -v b="$r" 'BEGIN { printf "%.1f", a / b }')×"
done
