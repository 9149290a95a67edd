/*
 * Builds the data codewords of a compact symbol in a fixed buffer and computes their error
 * correction. The calls go Start, PutSegment for each segment, then Finish, with FBits as the
 * write position throughout. CompactErrorCorrection is separate from the stream and works on plain
 * byte arrays.
 */
#include "compact_stream.h"

#include <algorithm>

#include "character_classes.h"
#include "galois_field.h"
#include "segment_rules.h"

namespace qr {
namespace {

// The generators of every degree up to 30 in log form, as galois_field.h
// holds them: byte j is the exponent of the coefficient of x^(n-1-j).
constexpr int MaxDegree = 30;
using TGenerators = std::array<std::array<std::uint8_t, MaxDegree>, MaxDegree + 1>;

// Evaluated at compile time. Row n holds the generator of degree n; row 0 stays zero.
constexpr TGenerators MakeGenerators() {
  TGenerators rows{};
  for (int n = 1; n <= MaxDegree; ++n) {
    const auto logs = RsGeneratorLogs(n);
    std::copy_n(logs.begin(), MaxDegree, rows[n].begin());
  }
  return rows;
}
constexpr TGenerators Generators = MakeGenerators();

} // namespace

void TCompactStream::Start() {
  FBytes.fill(0);
  FBits = 0;
}

void TCompactStream::Put(int n, std::uint32_t value) {
  for (int i = n - 1; i >= 0; --i, ++FBits) {
    // Only one bits are written, by OR, so zeros depend on Start having cleared the buffer.
    if ((value >> i) & 1)
      FBytes[FBits >> 3] |= static_cast<std::uint8_t>(0x80 >> (FBits & 7));
  }
}

std::int32_t SegmentBits(const TCompactModes& modes, int m, int n) {
  return modes.IndicatorBits + modes.CountBits[m] + CharacterBits(m, n);
}

void TCompactStream::PutSegment(const TCompactModes& modes, int m,
                                std::span<const std::uint8_t> bytes) {
  const std::uint8_t* b = bytes.data();
  const int n = static_cast<int>(bytes.size());
  Put(modes.IndicatorBits, static_cast<std::uint32_t>(modes.Indicator[m]));
  Put(modes.CountBits[m], static_cast<std::uint32_t>(m == miKanji ? n / 2 : n));
  int i = 0;
  switch (m) {
  // "12345" becomes 123 in 10 bits and 45 in 7.
  case miNumeric:
    for (; i + 3 <= n; i += 3)
      Put(10, std::uint32_t((b[i] - '0') * 100 + (b[i + 1] - '0') * 10 + (b[i + 2] - '0')));
    if (n - i == 2)
      Put(7, std::uint32_t((b[i] - '0') * 10 + (b[i + 1] - '0')));
    else if (n - i == 1)
      Put(4, std::uint32_t(b[i] - '0'));
    return;
  case miAlphanumeric:
    for (; i + 2 <= n; i += 2)
      Put(11, std::uint32_t(AlnumValue[b[i]] * 45 + AlnumValue[b[i + 1]]));
    if (i < n)
      Put(6, std::uint32_t(AlnumValue[b[i]]));
    return;
  case miByte:
    for (; i < n; ++i)
      Put(8, b[i]);
    return;
  default:
    for (; i + 2 <= n; i += 2)
      Put(13, static_cast<std::uint32_t>(KanjiValue(b[i], b[i + 1])));
    return;
  }
}

void TCompactStream::Finish(int terminatorBits, int capacityBits) {
  // With fewer bits left than the terminator needs, it shrinks to what remains, down to nothing.
  Put(std::min(terminatorBits, capacityBits - FBits), 0);
  const int wholeBytes = capacityBits / 8;
  // With a capacity of 20, 9 bits round up to 16 and no pad codeword follows, as both whole bytes
  // are in use; 17 bits would round to 24 and are held at 20.
  FBits = std::min((FBits + 7) / 8 * 8, capacityBits);
  // Pad codewords fill the whole bytes; a last half codeword stays zero.
  for (int k = 0; FBits / 8 < wholeBytes; ++k) {
    FBytes[FBits / 8] = PadCodewords[k & 1];
    FBits += 8;
  }
  FBits = capacityBits;
}

// Polynomial division by a shift register: r holds the running remainder, and after the last data
// codeword it is the error correction. e must be from 1 to 30.
void CompactErrorCorrection(const std::uint8_t* data, int d, int e, std::uint8_t* ecc) {
  const auto& g = Generators[e];
  std::array<std::uint8_t, MaxDegree> r{};
  for (int i = 0; i < d; ++i) {
    const std::uint8_t lead = data[i] ^ r[0];
    std::copy(r.begin() + 1, r.begin() + e, r.begin());
    r[e - 1] = 0;
    // Zero has no logarithm, and a zero lead would add nothing to the remainder anyway.
    if (lead != 0) {
      for (int j = 0; j < e; ++j)
        r[j] ^= GF.Exp[(g[j] + GF.Log[lead]) % 255];
    }
  }
  std::copy_n(r.begin(), e, ecc);
}

} // namespace qr
