// Reading rMQR (rectangular Micro QR) symbols, which the symbol reader
// module does not read: from a finder pattern found in the picture, the
// symbol's size and orientation (turned any way, mirrored, dark on light or
// light on dark) are found by its sub-finder at the far end and its
// function patterns; its modules are sampled on a grid fitted to the
// finder, sub-finder and alignment patterns, and decoded with the tables,
// format information and codeword placement the encoder uses.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "finder_marks.h"
#include "grey_picture.h"
#include "symbol_reader.h"

namespace qrread {

// The rMQR symbols whose finder patterns are among the marks, corners in
// the picture's coordinates.
std::vector<TReadSymbol> ReadRmqr(const TGreyPicture& picture,
                                  const std::vector<TFinderMark>& marks);

// The data of an rMQR symbol of size (0..31) from its modules, row by row
// (true dark), or none when it cannot be decoded: its format information is
// unreadable or names another size, or its errors are more than the error
// correction mends.
struct TRmqrData {
  std::string Bytes;
  std::string Text; // UTF-8: by the ECI header's character set, else from Shift_JIS where it is
  bool HasEci = false;
  int Eclevel = 0; // RmqrLevelM or RmqrLevelH
};
std::optional<TRmqrData> DecodeRmqrModules(int size, const std::vector<bool>& modules);

// Reed-Solomon decoding in place: data and ecc codewords of one block (ecc
// of them check codewords, the generator's roots alpha^0..alpha^(ecc-1));
// false when the errors are more than it can mend.
bool MendBlock(std::uint8_t* block, int length, int ecc);

} // namespace qrread
