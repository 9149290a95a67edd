#!/usr/bin/env bash
# The manual page and the bash completion offer every long option that
# --help lists, the completion offers each choice option's values, and man
# renders the page without a warning. Each installed program has a manual
# page, every page SEE ALSO names is one of them, and what --help and the
# manual say of TEXT, the exit statuses and batch lines is what the program
# does.
# Usage: reference_pages_test.sh QRMAKER_CLI SHARE_DIR PAGES_DIR
set -euo pipefail
cli=$1
share=$2
pages=$3
help_options=$("$cli" --help | grep -oE '^ +(-[a-zA-Z], )?--[a-z0-9-]+' | grep -oE -- '--[a-z0-9-]+' | sort -u)
[ -n "$help_options" ] || { echo "no options in --help"; exit 1; }

# shellcheck source=/dev/null
source "$share/qrmaker-cli.bash"
complete_words() {  # the words offered after the given command line
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMPREPLY=()
  _qrmaker_cli
  printf '%s\n' "${COMPREPLY[@]}" | sort -u
}
offered=$(complete_words qrmaker-cli --)
missing=$(comm -23 <(echo "$help_options") <(echo "$offered"))
[ -z "$missing" ] || { echo "the completion lacks: $missing"; exit 1; }
[ "$(complete_words qrmaker-cli --eclevel '' | tr '\n' ' ')" = "H L M Q " ] \
  || { echo "--eclevel offers: $(complete_words qrmaker-cli --eclevel '')"; exit 1; }
[ "$(complete_words qrmaker-cli --mode c)" = "connect" ] || { echo "--mode c is not completed"; exit 1; }

page=$(zcat "$share/qrmaker-cli.1.gz")
for option in $help_options; do
  grep -qF -- "${option//-/\\-}" <<< "$page" || { echo "the manual lacks $option"; exit 1; }
done
warnings=$(zcat "$share/qrmaker-cli.1.gz" | MANWIDTH=80 man --warnings -l - 2>&1 > /dev/null || true)
[ -z "$warnings" ] || { echo "man warns: $warnings"; exit 1; }

# A manual page for every installed program, each rendered without a warning.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$share/qrmaker-cli.1.gz" "$pages"/qrmaker.1.gz "$pages"/qrmaker-clipwatch.1.gz "$work/"
for program in qrmaker qrmaker-cli qrmaker-clipwatch; do
  [ -f "$work/$program.1.gz" ] || { echo "no manual page for $program"; exit 1; }
  warnings=$(zcat "$work/$program.1.gz" | MANWIDTH=80 man --warnings -l - 2>&1 > /dev/null || true)
  [ -z "$warnings" ] || { echo "man warns on $program.1: $warnings"; exit 1; }
  # Every page SEE ALSO names is one of ours.
  for named in $(zcat "$work/$program.1.gz" | sed -n '/^\.SH "SEE ALSO"/,$p' |
    grep -oE '\\fB[a-z\\-]+\\fR\(1\)' | sed 's/\\fB//; s/\\fR(1)//; s/\\-/-/g'); do
    [ -f "$work/$named.1.gz" ] || { echo "$program.1 refers to a page $named(1) that is not installed"; exit 1; }
  done
done

# What the help says, the program does.
help=$("$cli" --help)
manual=$(zcat "$share/qrmaker-cli.1.gz" | MANWIDTH=200 man -l - 2> /dev/null | tr -s " ")
says() { grep -qF -- "$1" <<< "$help" && grep -qF -- "$1" <<< "$manual" ||
  { echo "the help or the manual does not say '$1'"; exit 1; }; }
# TEXT with a character Shift_JIS lacks: UTF-8 under the default --charset
# auto, an error only under --charset sjis.
says "else as"
"$cli" --info --pbm "Café ☃" 2> "$work/info" > /dev/null
grep -qx "Charset=utf8" "$work/info" || { echo "a snowman under --charset auto: $(cat "$work/info")"; exit 1; }
status=0
"$cli" --charset sjis --pbm "☃" > /dev/null 2>&1 || status=$?
[ "$status" = 2 ] || { echo "--charset sjis with a snowman: exit $status"; exit 1; }
# Exit status 3: a picture in which --read finds no symbol.
grep -qE '^  3  ' <<< "$help" || { echo "the help lists no exit status 3"; exit 1; }
grep -qE '^ *3 +--check' <<< "$manual" || { echo "the manual lists no exit status 3"; exit 1; }
printf 'P1\n8 8\n%s\n' "$(printf '0%.0s' $(seq 64))" > "$work/blank.pbm"
status=0
"$cli" --read "$work/blank.pbm" > /dev/null 2>&1 || status=$?
[ "$status" = 3 ] || { echo "--read of a blank picture: exit $status"; exit 1; }
# Batch lines end at LF, CR LF or a lone CR.
says "a lone CR"
printf 'one\rtwo\r\nthree\n' > "$work/lines.txt"
"$cli" --batch "$work/lines.txt" -o "$work/out/" 2> /dev/null
[ "$(ls "$work/out" | tr '\n' ' ')" = "1.png 2.png 3.png " ] ||
  { echo "three lines ending in CR, CR LF and LF made: $(ls "$work/out")"; exit 1; }
echo "the help, the manual and the program agree on TEXT, exit status 3 and batch lines"
echo "manual and completion offer all $(wc -l <<< "$help_options") options of --help"
