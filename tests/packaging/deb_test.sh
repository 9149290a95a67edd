#!/usr/bin/env bash
# The Debian package: built by CPack, listed, extracted, its program run,
# checked by lintian, and its desktop and AppStream files validated.
# Usage: deb_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$build" && cpack -G DEB -B "$work/out" > /dev/null)
deb=$(ls "$work"/out/qrmaker_*.deb)
dpkg-deb --contents "$deb" > "$work/contents"
for path in ./usr/bin/qrmaker ./usr/bin/qrmaker-cli ./usr/share/applications/qrmaker.desktop \
            ./usr/share/doc/qrmaker/copyright ./usr/lib/cmake/qrmaker/qrmakerConfig.cmake \
            ./usr/share/man/man1/qrmaker-cli.1.gz ./usr/share/bash-completion/completions/qrmaker-cli \
            ./usr/share/icons/hicolor/scalable/apps/qrmaker.svg ./usr/bin/qrmaker-clipwatch \
            ./usr/lib/qrmaker/qrmaker-zxing-reader.so ./usr/lib/qrmaker/qrmaker-zbar-reader.so \
            ./usr/lib/qrmaker/qrmaker-cairo-print.so ./usr/lib/qrmaker/qrmaker-svg-render.so; do
  grep -q " $path\$" "$work/contents" || { echo "the package lacks $path"; exit 1; }
done
dpkg-deb --field "$deb" Depends | grep -q fonts-ipafont-gothic || { echo "no font dependency"; exit 1; }

dpkg-deb -x "$deb" "$work/root"
version=$("$work/root/usr/bin/qrmaker-cli" --version)
echo "extracted: $version"
[ -n "$version" ]
# --check loads the symbol reader from the package's library folder.
"$work/root/usr/bin/qrmaker-cli" --check --pbm "package check" > /dev/null
# A PDF is drawn by the print module from the same folder, and read back.
"$work/root/usr/bin/qrmaker-cli" --check -o "$work/check.pdf" "package check"

desktop-file-validate "$work/root/usr/share/applications/qrmaker.desktop"
# The icon is a symbol the program made; it reads back as one.
rsvg-convert -w 400 -b white "$work/root/usr/share/icons/hicolor/scalable/apps/qrmaker.svg" > "$work/icon.png"
[ "$(zbarimg --quiet --raw "$work/icon.png" 2> /dev/null)" = "QR Code Maker" ] || { echo "the icon does not read back"; exit 1; }
appstreamcli validate --no-net "$work"/root/usr/share/metainfo/*.metainfo.xml > /dev/null

lintian --no-tag-display-limit "$deb" > "$work/lintian" 2>&1 || true
if grep -q '^E:' "$work/lintian"; then
  grep '^E:' "$work/lintian"
  exit 1
fi
echo "lintian: no errors ($(grep -c '^W:' "$work/lintian" || true) warnings)"
