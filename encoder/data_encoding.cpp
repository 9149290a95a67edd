// Data encoding: segments, the bit stream, and the codewords of one piece.
//
// In automatic mode the rule division chooses segments greedily with one run
// of look-ahead, comparing exact bit lengths; the fewest-bits division is in
// optimal_encoding.cpp.
#include "data_encoding.h"

#include <algorithm>
#include <cstring>

#include "character_classes.h"
#include "segment_rules.h"

namespace qr {
namespace {

constexpr int ModeIndicator[4] = {1, 2, 4, 8};
constexpr int StructuredAppendIndicator = 3;

// Three digits as one 10-bit number.
inline std::uint64_t Digits3(const std::uint8_t* b) {
  return static_cast<std::uint64_t>((b[0] - '0') * 100 + (b[1] - '0') * 10 + (b[2] - '0'));
}

// Six digits as two 10-bit numbers, the first above the second, from eight
// bytes read as one word (byte k from b[k]; the last two are only read).
// With '0' taken off each byte, t * 10 + (t >> 8) holds 10 d[k] + d[k + 1] in
// byte k, and ten times that plus d[k + 2] is the number of the three digits
// from k: bytes 0 and 3 give both, 24 bits apart. No byte carries into the
// next one on the way, as none exceeds 99 before the last step.
inline std::uint64_t Digits6(const std::uint8_t* b) {
  std::uint64_t t = 0;
  for (int k = 0; k < 8; ++k)
    t |= std::uint64_t{b[k]} << (8 * k);
  t -= 0x3030303030303030;
  const std::uint64_t pairs = t * 10 + (t >> 8);
  const std::uint64_t numbers = (pairs & 0xFF0000FF) * 10 + ((t >> 16) & 0xFF0000FF);
  return (numbers & 0x3FF) << 10 | numbers >> 24;
}

// Two alphanumeric characters as one 11-bit number.
inline std::uint64_t AlnumPair(const std::uint8_t* b) {
  return static_cast<std::uint64_t>(AlnumValue[b[0]] * 45 + AlnumValue[b[1]]);
}

// Whether all n bytes at b are digits, a word of eight at a time: with '0'
// taken off by xor, a digit's high nibble is 0 and its low nibble plus 6
// stays below 16. A carry out of a byte only comes from a byte already
// found wrong, so it can add wrong bits but never hide them.
inline bool AllDigits(const std::uint8_t* b, int n) {
  constexpr std::uint64_t Each = 0x0101010101010101;
  std::uint64_t wrong = 0;
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t w;
    std::memcpy(&w, b + i, sizeof w);
    const std::uint64_t t = w ^ (0x30 * Each);
    wrong |= (t & (0xF0 * Each)) | ((t + 0x06 * Each) & (0x10 * Each));
  }
  for (; i < n; ++i)
    wrong |= IsDigit(b[i]) ? 0 : 1;
  return wrong == 0;
}

// Whether all n bytes at b are alphanumeric characters: the value table
// holds -1 for the others, so one negative value among them shows in the or.
inline bool AllAlphanumeric(const std::uint8_t* b, int n) {
  int values = 0;
  for (int i = 0; i < n; ++i)
    values |= AlnumValue[b[i]];
  return values >= 0;
}

// Bytes that cannot lead (bit 0) or end (bit 1) a two-byte Kanji character.
constexpr std::array<std::uint8_t, 256> MakeKanjiByteFaults() {
  std::array<std::uint8_t, 256> t{};
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<std::uint8_t>(b);
    t[b] = static_cast<std::uint8_t>((IsKanjiLead(byte) ? 0 : 1) | (InTrailBytes(byte) ? 0 : 2));
  }
  return t;
}
constexpr auto KanjiByteFaults = MakeKanjiByteFaults();

// Whether the n bytes at b are whole Kanji pairs: the same rule as
// IsKanjiPair, looked up and gathered without a branch per character.
inline bool AllKanjiPairs(const std::uint8_t* b, int n) {
  unsigned wrong = static_cast<unsigned>(n & 1);
  for (int i = 0; i + 1 < n; i += 2) {
    wrong |= (KanjiByteFaults[b[i]] & 1u) | (KanjiByteFaults[b[i + 1]] & 2u);
    wrong |= static_cast<unsigned>(b[i] == 0xEB) & static_cast<unsigned>(b[i + 1] > 0xBF);
  }
  return wrong == 0;
}

// The eight bytes of v at p, most significant first.
inline void StoreBigEndian(std::uint8_t* p, std::uint64_t v) {
  for (int i = 0; i < 8; ++i)
    p[i] = static_cast<std::uint8_t>(v >> (56 - 8 * i));
}

// The bit writer's state, held in registers while the stream is written.
struct TBitCursor {
  std::uint8_t* Out;
  std::int32_t BytePos;
  std::int32_t BitCount; // 0..7 bits not yet complete, left-aligned in Buffer
  std::uint64_t Buffer;

  // Appends the n low bits of value (n <= 56) without a branch on the data:
  // the buffer is stored whole, most significant byte first, and the
  // complete bytes are dropped from it. A store reaches at most eight bytes
  // past BytePos.
  void Put(int n, std::uint64_t value) {
    value &= (std::uint64_t{1} << n) - 1;
    const int count = BitCount + n; // at most 7 + 56
    // Two shifts, so that n = 0 with an empty buffer never shifts by 64.
    Buffer |= (value << (63 - count)) << 1;
    StoreBigEndian(Out + BytePos, Buffer);
    BytePos += count >> 3;
    Buffer <<= count & ~7;
    BitCount = count & 7;
  }
};

// The bits of a segment of n bytes in mode m of a version with count lengths countBits.
inline std::int32_t SegmentBits(const std::array<std::int32_t, 4>& countBits, int m, int n) {
  return 4 + countBits[m] + CharacterBits(m, n);
}

// The rule division of one piece.
class TRuleDivision {
public:
  TRuleDivision(std::span<const std::uint8_t> piece, bool kanjiAllowed,
                const std::array<std::int32_t, 4>& countBits)
      : FPiece(piece.data()), FLen(static_cast<int>(piece.size())), FKanji(kanjiAllowed),
        FCountBits(countBits) {}

  // The length in bytes of the segment starting at p, and its mode in m; 0 at the end.
  int NextSegment(int p, int& m) const {
    int remaining = FLen - p;
    if (remaining == 0)
      return 0;
    m = Class(p);
    int n = 0;
    for (;;) {
      const int start = p;
      Run(p, remaining, m);
      n += p - start;
      if (remaining == 0)
        return n;

      const int c = Class(p);
      if (m == miKanji || c == miKanji)
        return n;
      const int k = Run(p, remaining, c);
      if (m > c) {
        // A cheaper run: split it off only when that saves bits.
        const bool enclosed = remaining > 0 && Class(p) == m;
        const int split = Bits(m, n) + Bits(c, k) + (enclosed ? Bits(m, 0) : 0);
        if (split < Bits(m, n + k))
          return n;
        n += k;
        continue;
      }
      // A dearer run: either end here or join it, without looking further.
      if (Bits(m, n) + Bits(c, k) < Bits(c, n + k))
        return n;
      m = c;
      return n + k;
    }
  }

  std::int32_t Bits(int m, int n) const { return SegmentBits(FCountBits, m, n); }

private:
  int Class(int p) const { return SegmentClass(FPiece, p, FLen, FKanji); }

  // Consumes the run of class cls starting at p; returns its length in
  // characters (bytes for Kanji are counted by the caller through p).
  int Run(int& p, int& remaining, int cls) const {
    int chars = 0;
    const int step = cls == miKanji ? 2 : 1;
    while (remaining > 0 && Class(p) == cls) {
      p += step;
      remaining -= step;
      ++chars;
    }
    return chars;
  }

  const std::uint8_t* FPiece;
  int FLen;
  bool FKanji;
  const std::array<std::int32_t, 4>& FCountBits;
};

TSegments RuleSegments(std::span<const std::uint8_t> piece, const TDataChoice& choice,
                       std::int32_t bitLimit, TSegmentWork& work) {
  const TRuleDivision division(piece, choice.KanjiAllowed,
                               VersionSpecs()[choice.Version].CountBits);
  const int len = static_cast<int>(piece.size());
  TSegments out;
  std::int32_t count = 0;
  for (int p = 0; p < len && out.Bits <= bitLimit;) {
    int m = 0;
    const int n = division.NextSegment(p, m);
    work.Rule[count++] = {m, p, n};
    out.Bits += division.Bits(m, n);
    p += n;
  }
  out.List = {work.Rule.data(), static_cast<std::size_t>(count)};
  return out;
}

// Whether every character of the piece can be written in mode m.
bool WritableIn(std::span<const std::uint8_t> piece, int m) {
  const int n = static_cast<int>(piece.size());
  if (m == miNumeric) // the longest pieces: checked a word at a time
    return AllDigits(piece.data(), n);
  if (m == miAlphanumeric)
    return AllAlphanumeric(piece.data(), n);
  if (m == miKanji)
    return AllKanjiPairs(piece.data(), n);
  return FirstUnwritableByte(piece, m) == 0;
}

TSegments FixedSegment(std::span<const std::uint8_t> piece, const TDataChoice& choice,
                       TSegmentWork& work) {
  const int m = choice.Emode;
  const int n = static_cast<int>(piece.size());
  work.Rule[0] = {m, 0, n};
  TSegments out;
  out.List = {work.Rule.data(), 1};
  out.Bits = SegmentBits(VersionSpecs()[choice.Version].CountBits, m, n);
  out.Writable = (m != miKanji || choice.KanjiAllowed) && WritableIn(piece, m);
  return out;
}

// Characters are gathered into groups of up to 56 bits before each
// write, so long segments cost one store per five to seven characters.
[[gnu::always_inline]] inline void PutCharacters(TBitCursor& out, int m, const std::uint8_t* b,
                                                 int n) {
  switch (m) {
  case miNumeric: {
    int i = 0;
    for (; i + 14 <= n; i += 12) // Digits6 reads two bytes past the six
      out.Put(40, Digits6(b + i) << 20 | Digits6(b + i + 6));
    for (; i + 15 <= n; i += 15) {
      std::uint64_t group = 0;
      for (int k = i; k < i + 15; k += 3)
        group = group << 10 | Digits3(b + k);
      out.Put(50, group);
    }
    for (; i + 3 <= n; i += 3)
      out.Put(10, Digits3(b + i));
    if (n - i == 1)
      out.Put(4, b[i] - '0');
    if (n - i == 2)
      out.Put(7, (b[i] - '0') * 10 + (b[i + 1] - '0'));
    break;
  }
  case miAlphanumeric: {
    int i = 0;
    for (; i + 10 <= n; i += 10) {
      std::uint64_t group = 0;
      for (int k = i; k < i + 10; k += 2)
        group = group << 11 | AlnumPair(b + k);
      out.Put(55, group);
    }
    for (; i + 2 <= n; i += 2)
      out.Put(11, AlnumPair(b + i));
    if (i < n)
      out.Put(6, static_cast<std::uint64_t>(AlnumValue[b[i]]));
    break;
  }
  case miByte: {
    int i = 0;
    for (; i + 7 <= n; i += 7) {
      std::uint64_t group = 0;
      for (int k = i; k < i + 7; ++k)
        group = group << 8 | b[k];
      out.Put(56, group);
    }
    for (; i < n; ++i)
      out.Put(8, b[i]);
    break;
  }
  default: {
    int i = 0;
    for (; i + 8 <= n; i += 8) {
      std::uint64_t group = 0;
      for (int k = i; k < i + 8; k += 2)
        group = group << 13 | static_cast<std::uint64_t>(KanjiValue(b[k], b[k + 1]));
      out.Put(52, group);
    }
    for (; i + 1 < n; i += 2)
      out.Put(13, static_cast<std::uint64_t>(KanjiValue(b[i], b[i + 1])));
    break;
  }
  }
}

} // namespace

std::int32_t HeaderBits(const TDataHeader& header) {
  return (header.StructuredAppend ? 20 : 0) +
         (header.Eci != NoEci ? 4 + EciDesignatorBits(header.Eci) : 0);
}

TSegments ChooseSegments(std::span<const std::uint8_t> piece, const TDataChoice& choice,
                         std::int32_t bitLimit, TSegmentWork& work) {
  if (choice.Emode != -1)
    return FixedSegment(piece, choice, work);
  if (choice.Segmentation == sgOptimal)
    return OptimalSegments(piece, choice, work.Optimal);
  return RuleSegments(piece, choice, bitLimit, work);
}

std::int32_t WriteBitStream(const TDataHeader& header, std::span<const std::uint8_t> piece,
                            std::span<const TSegment> segments, std::int32_t version,
                            std::span<std::uint8_t> out) {
  TBitCursor cursor{out.data(), 0, 0, 0};
  if (header.StructuredAppend) {
    // The structured append header: position, total and parity of the series.
    cursor.Put(4, StructuredAppendIndicator);
    cursor.Put(4, static_cast<std::uint64_t>(header.Index));
    cursor.Put(4, static_cast<std::uint64_t>(header.Total - 1));
    cursor.Put(8, static_cast<std::uint64_t>(header.Parity));
  }
  if (header.Eci != NoEci) {
    cursor.Put(4, EciModeIndicator);
    cursor.Put(EciDesignatorBits(header.Eci), EciDesignatorCode(header.Eci));
  }
  const auto& countBits = VersionSpecs()[version].CountBits;
  for (const TSegment& s : segments) {
    cursor.Put(4, ModeIndicator[s.Mode]);
    cursor.Put(countBits[s.Mode],
               static_cast<std::uint64_t>(s.Mode == miKanji ? s.Length / 2 : s.Length));
    PutCharacters(cursor, s.Mode, piece.data() + s.Start, s.Length);
  }
  return cursor.BytePos * 8 + cursor.BitCount;
}

void FinishCodewords(std::int32_t bits, std::int32_t dataCodewords, std::span<std::uint8_t> out) {
  std::uint8_t* p = out.data();
  // The terminator: four zero bits, or the fewer that are left; then zero
  // bits to the end of its codeword. Only the bits written are kept.
  const std::int32_t end = bits + std::min(dataCodewords * 8 - bits, 4);
  if (bits % 8 != 0)
    p[bits / 8] &= static_cast<std::uint8_t>(0xFF00 >> (bits % 8));
  const std::int32_t first = (end + 7) / 8;
  for (std::int32_t i = (bits + 7) / 8; i < first; ++i)
    p[i] = 0;
  // The pad codewords in turn to the last data codeword.
  for (std::int32_t i = first, k = 0; i < dataCodewords; ++i, k ^= 1)
    p[i] = PadCodewords[k];
}

} // namespace qr
