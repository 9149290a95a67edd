#!/bin/bash
# The parts of the command line include only downward: each folder of cli/
# from folders below it, never from the dispatcher at the root. A part that
# must call one above it takes a function instead.
#   usage: cli_layers_test.sh CLI_SOURCE_FOLDER
set -u
cd "$1" || exit 2

# Lower numbers lie lower. The root's shared files sit at the bottom, but
# for data_input, which reads the options; the dispatcher sits on top.
declare -A layer=(
  [cli_errors.h]=0 [near_names.h]=0 [text_forms.h]=0
  [options]=1 [data_input.h]=2 [outputs]=3 [run]=4
  [batch]=5 [read]=5 [watch]=5 [labels]=6
  [cli_run.h]=9
)

# Where each header of cli/ lies: its folder, or its own name at the root.
declare -A home
for f in $(find . -name '*.h'); do
  folder=$(dirname "${f#./}")
  name=$(basename "$f")
  if [ "$folder" = . ]; then home[$name]=$name; else home[$name]=$folder; fi
done

status=0
for f in $(find . -mindepth 2 -name '*.h' -o -mindepth 2 -name '*.cpp') ./data_input.h ./data_input.cpp; do
  from=$(dirname "${f#./}")
  [ "$from" = . ] && from=data_input.h
  for included in $(sed -n 's/^#include "\(.*\)"/\1/p' "$f"); do
    to=${home[$(basename "$included")]:-}
    [ -z "$to" ] || [ "$to" = "$from" ] && continue
    if [ -z "${layer[$to]:-}" ] || [ -z "${layer[$from]:-}" ]; then
      echo "no layer for $from or $to (in $f)"; status=1; continue
    fi
    if [ "${layer[$to]}" -ge "${layer[$from]}" ] && [ "$to" != "$from" ]; then
      echo "$f includes $included: $to does not lie below $from"
      status=1
    fi
  done
done

# Symbols are made with the encoder and drawn by the sheet drawing: the
# picture component (qrcode.h, or a header of its folder that includes it)
# is for the clipboard watch alone, which wants its clipboard watching.
component=../component
banned="qrcode.h $(cd "$component" 2>/dev/null && grep -l '^#include "qrcode.h"' *.h | tr '\n' ' ')"
for f in $(find . -path ./watch -prune -o \( -name '*.h' -o -name '*.cpp' \) -print); do
  for name in $banned; do
    if grep -q "^#include \"$name\"" "$f"; then
      echo "$f includes $name: only watch/ may use the picture component"
      status=1
    fi
  done
done
exit $status
