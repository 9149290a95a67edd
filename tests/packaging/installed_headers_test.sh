#!/usr/bin/env bash
# Every header a staged install puts in include/qrmaker compiles on its own
# with -Wall -Wextra -Werror -pedantic, and none declares a public F...
# field: work state stays private to the classes that own it. Of the
# encoder's headers only the one-call API and the component's encoder are
# installed, never a stage's.
# Usage: installed_headers_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
DESTDIR=$work/stage cmake --install "$build" --prefix /usr > /dev/null
include=$work/stage/usr/include
count=0
for header in "$include"/qrmaker/*.h; do
  name=$(basename "$header")
  printf '#include <qrmaker/%s>\n' "$name" > "$work/one.cpp"
  if ! c++ -std=c++20 -Wall -Wextra -Werror -pedantic -fsyntax-only -I"$include" \
    $(pkg-config --cflags freetype2 fontconfig) "$work/one.cpp" 2> "$work/errors"; then
    echo "qrmaker/$name does not compile on its own:"
    head -20 "$work/errors"
    exit 1
  fi
  count=$((count + 1))
done
[ "$count" -gt 0 ] || { echo "no headers installed"; exit 1; }
echo "$count installed headers compile on their own"

source_dir=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
encoder_api="qrmaker.h qr_symbol.h encode_error.h qr_encoder.h encoder_settings.h version_tables.h codeword_map.h logo_fit.h"
for header in "$source_dir"/encoder/*.h "$source_dir"/encoder/compact/*.h; do
  name=$(basename "$header")
  case " $encoder_api " in *" $name "*) continue ;; esac
  if [ -e "$include/qrmaker/$name" ]; then
    echo "the encoder's inner header $name is installed"
    exit 1
  fi
done
for name in $encoder_api; do
  [ -e "$include/qrmaker/$name" ] || { echo "qrmaker/$name is not installed"; exit 1; }
done
echo "of the encoder, only its API is installed: $encoder_api"

# Public members are what a class declares after "public:" or a struct
# before any access label; a field is a declaration ending in ";" (or an
# initializer) whose name starts with F and a capital letter.
python3 - "$include"/qrmaker/*.h << 'PY'
import re, sys
bad = []
for path in sys.argv[1:]:
    access = []  # one entry per open class or struct body
    for number, line in enumerate(open(path, encoding="utf-8"), 1):
        code = line.split("//")[0]
        opened = re.match(r"\s*(class|struct)\s+\w+[^;]*\{", code)
        if opened:
            access.append("public" if opened.group(1) == "struct" else "private")
            continue
        label = re.match(r"\s*(public|private|protected)\s*:", code)
        if label and access:
            access[-1] = label.group(1)
            continue
        if re.match(r"\s*\};", code) and access:
            access.pop()
            continue
        field = re.search(r"\bF[A-Z]\w*\s*(=[^;]*)?(\{[^;]*\})?;", code)
        before = code[: field.start()] if field else ""
        if access and access[-1] == "public" and field and not re.search(r"[({]|return", before):
            bad.append(f"{path.split('/')[-1]}:{number}: {line.strip()}")
if bad:
    print("public work fields in the installed headers:\n" + "\n".join(bad))
    sys.exit(1)
print(f"no installed header declares a public F... field ({len(sys.argv) - 1} headers)")
PY
