#!/usr/bin/env bash
# The Debian packages: built by CPack and split as Debian ships them (the
# programs, one package a library, the development files, and the optional
# modules in small packages of their own), each listed; the programs run
# from the runtime package alone and say which package a missing module
# comes in; lintian finds nothing but the tags explained below; the desktop
# and AppStream files validate.
# Usage: deb_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
lib=./usr/lib/$multiarch

(cd "$build" && cpack -G DEB -B "$work/out" > /dev/null 2> "$work/cpack.err") ||
  { cat "$work/cpack.err"; exit 1; }
# CPack's warnings (a library with no soname, say) are faults of the packaging.
if grep -i "warning" "$work/cpack.err"; then exit 1; fi

deb_of() { ls "$work"/out/"$1"_*.deb; }
libraries="encoder payloads component platform"
packages="qrmaker qrmaker-dev qrmaker-zbar qrmaker-print qrmaker-svg"
for library in $libraries; do packages="$packages libqrmaker-${library}0"; done
for package in $packages; do
  [ -f "$(deb_of "$package")" ] || { echo "no package $package"; exit 1; }
done
[ "$(ls "$work"/out/*.deb | wc -l)" = "$(wc -w <<< "$packages")" ] ||
  { echo "unexpected packages:"; ls "$work"/out; exit 1; }

# has PACKAGE PATH...: the package holds each path; lacks PACKAGE PATTERN: none matches.
has() {
  local package=$1
  shift
  dpkg-deb --contents "$(deb_of "$package")" | awk '{ print $6 }' | sed 's/ ->.*//' > "$work/contents"
  for path in "$@"; do
    grep -qx -- "$path" "$work/contents" || { echo "$package lacks $path"; exit 1; }
  done
}
lacks() {
  if dpkg-deb --contents "$(deb_of "$1")" | awk '{ print $6 }' | grep -E -- "$2"; then
    echo "$1 holds the files above, which belong elsewhere"
    exit 1
  fi
}
has qrmaker ./usr/bin/qrmaker ./usr/bin/qrmaker-cli ./usr/bin/qrmaker-clipwatch \
  $lib/qrmaker/qrmaker-zxing-reader.so ./usr/share/applications/qrmaker.desktop \
  ./usr/share/doc/qrmaker/copyright ./usr/share/doc/qrmaker/changelog.gz \
  ./usr/share/man/man1/qrmaker-cli.1.gz ./usr/share/man/man1/qrmaker.1.gz \
  ./usr/share/man/man1/qrmaker-clipwatch.1.gz ./usr/share/bash-completion/completions/qrmaker-cli \
  ./usr/share/icons/hicolor/scalable/apps/qrmaker.svg
lacks qrmaker '^\./usr/include|\.so\.|zbar|cairo|svg-render|pkgconfig|cmake'
has qrmaker-zbar $lib/qrmaker/qrmaker-zbar-reader.so ./usr/share/doc/qrmaker-zbar/copyright
has qrmaker-print $lib/qrmaker/qrmaker-cairo-print.so ./usr/share/doc/qrmaker-print/copyright
has qrmaker-svg $lib/qrmaker/qrmaker-svg-render.so ./usr/share/doc/qrmaker-svg/copyright
for library in $libraries; do
  has "libqrmaker-${library}0" "$lib/libqrmaker-$library.so.0" \
    "./usr/share/doc/libqrmaker-${library}0/copyright"
  lacks "libqrmaker-${library}0" '\.so$|include|cmake|pkgconfig'
  # ldconfig runs from the trigger; no maintainer script calls it too.
  control=$(dpkg-deb --info "$(deb_of "libqrmaker-${library}0")")
  grep -q " triggers" <<< "$control" && grep -q " shlibs" <<< "$control" ||
    { echo "libqrmaker-${library}0 lacks its trigger or shlibs file"; exit 1; }
  if grep -qE " post(inst|rm)" <<< "$control"; then echo "libqrmaker-${library}0 has scripts"; exit 1; fi
  has qrmaker-dev "$lib/libqrmaker-$library.so"
done
has qrmaker-dev ./usr/include/qrmaker/qrmaker.h "$lib/cmake/qrmaker/qrmakerConfig.cmake" \
  "$lib/pkgconfig/qrmaker.pc"
lacks qrmaker-dev '\.so\.'

field() { dpkg-deb --field "$(deb_of "$1")" "$2"; }
field qrmaker Depends | grep -q fonts-ipafont-gothic || { echo "no font dependency"; exit 1; }
# What only the optional modules need is recommended, not depended on.
if field qrmaker Depends | grep -E 'zbar|poppler|rsvg|cairo'; then
  echo "qrmaker depends on an optional module's libraries"
  exit 1
fi
for module in zbar print svg; do
  field qrmaker Recommends | grep -q "qrmaker-$module" || { echo "qrmaker-$module is not recommended"; exit 1; }
  field "qrmaker-$module" Depends | grep -q "qrmaker (= " || { echo "qrmaker-$module does not need qrmaker"; exit 1; }
done
field qrmaker-zbar Depends | grep -q libzbar || { echo "qrmaker-zbar does not need zbar"; exit 1; }
field qrmaker-dev Depends | grep -q "libqrmaker-encoder0 (= " || { echo "qrmaker-dev lacks its libraries"; exit 1; }

# The runtime package alone: symbols are made and checked; a PDF, which the
# print package draws, is refused with a message that names that package.
dpkg-deb -x "$(deb_of qrmaker)" "$work/root"
cli=$work/root/usr/bin/qrmaker-cli
version=$("$cli" --version)
echo "extracted: $version"
[ -n "$version" ]
"$cli" --check -o "$work/check.png" "package check"
status=0
"$cli" -o "$work/check.pdf" "package check" 2> "$work/err" || status=$?
[ "$status" = 2 ] && grep -q "the package qrmaker-print gives" "$work/err" ||
  { echo "a PDF without qrmaker-print: exit $status, $(cat "$work/err")"; exit 1; }
dpkg-deb -x "$(deb_of qrmaker-print)" "$work/root"
"$cli" --check -o "$work/check.pdf" "package check"

desktop-file-validate "$work/root/usr/share/applications/qrmaker.desktop"
# The icon is a symbol the program made; it reads back as one.
rsvg-convert -w 400 -b white "$work/root/usr/share/icons/hicolor/scalable/apps/qrmaker.svg" > "$work/icon.png"
[ "$(zbarimg --quiet --raw "$work/icon.png" 2> /dev/null)" = "QR Code Maker" ] || { echo "the icon does not read back"; exit 1; }
appstreamcli validate --no-net "$work"/root/usr/share/metainfo/*.metainfo.xml > /dev/null

# lintian: no error and no warning.
lintian --tag-display-limit 0 "$work"/out/*.deb > "$work/lintian" 2>&1 || true
if grep -E '^(E|W):' "$work/lintian"; then
  echo "lintian: errors or warnings above"
  exit 1
fi
echo "lintian: no errors or warnings ($(grep -cE '^[IPX]:' "$work/lintian" || true) notes)"
