// Micro QR: one finder pattern at the top left, timing patterns along the
// top row and the left column, 15 format bits beside the finder, and four
// masks judged by how dark the two edges away from the finder are.
#include "micro_encoder.h"

#include <algorithm>

namespace qr {
namespace {

constexpr std::uint32_t FormatGenerator = 0x537; // x^10 + x^8 + x^5 + x^4 + x^2 + x + 1
constexpr std::uint32_t FormatXor = 0x4445;      // Micro QR's own, unlike Model 2's

// Five data bits and their ten BCH(15,5) check bits, masked.
std::uint32_t FormatCode(int symbolNumber, int mask) {
  const std::uint32_t data = std::uint32_t(symbolNumber << 2 | mask);
  std::uint32_t r = data << 10;
  for (int i = 14; i >= 10; --i) {
    if ((r >> i) & 1)
      r ^= FormatGenerator << (i - 10);
  }
  return (data << 10 | r) ^ FormatXor;
}

} // namespace

bool MicroMaskBit(int m, int row, int col) {
  switch (m) {
  case 0:
    return row % 2 == 0;
  case 1:
    return (row / 2 + col / 3) % 2 == 0;
  case 2:
    return ((row * col) % 2 + (row * col) % 3) % 2 == 0;
  default:
    return ((row + col) % 2 + (row * col) % 3) % 2 == 0;
  }
}

bool TMicroEncoder::Load(std::span<const std::uint8_t> data, bool kanji) {
  return FDivider.Load(data, kanji);
}

bool TMicroEncoder::Fits(const TMicroChoice& choice) {
  if (!MicroHasLevel(choice.Version, choice.Eclevel))
    return false;
  const TMicroVersion& version = MicroVersionRows()[std::size_t(choice.Version)];
  const std::int32_t bits = FDivider.Divide(version.Modes, choice.Mode);
  return bits >= 0 && bits <= version.Levels[std::size_t(choice.Eclevel)].DataBits;
}

bool TMicroEncoder::Build(const TMicroChoice& choice) {
  if (!Fits(choice) || choice.Mask < -1 || choice.Mask > 3)
    return false;
  const TMicroVersion& version = MicroVersionRows()[std::size_t(choice.Version)];
  const TMicroLevel& level = version.Levels[std::size_t(choice.Eclevel)];
  FStream.Start();
  FDivider.Write(FStream, version.Modes);
  FStream.Finish(version.Modes.TerminatorBits, level.DataBits);
  PlaceFunctionPatterns(version.Side);
  PlaceCodewords(level);
  FMask = choice.Mask;
  if (FMask < 0) {
    FMask = 0;
    for (int m = 0; m < 4; ++m) {
      FScores[std::size_t(m)] = Score(m);
      if (FScores[std::size_t(m)] > FScores[std::size_t(FMask)])
        FMask = m;
    }
  }
  ApplyMask(FMask);
  PlaceFormat(level.SymbolNumber, FMask);
  return true;
}

void TMicroEncoder::PlaceFunctionPatterns(int side) {
  FMatrix.Reset(side, side);
  FMatrix.PutRings(0, 0, 7, true);
  for (int i = 0; i < 8; ++i) { // the separator below and right of the finder
    FMatrix.SetFunction(7, i, false);
    FMatrix.SetFunction(i, 7, false);
  }
  for (int i = 8; i < side; ++i) {
    FMatrix.SetFunction(0, i, i % 2 == 0);
    FMatrix.SetFunction(i, 0, i % 2 == 0);
  }
  for (int i = 1; i <= 8; ++i) { // the format area, written last
    FMatrix.SetFunction(8, i, false);
    FMatrix.SetFunction(i, 8, false);
  }
}

void TMicroEncoder::PlaceCodewords(const TMicroLevel& level) {
  const int d = level.DataCodewords;
  const int e = level.EccCodewords;
  std::copy_n(FStream.Bytes(), d, FCodewords.begin());
  CompactErrorCorrection(FCodewords.data(), d, e, FCodewords.data() + d);
  // A four-bit last data codeword takes four modules: the error correction
  // codewords move up to follow it directly.
  const int dataBits = level.DataBits;
  if (dataBits % 8 != 0) {
    for (int i = 0; i < e; ++i) {
      const std::uint8_t c = FCodewords[std::size_t(d + i)];
      FCodewords[std::size_t(d - 1 + i)] |= static_cast<std::uint8_t>(c >> 4);
      FCodewords[std::size_t(d + i)] = static_cast<std::uint8_t>(c << 4);
    }
  }
  FMatrix.PlaceBits(FCodewords.data(), dataBits + 8 * e, FMatrix.Width() - 1);
}

// The dark data modules of the right column and the bottom row under mask m
// (the timing modules at their ends excluded): the lesser count times 16
// plus the greater.
std::int32_t TMicroEncoder::Score(int mask) const {
  const int last = FMatrix.Width() - 1;
  std::int32_t right = 0, bottom = 0;
  for (int i = 1; i <= last; ++i) {
    right += FMatrix.Dark(i, last) != (!FMatrix.IsFunction(i, last) && MicroMaskBit(mask, i, last));
    bottom +=
        FMatrix.Dark(last, i) != (!FMatrix.IsFunction(last, i) && MicroMaskBit(mask, last, i));
  }
  return right <= bottom ? right * 16 + bottom : bottom * 16 + right;
}

void TMicroEncoder::ApplyMask(int mask) {
  const int side = FMatrix.Width();
  for (int r = 0; r < side; ++r) {
    for (int c = 0; c < side; ++c) {
      if (!FMatrix.IsFunction(r, c) && MicroMaskBit(mask, r, c))
        FMatrix.Flip(r, c);
    }
  }
}

// Bits 0..7 down column 8 from row 1, bits 8..14 along row 8 from column 7 leftwards.
void TMicroEncoder::PlaceFormat(int symbolNumber, int mask) {
  const std::uint32_t code = FormatCode(symbolNumber, mask);
  for (int i = 0; i < 15; ++i) {
    const bool dark = (code >> i) & 1;
    if (i < 8)
      FMatrix.SetFunction(i + 1, 8, dark);
    else
      FMatrix.SetFunction(8, 15 - i, dark);
  }
}

} // namespace qr
