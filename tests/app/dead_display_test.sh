#!/usr/bin/env bash
# The window started with DISPLAY naming a display that is not there says so
# in one line, in Japanese and English, and ends with exit status 1, as it
# does with no display at all; never Qt's abort.
set -uo pipefail
qrmaker=$1
err=$(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:7391 "$qrmaker" 2>&1 > /dev/null)
status=$?
expected="qrmaker: ディスプレイ :7391 に接続できません (cannot connect to display :7391)"
if [ "$status" -ne 1 ] || [ "$err" != "$expected" ]; then
  printf 'exit %s, standard error:\n%s\nexpected exit 1 and:\n%s\n' "$status" "$err" "$expected"
  exit 1
fi
echo "exit 1: $err"

err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$qrmaker" 2>&1 > /dev/null)
status=$?
case "$err" in
  "qrmaker: ディスプレイがありません (no display"*) ;;
  *) status=-1 ;;
esac
if [ "$status" -ne 1 ] || [ "$(printf '%s\n' "$err" | wc -l)" -ne 1 ]; then
  printf 'without a display: exit %s, standard error:\n%s\n' "$status" "$err"
  exit 1
fi
echo "exit 1: $err"
