#!/usr/bin/env bash
# The manual page and the bash completion offer every long option that
# --help lists, the completion offers each choice option's values, and man
# renders the page without a warning.
# Usage: reference_pages_test.sh QRMAKER_CLI SHARE_DIR
set -euo pipefail
cli=$1
share=$2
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
echo "manual and completion offer all $(wc -l <<< "$help_options") options of --help"
