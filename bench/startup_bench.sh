#!/usr/bin/env bash
# Start-up of qrmaker-cli against qrencode for the same small jobs: the PBM
# text and the terminal drawing of one short text, timed with hyperfine (no
# shell in between). The machine's load drifts, so the two programs take
# turns: ROUNDS rounds of RUNS runs each, and the table gives the median of
# the rounds' medians and the median of the rounds' ratios, ours / qrencode.
# Usage: bench/startup_bench.sh [BUILD_DIR]   (ROUNDS=15 RUNS=100)
set -euo pipefail
build=${1:-build}
rounds=${ROUNDS:-15}
runs=${RUNS:-100}
cli=$(cd "$build/bin" && pwd)/qrmaker-cli
command -v qrencode > /dev/null || { echo "qrencode is not installed (apt-get install qrencode)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

compare() { # name, our arguments, qrencode arguments
  for ((r = 1; r <= rounds; r++)); do
    hyperfine -N --warmup 10 --runs "$runs" --export-json "$work/$1-$r.json" \
      "$cli $2" "qrencode $3" > /dev/null 2> "$work/$1.err" || { cat "$work/$1.err"; exit 1; }
  done
  python3 - "$1" "$work/$1"-*.json <<'PY'
import json, statistics, sys
ours, peer, ratios = [], [], []
for name in sys.argv[2:]:
    a, b = json.load(open(name))["results"]
    ours.append(a["median"]); peer.append(b["median"]); ratios.append(a["median"] / b["median"])
print(f"| {sys.argv[1]} | {statistics.median(ours)*1000:.2f} | {statistics.median(peer)*1000:.2f} | "
      f"{statistics.median(ratios):.2f} ({min(ratios):.2f}–{max(ratios):.2f}) |")
PY
}

echo "| job | qrmaker-cli ms | qrencode ms | ours / qrencode (range over rounds) |"
echo "| --- | ---: | ---: | ---: |"
compare "PBM text of HELLO" "--pbm HELLO" "-t ASCII HELLO"
compare "terminal drawing of HELLO" "--terminal plain HELLO" "-t UTF8 HELLO"
compare "PBM text of a 36-byte URL" "--pbm https://example.com/item/123456" \
  "-t ASCII https://example.com/item/123456"
