/*
 * Turns the bytes of a P1 to P6 picture into one grey byte per pixel. One scanner holds the read
 * position and is handed from the header reader to the pixel reader, so the header must be read
 * first and its numbers taken in file order. The kind digit then picks the path: bits become 0 or
 * 255, while values are scaled to 0..255 and, with three channels, mixed to grey. Input that
 * breaks the format is reported by throwing, so no half-filled picture is returned.
 */
#include "netpbm_decoder.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

#include "read_error.h"

namespace qrread {
namespace {

[[noreturn]] void Bad(const std::string& what) {
  throw EReadError("not a netpbm picture: " + what);
}

class TScanner {
public:
  explicit TScanner(std::span<const std::uint8_t> bytes) : FBytes(bytes) {}

  // The next decimal number of the header or of plain pixels: white space
  // and '#' comments before it are skipped.
  std::uint32_t Number(const char* what) {
    SkipSpace();
    std::uint64_t value = 0;
    std::size_t digits = 0;
    for (; FAt < FBytes.size() && std::isdigit(FBytes[FAt]); ++FAt, ++digits) {
      value = value * 10 + (FBytes[FAt] - '0');
      // Tested after each digit, so value is at most ten times 0xFFFFFFFF plus 9 and cannot
      // overflow its 64 bits however long the number is.
      if (value > 0xFFFFFFFF)
        Bad(std::string(what) + " too large");
    }
    // Also reached at the end of the bytes, so a plain picture that breaks off fails here.
    if (digits == 0)
      Bad(std::string("no ") + what);
    return std::uint32_t(value);
  }
  // A plain PBM pixel: one '0' or '1', spaces between pixels optional.
  bool Bit() {
    SkipSpace();
    if (FAt >= FBytes.size() || (FBytes[FAt] != '0' && FBytes[FAt] != '1'))
      Bad("pixels missing");
    return FBytes[FAt++] == '1';
  }
  // FAt starts at 2 even for shorter input; the min keeps the unsigned subtraction from wrapping.
  std::size_t Remaining() const { return FBytes.size() - std::min(FAt, FBytes.size()); }
  // The raw pixels start after the single white space that ends the header.
  std::span<const std::uint8_t> Raw(std::size_t size) {
    if (FAt >= FBytes.size() || !std::isspace(FBytes[FAt]))
      Bad("no white space after the header");
    // Steps over one byte and no more: a raw pixel may itself have the value of a white space or
    // '#', which SkipSpace would swallow.
    ++FAt;
    if (FBytes.size() - FAt < size)
      Bad("pixels missing");
    return FBytes.subspan(FAt, size);
  }

private:
  void SkipSpace() {
    while (FAt < FBytes.size()) {
      if (FBytes[FAt] == '#') {
        while (FAt < FBytes.size() && FBytes[FAt] != '\n')
          ++FAt;
      } else if (std::isspace(FBytes[FAt])) {
        ++FAt;
      } else {
        break;
      }
    }
  }

  std::span<const std::uint8_t> FBytes;
  std::size_t FAt = 2; // after the magic number
};

struct THeader {
  char Kind = 0; // '1'..'6'
  // MaxValue stays 1 for the bit kinds, whose header has no such number.
  std::uint32_t Width = 0, Height = 0, MaxValue = 1;
  int Channels() const { return Kind == '3' || Kind == '6' ? 3 : 1; }
  bool Plain() const { return Kind <= '3'; }
  bool Bits() const { return Kind == '1' || Kind == '4'; }
};

THeader ReadHeader(TScanner& scan, std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 2 || bytes[0] != 'P' || bytes[1] < '1' || bytes[1] > '6')
    Bad("no P1..P6 magic number");
  THeader h;
  h.Kind = char(bytes[1]);
  h.Width = scan.Number("width");
  h.Height = scan.Number("height");
  // Multiplied in 64 bits, since the product of two 32-bit sides could wrap and pass as a small
  // size.
  if (h.Width == 0 || h.Height == 0 || std::uint64_t(h.Width) * h.Height > MaxReadPixels)
    Bad("a size of " + std::to_string(h.Width) + " x " + std::to_string(h.Height) +
        " pixels (at most " + std::to_string(MaxReadPixels) + " pixels are read)");
  if (!h.Bits()) {
    h.MaxValue = scan.Number("largest value");
    if (h.MaxValue == 0 || h.MaxValue > 65535)
      Bad("a largest value of " + std::to_string(h.MaxValue));
  }
  return h;
}

std::uint8_t Scaled(std::uint32_t value, std::uint32_t maxValue) {
  // A value over the maximum counts as the maximum. The division rounds down: 7 of 15 gives 1785 /
  // 15 = 119. With a maximum of 65535 the product still fits in 32 bits.
  return std::uint8_t(std::min<std::uint32_t>(value, maxValue) * 255 / maxValue);
}

// Channel values, plain or raw, as grey.
void ReadValues(TScanner& scan, const THeader& h, TGreyPicture& grey) {
  const std::size_t pixels = grey.Pixels.size();
  const int bytesPerValue = h.MaxValue > 255 ? 2 : 1;
  const std::span<const std::uint8_t> raw =
      h.Plain() ? std::span<const std::uint8_t>()
                : scan.Raw(pixels * std::size_t(h.Channels() * bytesPerValue));
  std::size_t at = 0;
  // Each call moves on by one value, in the text or in raw, so calls must follow the order of the
  // file.
  auto value = [&] {
    if (h.Plain())
      return scan.Number("pixel value");
    std::uint32_t v = raw[at++];
    // The high byte comes first: bytes 1 and 44 give 300.
    if (bytesPerValue == 2)
      v = v << 8 | raw[at++];
    return v;
  };
  for (std::size_t i = 0; i < pixels; ++i) {
    if (h.Channels() == 1) {
      grey.Pixels[i] = Scaled(value(), h.MaxValue);
    } else {
      // Declarators are initialised from left to right, which keeps the three reads in the order
      // red, green, blue; as arguments of one call their order would not be fixed.
      const std::uint32_t r = Scaled(value(), h.MaxValue), g = Scaled(value(), h.MaxValue),
                          b = Scaled(value(), h.MaxValue);
      grey.Pixels[i] = GreyOf(qr::TColor(r | g << 8 | b << 16));
    }
  }
}

// Bits: 1 is black. Raw rows are padded to whole bytes.
void ReadBits(TScanner& scan, const THeader& h, TGreyPicture& grey) {
  // A row 10 pixels wide takes 17 / 8 = 2 bytes, and its last 6 bits are never looked at.
  const std::size_t stride = (h.Width + 7) / 8;
  const std::span<const std::uint8_t> raw =
      h.Plain() ? std::span<const std::uint8_t>() : scan.Raw(stride * h.Height);
  for (std::uint32_t y = 0; y < h.Height; ++y) {
    for (std::uint32_t x = 0; x < h.Width; ++x) {
      // The leftmost pixel is the highest bit: x = 10 is in byte 1, shifted right by 7 - 2 = 5.
      const bool black = h.Plain() ? scan.Bit() : (raw[y * stride + x / 8] >> (7 - x % 8)) & 1;
      grey.Pixels[std::size_t(y) * h.Width + x] = black ? 0 : 255;
    }
  }
}

} // namespace

TGreyPicture DecodeNetpbm(std::span<const std::uint8_t> bytes) {
  TScanner scan(bytes);
  const THeader h = ReadHeader(scan, bytes);
  // Every pixel takes a byte at least (a bit, raw bits): a short file cannot
  // make a large picture be allocated.
  const std::uint64_t pixels = std::uint64_t(h.Width) * h.Height;
  // For 10 x 3 pixels this is 6 bytes as P4, 30 as P1 and 90 as P6. It is a lower bound, as
  // two-byte values and the spaces between plain numbers take more; the pixel readers still check
  // for themselves.
  const std::uint64_t least = h.Bits() && !h.Plain() ? (h.Width + 7) / 8 * std::uint64_t(h.Height)
                                                     : pixels * std::uint64_t(h.Channels());
  if (scan.Remaining() < least)
    Bad("pixels missing");
  TGreyPicture grey{int(h.Width), int(h.Height),
                    std::vector<std::uint8_t>(std::size_t(h.Width) * h.Height)};
  if (h.Bits()) {
    ReadBits(scan, h, grey);
  } else {
    ReadValues(scan, h, grey);
  }
  return grey;
}

} // namespace qrread
