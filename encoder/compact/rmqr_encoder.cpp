// rMQR: a finder pattern at the left end, a smaller finder at the right
// end, corner marks at the other two corners, timing patterns round the
// edges and down each alignment column, and 18 format bits on each side.
// There is one mask.
#include "rmqr_encoder.h"

#include <algorithm>

#include "segment_rules.h"

namespace qr {
namespace {

constexpr std::uint32_t FormatGenerator = 0x1F25; // BCH(18,6), as Model 2's version information

} // namespace

std::uint32_t RmqrFormatBits(int size, int eclevel) {
  const std::uint32_t data = std::uint32_t(eclevel << 5 | size);
  std::uint32_t r = data << 12;
  for (int i = 17; i >= 12; --i) {
    if ((r >> i) & 1)
      r ^= FormatGenerator << (i - 12);
  }
  return data << 12 | r;
}

// Bit i: the first 15 down three columns of five, the last three along a
// fourth place: down column 11 on the left, along row h-6 on the right.
TModulePlace RmqrFormatPlace(int i, bool left, int h, int w) {
  if (left)
    return {i < 15 ? 1 + i % 5 : i - 14, i < 15 ? 8 + i / 5 : 11};
  return {h - 6 + (i < 15 ? i % 5 : 0), i < 15 ? w - 8 + i / 5 : w - 20 + i};
}

namespace {

void PutEci(TCompactStream& stream, int eci) {
  stream.Put(3, EciModeIndicator);
  stream.Put(EciDesignatorBits(eci), EciDesignatorCode(eci));
}

} // namespace

std::int32_t EciHeaderBits(int eci) {
  return eci < 0 ? 0 : 3 + EciDesignatorBits(eci);
}

bool TRmqrEncoder::Load(std::span<const std::uint8_t> data, bool kanji) {
  return FDivider.Load(data, kanji);
}

std::int32_t TRmqrEncoder::DataBits(const TRmqrChoice& choice) {
  const std::int32_t bits = FDivider.Divide(RmqrModes(choice.Size), choice.Mode);
  return bits < 0 ? -1 : bits + EciHeaderBits(choice.Eci);
}

bool TRmqrEncoder::Fits(const TRmqrChoice& choice) {
  if (choice.Size < 0 || choice.Size >= RmqrSizes || choice.Eclevel < 0 || choice.Eclevel > 1)
    return false;
  const TRmqrLevel& level =
      RmqrShapes()[std::size_t(choice.Size)].Levels[std::size_t(choice.Eclevel)];
  const std::int32_t bits = DataBits(choice);
  return bits >= 0 && bits <= 8 * level.DataCodewords;
}

bool TRmqrEncoder::Build(const TRmqrChoice& choice) {
  if (!Fits(choice))
    return false;
  const TRmqrShape& shape = RmqrShapes()[std::size_t(choice.Size)];
  const TRmqrLevel& level = shape.Levels[std::size_t(choice.Eclevel)];
  const TCompactModes modes = RmqrModes(choice.Size);
  FStream.Start();
  if (choice.Eci >= 0)
    PutEci(FStream, choice.Eci);
  FDivider.Write(FStream, modes);
  FStream.Finish(modes.TerminatorBits, 8 * level.DataCodewords);
  PlaceFunctionPatterns(shape);
  PlaceCodewords(shape, level);
  ApplyMask();
  PlaceFormat(choice.Size, choice.Eclevel);
  return true;
}

void TRmqrEncoder::PlaceFunctionPatterns(const TRmqrShape& shape) {
  PlaceRmqrFunctionPatterns(FMatrix, shape);
}

void PlaceRmqrFunctionPatterns(TCompactMatrix& matrix, const TRmqrShape& shape) {
  const int h = shape.Height, w = shape.Width;
  matrix.Reset(w, h);
  // Timing patterns round the edges, dark on even rows and columns.
  for (int c = 0; c < w; ++c) {
    matrix.SetFunction(0, c, c % 2 == 0);
    matrix.SetFunction(h - 1, c, c % 2 == 0);
  }
  for (int r = 0; r < h; ++r) {
    matrix.SetFunction(r, 0, r % 2 == 0);
    matrix.SetFunction(r, w - 1, r % 2 == 0);
  }
  // Corner marks: an L of three dark modules round a light one.
  matrix.SetFunction(0, w - 2, true);
  matrix.SetFunction(1, w - 1, true);
  matrix.SetFunction(1, w - 2, false);
  matrix.SetFunction(h - 1, 1, true);
  matrix.SetFunction(h - 2, 0, true);
  matrix.SetFunction(h - 2, 1, false);
  // The finder and its separator (over the corner mark of 7 and 9 high symbols).
  matrix.PutRings(0, 0, 7, true);
  for (int i = 0; i < 8 && i < h; ++i)
    matrix.SetFunction(i, 7, false);
  if (h > 7) {
    for (int i = 0; i < 8; ++i)
      matrix.SetFunction(7, i, false);
  }
  matrix.PutRings(h - 5, w - 5, 5, true);
  // Alignment patterns at both edges, joined by a timing pattern.
  for (const int a : shape.AlignColumns) {
    if (a == 0)
      break;
    for (int r = 0; r < h; ++r)
      matrix.SetFunction(r, a, r % 2 == 0);
    matrix.PutRings(0, a - 1, 3, false);
    matrix.PutRings(h - 3, a - 1, 3, false);
  }
  // The format areas, written last.
  for (int i = 0; i < 18; ++i) {
    for (const bool left : {true, false}) {
      const TModulePlace at = RmqrFormatPlace(i, left, h, w);
      matrix.SetFunction(at.Row, at.Col, false);
    }
  }
}

void TRmqrEncoder::PlaceCodewords(const TRmqrShape& shape, const TRmqrLevel& level) {
  const int blocks = level.BlockCount;
  const int e = level.EccPerBlock;
  const int shortData = level.DataCodewords / blocks;
  const int longBlocks = level.DataCodewords % blocks;
  const std::uint8_t* data = FStream.Bytes();
  // Block b's data starts at start(b); the longer blocks come last.
  const auto start = [&](int b) {
    const int shortBlocks = blocks - longBlocks;
    return b <= shortBlocks ? b * shortData
                            : shortBlocks * shortData + (b - shortBlocks) * (shortData + 1);
  };
  for (int b = 0; b < blocks; ++b)
    CompactErrorCorrection(data + start(b), start(b + 1) - start(b), e, FEcc.data() + b * e);
  int o = 0;
  for (int j = 0; j <= shortData; ++j) {
    for (int b = 0; b < blocks; ++b) {
      if (start(b) + j < start(b + 1))
        FCodewords[std::size_t(o++)] = data[start(b) + j];
    }
  }
  for (int j = 0; j < e; ++j) {
    for (int b = 0; b < blocks; ++b)
      FCodewords[std::size_t(o++)] = FEcc[std::size_t(b * e + j)];
  }
  // The right edge is all function patterns: the first column pair is the
  // next two, and the last pair ends in the left edge.
  FMatrix.PlaceBits(FCodewords.data(), 8 * shape.TotalCodewords, RmqrFirstDataColumn(shape));
}

void TRmqrEncoder::ApplyMask() {
  for (int r = 0; r < FMatrix.Height(); ++r) {
    for (int c = 0; c < FMatrix.Width(); ++c) {
      if (!FMatrix.IsFunction(r, c) && RmqrMasked(r, c))
        FMatrix.Flip(r, c);
    }
  }
}

void TRmqrEncoder::PlaceFormat(int size, int eclevel) {
  const std::uint32_t bits = RmqrFormatBits(size, eclevel);
  const std::uint32_t left = bits ^ RmqrLeftFormatXor, right = bits ^ RmqrRightFormatXor;
  const int h = FMatrix.Height(), w = FMatrix.Width();
  for (int i = 0; i < 18; ++i) {
    const TModulePlace l = RmqrFormatPlace(i, true, h, w), r = RmqrFormatPlace(i, false, h, w);
    FMatrix.SetFunction(l.Row, l.Col, (left >> i) & 1);
    FMatrix.SetFunction(r.Row, r.Col, (right >> i) & 1);
  }
}

} // namespace qr
