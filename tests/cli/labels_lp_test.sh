#!/usr/bin/env bash
# --print as lp sees it, through a stand-in lp on the PATH that records its
# arguments and the PDF it was given: the sheet's paper by name or as a
# custom size, at 100 %; lp's exit status honoured even when the program
# was started with SIGCHLD ignored; the temporary PDF removed after, and on
# SIGTERM while lp runs; no job at all when no label or a bad row.
set -euo pipefail
cli=$(realpath "$1")
command -v perl > /dev/null || { echo "missing perl"; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/qrmaker-labels-lp.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/tmp"
cat > "$work/bin/lp" << 'LP'
#!/usr/bin/env bash
for last; do :; done
cp "$last" "$LP_LOG.pdf"
printf '%s\n' "$@" > "$LP_LOG"
sleep "${LP_SLEEP:-0}"
exit "${LP_STATUS:-0}"
LP
chmod +x "$work/bin/lp"
export PATH="$work/bin:$PATH" TMPDIR="$work/tmp" LP_LOG="$work/lp.log"
fail() { echo "$*"; exit 1; }

printf 'text,comment\nLP-1,one\nLP-2,two\n' > "$work/rows.csv"
cat > "$work/bins.xml" << 'XML'
<?xml version="1.0"?>
<Glabels-templates>
  <Template brand="Workshop" part="BIN-6" size="Other" width="100mm" height="150mm"
            _description="Shelf bins">
    <Label-rectangle id="0" width="45mm" height="40mm" round="3mm">
      <Layout nx="2" ny="3" x0="4mm" y0="10mm" dx="50mm" dy="45mm"/>
    </Label-rectangle>
  </Template>
</Glabels-templates>
XML

# The paper: A4 and Letter by name, anything else as its size.
for case in "A4-24|media=A4" "Avery 5160|media=Letter" "$work/bins.xml|media=Custom.100x150mm"; do
  sheet=${case%|*} media=${case#*|}
  rm -f "$LP_LOG"
  "$cli" --batch "$work/rows.csv" --labels "$sheet" --print Office || fail "$sheet: exit $?"
  for want in "$media" print-scaling=none fit-to-page=false -d Office; do
    grep -qx -- "$want" "$LP_LOG" || fail "$sheet: lp was not given $want: $(tr '\n' ' ' < "$LP_LOG")"
  done
  pdfinfo "$LP_LOG.pdf" > /dev/null || fail "$sheet: lp was not given a PDF"
done
[ -z "$(ls -A "$work/tmp")" ] || fail "temporary files left: $(ls "$work/tmp")"

# A parent that ignores SIGCHLD: lp's status still decides, and the run ends.
ignoring() { perl -e '$SIG{CHLD} = "IGNORE"; exec @ARGV or die' -- "$@"; }
status=0
LP_STATUS=3 timeout 30 bash -c "$(declare -f ignoring); ignoring '$cli' --batch '$work/rows.csv' \
  --labels A4-24 --print 2> '$work/err'" || status=$?
[ "$status" = 2 ] || fail "lp failing under an ignored SIGCHLD: exit $status, not 2"
grep -q "lp could not print the labels" "$work/err" || fail "no message: $(cat "$work/err")"
status=0
timeout 30 bash -c "$(declare -f ignoring); ignoring '$cli' --batch '$work/rows.csv' \
  --labels A4-24 --print" || status=$?
[ "$status" = 0 ] || fail "lp printing under an ignored SIGCHLD: exit $status, not 0"

# SIGTERM while lp runs: the temporary PDF goes with the program.
rm -f "$LP_LOG"
LP_SLEEP=5 "$cli" --batch "$work/rows.csv" --labels A4-24 --print &
pid=$!
for _ in $(seq 100); do [ -f "$LP_LOG" ] && break; sleep 0.05; done
[ -f "$LP_LOG" ] || fail "lp did not start"
kill -TERM "$pid"
wait "$pid" || true
[ -z "$(ls -A "$work/tmp")" ] || fail "SIGTERM left $(ls "$work/tmp")"

# No label made: no job and no file. A bad row: no job unless --partial,
# though the file is still written.
rm -f "$LP_LOG"
printf 'text\n%s\n' "$(printf 'x%.0s' $(seq 4000))" > "$work/none.csv"
status=0
"$cli" --batch "$work/none.csv" --labels A4-24 --print -o "$work/none.pdf" 2> "$work/err" ||
  status=$?
[ "$status" = 2 ] || fail "no label made: exit $status"
[ ! -e "$LP_LOG" ] && [ ! -e "$work/none.pdf" ] || fail "no label made, yet printed or written"
printf 'text\nGOOD-1\n%s\nGOOD-2\n' "$(printf 'x%.0s' $(seq 4000))" > "$work/bad.csv"
status=0
"$cli" --batch "$work/bad.csv" --labels A4-24 --print -o "$work/bad.pdf" 2> "$work/err" ||
  status=$?
[ "$status" = 1 ] || fail "a bad row: exit $status, not 1"
grep -q "line 3:" "$work/err" && grep -q "nothing printed" "$work/err" ||
  fail "a bad row: $(cat "$work/err")"
[ ! -e "$LP_LOG" ] || fail "a bad row was printed without --partial"
[ -s "$work/bad.pdf" ] || fail "a bad row: the file of the others was not written"
status=0
"$cli" --batch "$work/bad.csv" --labels A4-24 --print --partial 2> /dev/null || status=$?
[ "$status" = 1 ] || fail "a bad row with --partial: exit $status, not 1"
[ -e "$LP_LOG" ] || fail "--partial printed nothing"
echo "lp given the sheet's paper at 100 %, its status honoured, nothing left behind"
