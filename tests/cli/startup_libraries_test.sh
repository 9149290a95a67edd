#!/usr/bin/env bash
# qrmaker-cli names no drawing, PNG or reader library for the loader: they
# are loaded when a picture or a check needs them.
# Usage: startup_libraries_test.sh QRMAKER_CLI
set -euo pipefail
needed=$(readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
echo "needed at start: $(echo $needed)"
for library in libfreetype libfontconfig libpng libz libZXing libzbar libstdc++ librsvg libjpeg; do
  if grep -q "^$library" <<< "$needed"; then
    echo "qrmaker-cli loads $library at every start"
    exit 1
  fi
done
