#!/usr/bin/env bash
# Installs the Debian packages that are missing; a fast no-op when
# everything is already there.
#   scripts/setup.sh build   what building the programs, the libraries and
#                            the Debian packages needs (make run, make package)
#   scripts/setup.sh tests   that, and what the test suites, the benchmarks,
#                            the fuzz targets and the format check need
#                            (make test, make bench, make sanitize, make fuzz)
set -euo pipefail

build=(
  cmake ninja-build g++ pkg-config dpkg-dev file
  libpng-dev libfreetype-dev libfontconfig-dev libjpeg-dev
  fonts-ipafont-gothic fonts-dejavu-core
  libzxing-dev libzbar-dev libcairo2-dev libpoppler-glib-dev librsvg2-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n
)
tests=(
  clang-format googletest libgtest-dev libgmock-dev libbenchmark-dev
  libqrencode-dev libqrcodegencpp-dev
  poppler-utils xvfb xauth xdotool zbar-tools imagemagick
  lintian desktop-file-utils appstream
  clang libclang-rt-14-dev
  emf2svg libwmf-bin fonts-urw-base35 librsvg2-bin xclip
  qrencode hyperfine python3-segno zint valgrind
  ghostscript inkscape netpbm
  openbox cups cups-client cups-bsd printer-driver-cups-pdf
  glabels-data
  default-jdk-headless libzxing-java libzxing-core-java libzxing-javase-java
  python3-vobject python3-icalendar tzdata
)

case "${1:-tests}" in
  build) packages=("${build[@]}") ;;
  tests) packages=("${build[@]}" "${tests[@]}") ;;
  *) echo "usage: scripts/setup.sh [build|tests]" >&2; exit 2 ;;
esac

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
