#!/usr/bin/env bash
# Another project builds against the files of the Debian package, once
# through find_package(qrmaker) and once through pkg-config, makes a symbol
# with the packaged headers and libraries, and the symbol reads back.
# Usage: install_consumer_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stage=$work/stage

# The development package's files and its libraries' as dpkg would install
# them, under a folder of our own rather than the machine's /usr.
(cd "$build" && cpack -G DEB -B "$work/package" > /dev/null)
for deb in "$work"/package/qrmaker-dev_*.deb "$work"/package/libqrmaker-*.deb; do
  dpkg-deb -x "$deb" "$stage"
done

# The README's first example, exactly as a reader copies it.
readme_example=$work/readme_example.cpp
awk '/^## Use the library/ { section = 1 } section && /^```cpp/ { inside = 1; next }
     inside && /^```/ { exit } inside { print }' "$here/../../README.md" > "$readme_example"
grep -q 'qrmaker/qrmaker.h' "$readme_example" || { echo "no README example found"; exit 1; }
export LD_LIBRARY_PATH=$(dirname "$(find "$stage/usr" -name 'libqrmaker-encoder.so' | head -1)")

expect_symbol() {
  local picture=$1 how=$2 text=${3:-Hello from C++}
  local read_back
  read_back=$(zbarimg --quiet --raw "$picture" 2> /dev/null || true)
  if [ "$read_back" != "$text" ]; then
    echo "$how: the consumer's symbol read back as '$read_back'"
    exit 1
  fi
  echo "$how: built, ran, and its symbol reads back"
}

cmake -S "$here/consumer" -B "$work/cmake-build" -G Ninja -DCMAKE_PREFIX_PATH="$stage/usr" \
  -DREADME_EXAMPLE="$readme_example" > /dev/null
cmake --build "$work/cmake-build" > /dev/null
"$work/cmake-build/hello_qr" "$work/cmake.png"
expect_symbol "$work/cmake.png" "find_package(qrmaker)"
"$work/cmake-build/symbol_text" "Café 😀" > "$work/cmake.pbm"
expect_symbol "$work/cmake.pbm" "find_package(qrmaker), the README's example" "Café 😀"

export PKG_CONFIG_PATH=$(dirname "$(find "$stage/usr" -name qrmaker.pc | head -1)")
# shellcheck disable=SC2046
c++ -o "$work/pc_hello" "$here/consumer/main.cpp" $(pkg-config --cflags --libs qrmaker)
"$work/pc_hello" "$work/pc.png"
expect_symbol "$work/pc.png" "pkg-config qrmaker"
# shellcheck disable=SC2046
c++ -std=c++20 -o "$work/pc_text" "$readme_example" $(pkg-config --cflags --libs qrmaker)
"$work/pc_text" > "$work/pc.pbm"
expect_symbol "$work/pc.pbm" "pkg-config qrmaker, the README's example" "Hello, world"
