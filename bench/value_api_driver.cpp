// Builds the same symbols again and again, by the one call or by the
// encoder's own steps, for an instruction count under callgrind
// (value_api_count.sh): unlike a timing, the count does not move with the
// machine's load, so a few per cent between the two paths shows.
//
// Usage: qrmaker-value-api-driver own|one-call VERSION LEVEL LENGTH SYMBOLS
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "qr_encoder.h"
#include "qr_symbol.h"
#include "sample_text.h"

namespace {

// Sixteen different texts of one length, so that the masks vary.
std::vector<std::string> Texts(int length) {
  std::vector<std::string> texts;
  for (std::uint32_t seed = 1; seed <= 16; ++seed)
    texts.push_back(qrtest::AlphanumericText(length, seed));
  return texts;
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: %s own|one-call VERSION LEVEL LENGTH SYMBOLS\n", argv[0]);
    return 2;
  }
  const bool oneCall = std::strcmp(argv[1], "one-call") == 0;
  const int version = std::atoi(argv[2]), level = std::atoi(argv[3]);
  const int symbols = std::atoi(argv[5]);
  const std::vector<std::string> texts = Texts(std::atoi(argv[4]));

  qr::TSymbolOptions options;
  options.Version = version;
  options.Eclevel = static_cast<qr::TEclevel>(level);
  options.SegmentMode = qr::miAlphanumeric;
  auto e = std::make_unique<qr::TQREncoder>();
  e->SetVersion(version);
  e->SetEclevel(level);
  e->SetEmode(qr::miAlphanumeric);
  long masks = 0;
  for (int i = 0; i < symbols; ++i) {
    const std::string& text = texts[std::size_t(i % 16)];
    if (oneCall) {
      masks += qr::EncodeBytes({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()},
                               options)
                   .Mask();
      continue;
    }
    e->SetCode(text);
    e->LoadCode();
    e->DivideData();
    e->CheckParameters();
    if (!e->FillPiece(1) || !e->BuildSymbol())
      return 1;
    masks += e->MasktypeR();
  }
  std::printf("%ld\n", masks); // keeps the work from being optimised away
}
