#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the benchmarks need.
# A fast no-op when everything is already there.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config clang-format
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libpng-dev libfreetype-dev libfontconfig-dev libjpeg-dev
  fonts-ipafont-gothic fonts-dejavu-core
  libzxing-dev libqrencode-dev libqrcodegencpp-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev poppler-utils
  xvfb xauth xdotool zbar-tools libzbar-dev imagemagick
  lintian desktop-file-utils appstream dpkg-dev file
  clang libclang-rt-14-dev
  emf2svg libwmf-bin fonts-urw-base35 librsvg2-bin xclip
  qrencode hyperfine python3-segno zint valgrind
  libcairo2-dev libpoppler-glib-dev ghostscript inkscape netpbm librsvg2-dev
  qt6-translations-l10n openbox cups cups-client cups-bsd printer-driver-cups-pdf
  glabels-data
  default-jdk-headless libzxing-java libzxing-core-java libzxing-javase-java
  python3-vobject python3-icalendar tzdata
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
