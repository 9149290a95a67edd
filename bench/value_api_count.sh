#!/usr/bin/env bash
# The one-call encoder against the encoder's own steps, counted in
# instructions by callgrind: per symbol, for the same texts, at 1-M, 10-M
# and 40-L. Valgrind does not run AVX-512, so both take the AVX2 path.
# Usage: bench/value_api_count.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
driver=$build/bin/qrmaker-value-api-driver
[ -x "$driver" ] || { echo "build $driver first (make build)"; exit 1; }
command -v valgrind > /dev/null || { echo "valgrind is not installed"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

count() { # path version level length symbols
  valgrind --tool=callgrind --callgrind-out-file="$work/out" "$driver" "$@" 2>&1 |
    awk -v n="$5" '/Collected/ { printf "%.0f", $4 / n }'
}

printf '%-6s | %18s | %18s | %9s\n' case "own, instructions" "one call" "one / own"
# version level length symbols: alphanumeric text near each symbol's capacity
for c in "1 1 12 20000" "10 1 300 4000" "40 0 4200 400"; do
  set -- $c
  own=$(count own "$@")
  one=$(count one-call "$@")
  awk -v c="$1-$(echo LMQH | cut -c$(($2 + 1)))" -v own="$own" -v one="$one" \
    'BEGIN { printf "%-6s | %18s | %18s | %9.3f\n", c, own, one, one / own }'
done
