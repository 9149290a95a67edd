// Text to data bytes, division of the data into pieces, and the parameter check.
#include <cstdio>
#include <cstring>

#include "character_classes.h"
#include "qr_encoder.h"

namespace qr {
namespace {

constexpr std::uint8_t Tilde = 0x7E;

// Control codes other than TAB, LF and CR.
constexpr bool IsControlCode(std::uint8_t b) {
  return b <= 0x08 || b == 0x0B || b == 0x0C || (b >= 0x0E && b <= 0x1F);
}

int HexValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  return -1;
}

[[noreturn]] void Illegal(const std::string& name, std::int32_t value) {
  throw EQRParameterError("Illegal " + name + " : " + std::to_string(value));
}

} // namespace

std::int32_t FindChar(std::uint8_t ch, const std::string& s, std::int32_t start) {
  if (start < 1 || start > static_cast<std::int32_t>(s.size()))
    return 0;
  const void* hit =
      std::memchr(s.data() + start - 1, ch, s.size() - static_cast<size_t>(start - 1));
  return hit ? static_cast<std::int32_t>(static_cast<const char*>(hit) - s.data()) + 1 : 0;
}

// Expands '~hh..~' escapes of FCode into FData. False on a malformed escape.
bool TQREncoder::ScanEscapes(std::int32_t& produced) {
  const std::string& code = FCode;
  const auto length = static_cast<std::int32_t>(code.size());
  std::int32_t out = 0;
  std::int32_t pos = 1;
  auto copy = [&](std::int32_t from, std::int32_t count) { // 1-based from
    std::memcpy(FData.data() + out, code.data() + from - 1, static_cast<size_t>(count));
    out += count;
  };
  while (pos <= length) {
    const std::int32_t open = FindChar(Tilde, code, pos);
    if (open == 0) {
      copy(pos, length - pos + 1);
      break;
    }
    const std::int32_t close = FindChar(Tilde, code, open + 1);
    if (close == 0 || (close - open - 1) % 2 != 0)
      return false;
    copy(pos, open - pos);
    if (close == open + 1) {
      FData[out++] = Tilde;
    } else {
      for (std::int32_t i = open + 1; i < close; i += 2) {
        const int hi = HexValue(code[i - 1]);
        const int lo = HexValue(code[i]);
        if (hi < 0 || lo < 0)
          return false;
        const auto byte = static_cast<std::uint8_t>(hi * 16 + lo);
        if (IsControlCode(byte))
          FBinary = true;
        FData[out++] = byte;
      }
    }
    pos = close + 1;
  }
  produced = out;
  return true;
}

std::int32_t TQREncoder::LoadCodeData() {
  const auto length = static_cast<std::int32_t>(FCode.size());
  FBinary = false;
  FData.assign(static_cast<size_t>(length) + 4, 0);
  if (length == 0)
    return 0;
  if (FBinaryOperation) {
    std::int32_t produced = 0;
    if (ScanEscapes(produced)) {
      FData.resize(static_cast<size_t>(produced) + 4);
      std::fill(FData.begin() + produced, FData.end(), 0);
      return produced;
    }
    // A malformed escape: the whole text is taken literally.
    FBinaryOperation = false;
    FBinary = false;
  }
  std::memcpy(FData.data(), FCode.data(), static_cast<size_t>(length));
  std::fill(FData.begin() + length, FData.end(), 0);
  return length;
}

namespace {

// Tells whether the byte at pos is the second byte of a two-byte character:
// an odd number of lead bytes stands right before it. The division asks at
// positions that never move backwards, so the scanner carries the length of
// the run of lead bytes forward and the whole division reads the data once.
class TTrailScanner {
public:
  TTrailScanner(const std::vector<std::uint8_t>& data, bool enabled)
      : FData(data), FEnabled(enabled) {}

  bool IsTrailByte(std::int32_t pos) {
    if (!FEnabled || FData[pos] == 0)
      return false;
    for (; FNext < pos; ++FNext)
      FLeads = IsLeadByte(FData[FNext]) ? FLeads + 1 : 0;
    return FLeads % 2 == 1;
  }

private:
  const std::vector<std::uint8_t>& FData;
  bool FEnabled;
  std::int32_t FNext = 0;  // the run below is of the bytes before this one
  std::int32_t FLeads = 0; // lead bytes right before FNext
};

// Where a piece that should end at pos ends when a UTF-8 character may not
// be split: at the first byte of the character pos falls in, or past its last
// byte when that first byte is the piece's own first byte. Malformed data
// (a longer run of continuation bytes) is divided where it falls.
std::int32_t Utf8Boundary(const std::vector<std::uint8_t>& data, std::int32_t len, std::int32_t pos,
                          std::int32_t pieceStart) {
  std::int32_t start = pos;
  while (start > pieceStart && start > pos - MaxUtf8Continuation && IsUtf8Continuation(data[start]))
    --start;
  if (start > pieceStart)
    return IsUtf8Continuation(data[start]) ? pos : start;
  // The character begins the piece, so it stays in it whole.
  std::int32_t end = pos;
  while (end < len && end < pos + MaxUtf8Continuation && IsUtf8Continuation(data[end]))
    ++end;
  return end;
}

} // namespace

void TQREncoder::DivideData() {
  if (FLen < FCount)
    FCount = FLen;
  if (FCount < 1)
    FCount = 1;
  if (FCount > MaxCount)
    FCount = MaxCount;

  // Raise the chunk by one only when the last piece still gets a byte.
  std::int32_t chunk = FLen / FCount;
  if (chunk * FCount < FLen && FLen > (chunk + 1) * (FCount - 1))
    ++chunk;

  FOffsets[0] = 0;
  std::int32_t i = 1;
  std::int32_t pos = chunk;
  const bool utf8 = FEci == EciUtf8;
  TTrailScanner trail(FData, FDoubleByteRule && KanjiAllowed());
  while (i < FCount && pos < FLen) {
    if (utf8) {
      pos = Utf8Boundary(FData, FLen, pos, FOffsets[i - 1]);
      if (pos >= FLen)
        break;
    } else if (trail.IsTrailByte(pos) && InTrailBytes(FData[pos])) {
      if (pos - 1 > FOffsets[i - 1]) {
        --pos; // the character goes to the next piece
      } else if (pos + 1 >= FLen) {
        break;
      } else {
        ++pos; // the character stays in this piece
      }
    }
    FOffsets[i] = pos;
    ++i;
    pos += chunk;
  }
  FOffsets[i] = FLen;
  FCount = i;

  if (FCount == 1) {
    FMode = qrSingle;
  } else if (FCount > 16) {
    FMode = qrPlus;
  } else if (FMode == qrSingle) {
    FMode = qrConnect;
  }
}

void TQREncoder::CheckOffsets() const {
  if (FLen == 0) {
    if (FCount != 1)
      Illegal("Count", FCount);
    if (FMode != qrSingle)
      Illegal("Mode", FMode);
    if (FOffsets[0] != 0)
      Illegal("Offset[0]", FOffsets[0]);
    if (FOffsets[1] != 0)
      Illegal("Offset[1]", FOffsets[1]);
    return;
  }
  if (FLen < FCount)
    Illegal("Count", FCount);
  if (FMode == qrSingle && FCount != 1)
    Illegal("Count", FCount);
  if (FMode == qrConnect && (FCount < 2 || FCount > 16))
    Illegal("Count", FCount);
  if (FMode == qrPlus && (FCount < 2 || FCount > MaxCount))
    Illegal("Count", FCount);
  if (FOffsets[0] != 0)
    Illegal("Offset[0]", FOffsets[0]);
  if (FOffsets[FCount] != FLen)
    Illegal("Offset[" + std::to_string(FCount) + "]", FOffsets[FCount]);
  for (std::int32_t k = 1; k <= FCount; ++k) {
    if (FOffsets[k] <= FOffsets[k - 1])
      Illegal("Offset[" + std::to_string(k) + "]", FOffsets[k]);
  }
}

void TQREncoder::CheckParameters() {
  if (FLen < 0)
    Illegal("Len", FLen);
  if (FCount < 1 || FCount > MaxCount)
    Illegal("Count", FCount);
  if (FMode > qrPlus)
    Illegal("Mode", FMode);
  if (FColumn < 1 || FColumn > MaxColumn)
    Illegal("Column", FColumn);
  CheckOffsets();
  if (FMode == qrConnect && FLen / FCount <= MaxPieceBytes) {
    std::uint8_t parity = 0;
    for (std::int32_t i = 0; i < FLen; ++i)
      parity ^= FData[i];
    FParity = parity;
  }
}

bool TQREncoder::FillPiece(std::int32_t k) {
  FPieceNo = k;
  FPieceLen = FOffsets[k] - FOffsets[k - 1];
  if (FPieceLen > MaxPieceBytes)
    return false;
  // Offsets from a division of earlier, longer data (the data changed while
  // nothing divided it again) must not read past the data.
  if (FPieceLen < 0 || FOffsets[k - 1] < 0 || FOffsets[k] > FLen)
    return false;
  std::memcpy(FPiece.data(), FData.data() + FOffsets[k - 1], static_cast<size_t>(FPieceLen));
  return true;
}

} // namespace qr
