// Text to data bytes, division of the data into pieces, and the division check.
#include "input_data.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "character_classes.h"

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

namespace {

// Expands '~hh..~' escapes of code into data; the bytes produced, or -1 on a
// malformed escape. binary is set when a byte is a control code.
std::int32_t ScanEscapes(const std::string& code, std::uint8_t* data, bool& binary) {
  const auto length = static_cast<std::int32_t>(code.size());
  std::int32_t out = 0;
  std::int32_t pos = 1;
  auto copy = [&](std::int32_t from, std::int32_t count) { // 1-based from
    std::memcpy(data + out, code.data() + from - 1, static_cast<size_t>(count));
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
      return -1;
    copy(pos, open - pos);
    if (close == open + 1) {
      data[out++] = Tilde;
    } else {
      for (std::int32_t i = open + 1; i < close; i += 2) {
        const int hi = HexValue(code[i - 1]);
        const int lo = HexValue(code[i]);
        if (hi < 0 || lo < 0)
          return -1;
        const auto byte = static_cast<std::uint8_t>(hi * 16 + lo);
        if (IsControlCode(byte))
          binary = true;
        data[out++] = byte;
      }
    }
    pos = close + 1;
  }
  return out;
}

} // namespace

TLoadedData LoadData(std::string_view code, bool binaryOperation, std::vector<std::uint8_t>& data) {
  const auto length = static_cast<std::int32_t>(code.size());
  data.assign(static_cast<size_t>(length) + 4, 0);
  if (length == 0)
    return {0, false, binaryOperation};
  if (binaryOperation) {
    bool binary = false;
    const std::int32_t produced = ScanEscapes(std::string(code), data.data(), binary);
    if (produced >= 0) {
      data.resize(static_cast<size_t>(produced) + 4);
      std::fill(data.begin() + produced, data.end(), 0);
      return {produced, binary, true};
    }
    // A malformed escape: the whole text is taken literally.
  }
  std::memcpy(data.data(), code.data(), static_cast<size_t>(length));
  std::fill(data.begin() + length, data.end(), 0);
  return {length, false, false};
}

namespace {

// Tells whether the byte at pos is the second byte of a two-byte character:
// an odd number of lead bytes stands right before it. The division asks at
// positions that never move backwards, so the scanner carries the length of
// the run of lead bytes forward and the whole division reads the data once.
class TTrailScanner {
public:
  TTrailScanner(std::span<const std::uint8_t> data, bool enabled)
      : FData(data), FEnabled(enabled) {}

  bool IsTrailByte(std::int32_t pos) {
    if (!FEnabled || FData[pos] == 0)
      return false;
    for (; FNext < pos; ++FNext)
      FLeads = IsLeadByte(FData[FNext]) ? FLeads + 1 : 0;
    return FLeads % 2 == 1;
  }

private:
  std::span<const std::uint8_t> FData;
  bool FEnabled;
  std::int32_t FNext = 0;  // the run below is of the bytes before this one
  std::int32_t FLeads = 0; // lead bytes right before FNext
};

// Where a piece that should end at pos ends when a UTF-8 character may not
// be split: at the first byte of the character pos falls in, or past its last
// byte when that first byte is the piece's own first byte. Malformed data
// (a longer run of continuation bytes) is divided where it falls.
std::int32_t Utf8Boundary(std::span<const std::uint8_t> data, std::int32_t len, std::int32_t pos,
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

TDivision DivideData(std::span<const std::uint8_t> data, std::int32_t len, std::int32_t count,
                     TQRMode mode, TDivisionRules rules, TOffsets& offsets) {
  count = std::clamp(std::min(count, len), 1, MaxCount);

  // Raise the chunk by one only when the last piece still gets a byte.
  std::int32_t chunk = len / count;
  if (chunk * count < len && len > (chunk + 1) * (count - 1))
    ++chunk;

  offsets[0] = 0;
  std::int32_t i = 1;
  TTrailScanner trail(data, rules.DoubleByte && !rules.Utf8);
  for (; i < count; ++i) {
    // Where the byte division puts the boundary: a move off a character is
    // never carried on to the next one.
    std::int32_t pos = static_cast<std::int32_t>(
        std::max<std::int64_t>(std::int64_t{i} * chunk, offsets[i - 1] + 1));
    if (pos >= len)
      break;
    if (rules.Utf8) {
      pos = Utf8Boundary(data, len, pos, offsets[i - 1]);
      if (pos >= len)
        break;
    } else if (trail.IsTrailByte(pos) && InTrailBytes(data[pos])) {
      if (pos - 1 > offsets[i - 1]) {
        --pos; // the character goes to the next piece
      } else if (pos + 1 >= len) {
        break;
      } else {
        ++pos; // the character stays in this piece
      }
    }
    offsets[i] = pos;
  }
  offsets[i] = len;

  TDivision out{i, mode};
  if (i == 1) {
    out.Mode = qrSingle;
  } else if (i > MaxConnectCount) {
    out.Mode = qrPlus;
  } else if (mode == qrSingle) {
    out.Mode = qrConnect;
  }
  return out;
}

void CheckDivision(std::int32_t len, std::int32_t count, TQRMode mode, std::int32_t column,
                   const TOffsets& offsets) {
  if (len < 0)
    Illegal("Len", len);
  if (count < 1 || count > MaxCount)
    Illegal("Count", count);
  if (mode > qrPlus)
    Illegal("Mode", mode);
  if (column < 1 || column > MaxColumn)
    Illegal("Column", column);
  if (len == 0) {
    if (count != 1)
      Illegal("Count", count);
    if (mode != qrSingle)
      Illegal("Mode", mode);
    if (offsets[0] != 0)
      Illegal("Offset[0]", offsets[0]);
    if (offsets[1] != 0)
      Illegal("Offset[1]", offsets[1]);
    return;
  }
  if (len < count)
    Illegal("Count", count);
  if (mode == qrSingle && count != 1)
    Illegal("Count", count);
  if (mode == qrConnect && (count < 2 || count > MaxConnectCount))
    Illegal("Count", count);
  if (mode == qrPlus && (count < 2 || count > MaxCount))
    Illegal("Count", count);
  if (offsets[0] != 0)
    Illegal("Offset[0]", offsets[0]);
  if (offsets[count] != len)
    Illegal("Offset[" + std::to_string(count) + "]", offsets[count]);
  for (std::int32_t k = 1; k <= count; ++k) {
    if (offsets[k] <= offsets[k - 1])
      Illegal("Offset[" + std::to_string(k) + "]", offsets[k]);
  }
}

std::uint8_t SeriesParity(std::span<const std::uint8_t> data) {
  std::uint8_t parity = 0;
  for (const std::uint8_t b : data)
    parity ^= b;
  return parity;
}

std::span<const std::uint8_t> PieceOf(std::span<const std::uint8_t> data, std::int32_t len,
                                      const TOffsets& offsets, std::int32_t k) {
  if (k < 1 || k > MaxCount)
    return {};
  const std::int32_t begin = offsets[k - 1];
  const std::int32_t end = offsets[k];
  if (begin < 0 || end < begin || end > len)
    return {};
  return data.subspan(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
}

} // namespace qr
