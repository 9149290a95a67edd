// The symbol of a text, written as a PBM picture: 4 pixels a module, with
// the 4-module quiet zone readers need.
#include <iostream>
#include <qrmaker/qr_symbol.h>

int main(int argc, char** argv) {
  const qr::TSymbol symbol = qr::EncodeText(argc > 1 ? argv[1] : "Hello, world", qr::EclevelM);
  const int scale = 4, quiet = 4, side = (symbol.Side() + 2 * quiet) * scale;
  std::cout << "P1\n" << side << ' ' << side << '\n';
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x)
      std::cout << (symbol.Module(x / scale - quiet, y / scale - quiet) ? '1' : '0');
    std::cout << '\n';
  }
}
