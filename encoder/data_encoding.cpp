// Data encoding: the piece's bytes become the data codewords of one symbol.
//
// Segments are written in numeric, alphanumeric, 8-bit byte or Kanji mode;
// in automatic mode NextSegment chooses them greedily with one run of
// look-ahead, comparing exact bit lengths.
#include <algorithm>
#include <cstring>

#include "character_classes.h"
#include "qr_encoder.h"

namespace qr {
namespace {

constexpr int ModeIndicator[4] = {1, 2, 4, 8};
constexpr int StructuredAppendIndicator = 3;
constexpr int EciIndicator = 7;
constexpr int PadCodewords[2] = {0xEC, 0x11};

// 0 digit, 1 other alphanumeric, 2 byte, 3 possible Kanji lead byte.
constexpr std::array<std::uint8_t, 256> MakeCharClasses() {
  std::array<std::uint8_t, 256> t{};
  for (int b = 0; b < 256; ++b) {
    if (b >= '0' && b <= '9') {
      t[b] = miNumeric;
    } else if (IsAlphanumeric(static_cast<std::uint8_t>(b))) {
      t[b] = miAlphanumeric;
    } else if (IsKanjiLead(static_cast<std::uint8_t>(b))) {
      t[b] = miKanji;
    } else {
      t[b] = miByte;
    }
  }
  return t;
}
constexpr auto CharClassTable = MakeCharClasses();

constexpr int KanjiValue(std::uint8_t lead, std::uint8_t trail) {
  const int v = lead <= 0x9F ? (lead - 0x81) * 0xC0 : (lead - 0xC1) * 0xC0;
  return v + (trail - 0x40);
}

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

// The bit writer's state, held in registers while a segment is written: kept
// in the encoder's fields, every write would wait for the one before it to
// store them and read them back.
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

} // namespace

void TQREncoder::StartBitStream() {
  // Every codeword of the level is written; the rest of the buffer is never read.
  std::fill_n(FDataCodewords.begin(), Level().DataCodewords + 8, 0);
  FBytePos = 0;
  FBitCount = 0;
  FBitBuffer = 0;
  if (FMode == qrConnect) {
    // The structured append header: position, total and parity of the series.
    PutBits(4, StructuredAppendIndicator);
    PutBits(4, FPieceNo - 1);
    PutBits(4, FCount - 1);
    PutBits(8, FParity);
  }
  if (FEci != NoEci)
    PutEciHeader();
}

// Mode 0111 and the designator in one, two or three bytes; the first byte's
// leading bits (0, 10 or 110) tell the reader how many follow.
void TQREncoder::PutEciHeader() {
  PutBits(4, EciIndicator);
  if (FEci < (1 << 7)) {
    PutBits(8, static_cast<std::uint64_t>(FEci));
  } else if (FEci < (1 << 14)) {
    PutBits(16, 0x8000u | static_cast<std::uint64_t>(FEci));
  } else {
    PutBits(24, 0xC00000u | static_cast<std::uint64_t>(FEci));
  }
}

// Appends the n low bits of value (n <= MaxPutBits); a store reaches at most
// eight bytes past FBytePos, which FDataCodewords has room for.
void TQREncoder::PutBits(int n, std::uint64_t value) {
  TBitCursor cursor{FDataCodewords.data(), FBytePos, FBitCount, FBitBuffer};
  cursor.Put(n, value);
  FBytePos = cursor.BytePos;
  FBitCount = cursor.BitCount;
  FBitBuffer = cursor.Buffer;
}

std::int32_t TQREncoder::BitsLeft() const {
  return (Level().DataCodewords - FBytePos) * 8 - FBitCount;
}

int TQREncoder::CharClass(int p, int remaining) const {
  const int c = CharClassTable[FPiece[p]];
  if (c != miKanji)
    return c;
  return KanjiAllowed() && remaining >= 2 && IsKanjiPair(FPiece[p], FPiece[p + 1]) ? miKanji
                                                                                   : miByte;
}

std::int32_t TQREncoder::SegmentBits(int m, int n) const {
  int data = 0;
  switch (m) {
  case miNumeric:
    data = 10 * (n / 3) + (n % 3 == 1 ? 4 : n % 3 == 2 ? 7 : 0);
    break;
  case miAlphanumeric:
    data = 11 * (n / 2) + (n % 2 == 1 ? 6 : 0);
    break;
  case miByte:
    data = 8 * n;
    break;
  default:
    data = 13 * (n / 2);
    break;
  }
  return 4 + FVersionSpecs[FVersion].CountBits[m] + data;
}

// Consumes the run of class cls starting at p; returns its length in characters
// (bytes for Kanji are counted by the caller through p).
int TQREncoder::RunLength(int& p, int& remaining, int cls) const {
  int chars = 0;
  const int step = cls == miKanji ? 2 : 1;
  while (remaining > 0 && CharClass(p, remaining) == cls) {
    p += step;
    remaining -= step;
    ++chars;
  }
  return chars;
}

int TQREncoder::NextSegment(int p, int remaining, int& m) const {
  if (remaining == 0)
    return 0;
  m = CharClass(p, remaining);
  int n = 0;
  for (;;) {
    const int start = p;
    RunLength(p, remaining, m);
    n += p - start;
    if (remaining == 0)
      return n;

    const int c = CharClass(p, remaining);
    if (m == miKanji || c == miKanji)
      return n;
    const int k = RunLength(p, remaining, c);
    if (m > c) {
      // A cheaper run: split it off only when that saves bits.
      const bool enclosed = remaining > 0 && CharClass(p, remaining) == m;
      const int split = SegmentBits(m, n) + SegmentBits(c, k) + (enclosed ? SegmentBits(m, 0) : 0);
      if (split < SegmentBits(m, n + k))
        return n;
      n += k;
      continue;
    }
    // A dearer run: either end here or join it, without looking further.
    if (SegmentBits(m, n) + SegmentBits(c, k) < SegmentBits(c, n + k))
      return n;
    m = c;
    return n + k;
  }
}

// Characters are gathered into groups of up to MaxPutBits bits before each
// write, so long segments cost one store per five to seven characters.
void TQREncoder::WriteSegment(int m, int p, int n) {
  PutBits(4, ModeIndicator[m]);
  PutBits(FVersionSpecs[FVersion].CountBits[m], m == miKanji ? n / 2 : n);
  const std::uint8_t* b = FPiece.data() + p;
  TBitCursor out{FDataCodewords.data(), FBytePos, FBitCount, FBitBuffer};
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
  FBytePos = out.BytePos;
  FBitCount = out.BitCount;
  FBitBuffer = out.Buffer;
}

void TQREncoder::FinishCodewords() {
  int a = BitsLeft();
  if (a < 4) {
    PutBits(a, 0); // a shortened terminator
    a = 0;
  } else {
    PutBits(4, 0);
    a -= 4;
  }
  const int k = a % 8;
  PutBits(k, 0);
  a -= k;
  // Pad codewords, seven at a time while they last.
  constexpr std::uint64_t PadRun[2] = {0xEC11EC11EC11EC, 0x11EC11EC11EC11};
  int i = 0;
  for (; a >= 56; i += 7, a -= 56)
    PutBits(56, PadRun[i % 2]);
  for (; a >= 8; ++i, a -= 8)
    PutBits(8, static_cast<std::uint64_t>(PadCodewords[i % 2]));
}

std::int32_t TQREncoder::EncodeAutoMode() {
  StartBitStream();
  int mode = -1;
  int p = 0;
  for (;;) {
    int m = 0;
    const int n = NextSegment(p, FPieceLen - p, m);
    if (n == 0)
      break;
    if (SegmentBits(m, n) > BitsLeft())
      return -1;
    WriteSegment(m, p, n);
    p += n;
    mode = m;
  }
  FinishCodewords();
  FEmodeR = mode;
  return 0;
}

// Checks that every character of the piece can be written in mode m.
bool TQREncoder::WriteFixedCharacters(int m) {
  if (m == miNumeric) // the longest pieces: checked a word at a time
    return AllDigits(FPiece.data(), FPieceLen);
  if (m == miKanji)
    return AllKanjiPairs(FPiece.data(), FPieceLen);
  return FirstUnwritableByte({FPiece.data(), static_cast<std::size_t>(FPieceLen)}, m) == 0;
}

std::int32_t TQREncoder::EncodeFixedMode() {
  const int m = FEmode;
  StartBitStream();
  if (SegmentBits(m, FPieceLen) > BitsLeft())
    return -1;
  if (m == miKanji && !KanjiAllowed())
    return -1;
  if (!WriteFixedCharacters(m))
    return -1;
  WriteSegment(m, 0, FPieceLen);
  FinishCodewords();
  return 0;
}

} // namespace qr
