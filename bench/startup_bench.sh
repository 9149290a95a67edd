#!/usr/bin/env bash
# Start-up of qrmaker-cli against qrencode for the same small jobs: the PBM
# text and the terminal drawing of one short text, measured side by side
# with hyperfine (no shell in between), 1000 runs each. Prints the medians
# and their ratio, ours / qrencode.
# Usage: bench/startup_bench.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
cli=$(cd "$build/bin" && pwd)/qrmaker-cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

compare() { # name, our arguments, qrencode arguments
  hyperfine -N --warmup 50 --runs 1000 --export-json "$work/$1.json" \
    -n "qrmaker-cli $2" "$cli $2" -n "qrencode $3" "qrencode $3" > /dev/null 2> "$work/$1.err" ||
    { cat "$work/$1.err"; exit 1; }
  python3 - "$work/$1.json" "$1" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["results"]
ours, peer = runs[0], runs[1]
print(f"| {sys.argv[2]} | {ours['median']*1000:.2f} | {peer['median']*1000:.2f} | "
      f"{ours['median']/peer['median']:.2f} |")
PY
}

echo "| job | qrmaker-cli ms (median) | qrencode ms (median) | ours / qrencode |"
echo "| --- | ---: | ---: | ---: |"
compare pbm "--pbm HELLO" "-t ASCII HELLO"
compare terminal "--terminal plain HELLO" "-t UTF8 HELLO"
compare pbm-url "--pbm https://example.com/item/123456" "-t ASCII https://example.com/item/123456"
