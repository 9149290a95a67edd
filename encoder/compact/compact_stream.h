// The data bit stream of a Micro QR or rMQR symbol: segments written with
// the symbol's own mode indicators and count lengths, then the terminator
// and the pad codewords. Fixed buffers; nothing is allocated.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace qr {

// The longest data stream: rMQR R17x139 at level M, 152 codewords.
inline constexpr int CompactMaxDataCodewords = 152;

// How one symbol size writes its segments. A mode the size cannot write
// has CountBits 0.
struct TCompactModes {
  std::int32_t IndicatorBits;            // 0 (M1) to 3
  std::array<std::int32_t, 4> Indicator; // per mode index
  std::array<std::int32_t, 4> CountBits; // per mode index; 0 where the mode is not allowed
  std::int32_t TerminatorBits;
};

class TCompactStream {
public:
  void Start();
  // n bits of value, most significant first; n <= 24.
  void Put(int n, std::uint32_t value);
  std::int32_t Bits() const { return FBits; }

  // One segment of n characters' bytes in mode m (a mode index). The bytes
  // must be writable in that mode.
  void PutSegment(const TCompactModes& modes, int m, std::span<const std::uint8_t> bytes);

  // Terminator (cut short where the capacity ends), zero bits to the
  // codeword boundary and the alternating pad codewords, up to capacityBits.
  // A capacity that is not a whole number of bytes ends in a four-bit
  // codeword (Micro QR M1 and M3): it is padded with zeros, held in the high
  // half of the last byte.
  void Finish(int terminatorBits, int capacityBits);

  // The codewords: (capacityBits + 7) / 8 bytes after Finish.
  const std::uint8_t* Bytes() const { return FBytes.data(); }

private:
  std::array<std::uint8_t, CompactMaxDataCodewords + 4> FBytes;
  std::int32_t FBits = 0;
};

// Bits a segment of n bytes takes in mode m, header included.
std::int32_t SegmentBits(const TCompactModes& modes, int m, int n);

// Reed-Solomon: the e error correction codewords of d data codewords, for
// any degree e up to 30, with the generator whose roots are alpha^0..alpha^(e-1).
void CompactErrorCorrection(const std::uint8_t* data, int d, int e, std::uint8_t* ecc);

} // namespace qr
