#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a few seconds.
# Usage: scripts/fuzz.sh [SECONDS_PER_TARGET [RUNS_PER_TARGET]]   (default 10 s)
# With RUNS_PER_TARGET each target stops after that many inputs, the seconds
# then being the most it may take.
# New inputs go to build-fuzz/corpus; the small corpora in fuzz/corpus stay as they are.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-10}"
runs=()
[ -n "${2:-}" ] && runs=(-runs="$2")
targets=(stored_settings png bmp escapes sjis encoder batch_lines batch_table read_picture logo
  payload_text label_templates label_pages straighten)

if ! command -v clang++ > /dev/null; then
  echo "fuzz: clang++ is not installed; the corpora still run as tests in every build"
  exit 0
fi
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQRMAKER_FUZZ=ON -DQRMAKER_SANITIZE=ON -DQRMAKER_BUILD_TESTS=OFF -DQRMAKER_BUILD_BENCH=OFF > /dev/null
cmake --build build-fuzz -j"${JOBS:-2}" --target "${targets[@]/%/_fuzz}"

export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
for t in "${targets[@]}"; do
  mkdir -p "build-fuzz/corpus/$t"
  echo "fuzz: $t for ${2:+$2 runs, at most }${seconds}s"
  log="build-fuzz/$t.log"
  if ! "build-fuzz/bin/${t}_fuzz" -max_total_time="$seconds" "${runs[@]}" -max_len=4096 -timeout=10 \
    -rss_limit_mb=2048 "build-fuzz/corpus/$t" "fuzz/corpus/$t" > "$log" 2>&1; then
    tail -40 "$log"
    echo "fuzz: $t found a failure (the input is saved as build-fuzz or ./crash-* file)"
    exit 1
  fi
  grep -E "^Done" "$log" || true
done
