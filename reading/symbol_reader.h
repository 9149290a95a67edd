// Reading symbols back from a grey image, through the reader module that
// --check loads on its first use.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "grey_picture.h"

namespace qrread {

// The most symbols one read returns, whatever it is asked for: the reader
// pairs finder patterns into at most this many symbols a call.
inline constexpr int ReaderSymbolsAtOnce = 16;

// What the reader found in one symbol.
struct TReadSymbol {
  std::string Bytes;
  int SequenceIndex = -1;
  int SequenceSize = -1;
  std::string SequenceId; // for QR Code the parity, as decimal text
  std::string Text;       // UTF-8, by the ECI header's character set or the reader's guess
  bool HasEci = false;
  std::string EcLevel; // "L", "M", "Q" or "H"
  // x and y of the symbol's corners in the image: top left, top right,
  // bottom right, bottom left as the symbol is read.
  std::array<int, 8> Corners{};
};

// Reads the symbols of a grey image (width x height bytes). pure: one
// unturned symbol on a clean grid; else up to maxSymbols anywhere, though
// one call returns at most ReaderSymbolsAtOnce (SearchSymbols finds them
// all). Throws
// EReadError when the reader module cannot be loaded or the read fails.
std::vector<TReadSymbol> ReadGrey(const std::vector<std::uint8_t>& grey, int width, int height,
                                  bool pure, int maxSymbols);

// The grey pixels of a JPEG picture, decoded by the reader module. Throws
// EReadError when the module cannot be loaded or the bytes do not decode.
TGreyPicture DecodeJpeg(std::span<const std::uint8_t> bytes);

} // namespace qrread
