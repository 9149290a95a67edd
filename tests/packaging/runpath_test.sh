#!/usr/bin/env bash
# No library or program of the build tree searches the current folder for
# libraries: an empty entry in a RUNPATH or RPATH (a leading, trailing or
# doubled ':') makes the loader look in whatever folder the user runs from.
# Usage: runpath_test.sh BUILD_DIR
set -euo pipefail
build=$1
checked=0
failed=0
while IFS= read -r -d '' file; do
  head -c 4 "$file" | grep -q $'\x7fELF' || continue
  checked=$((checked + 1))
  paths=$(readelf -d "$file" | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]$/\2/p')
  [ -n "$paths" ] || continue
  while IFS= read -r path; do
    case ":$path:" in
      *::*)
        echo "$file: a search path with an empty entry: '$path'"
        failed=1 ;;
    esac
  done <<< "$paths"
done < <(find "$build/lib" "$build/bin" -type f -print0)
[ "$checked" -gt 0 ] || { echo "no libraries or programs under $build"; exit 1; }
echo "$checked files checked"
exit "$failed"
