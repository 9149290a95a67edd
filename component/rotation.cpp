// Turning the bitmap picture by quarter turns and mirroring it left to right.
// Metafile pictures are never turned or mirrored.
#include <cstring>
#include <vector>

#include "picture_rotation.h"
#include "qrcode.h"

namespace qr {
namespace {

// Reads pixel x of a row of the given depth; 1- and 4-bit pixels are packed
// most significant bits first.
std::uint32_t ReadPixel(const std::uint8_t* row, int x, int bpp) {
  switch (bpp) {
  case 1:
    return (row[x >> 3] >> (7 - (x & 7))) & 1;
  case 4:
    return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF;
  default: {
    std::uint32_t v = 0;
    std::memcpy(&v, row + x * (bpp / 8), static_cast<size_t>(bpp / 8));
    return v;
  }
  }
}

// Writes pixel x, leaving the other pixels that share its byte as they are.
void WritePixel(std::uint8_t* row, int x, int bpp, std::uint32_t v) {
  switch (bpp) {
  case 1: {
    const auto bit = static_cast<std::uint8_t>(0x80 >> (x & 7));
    row[x >> 3] = static_cast<std::uint8_t>(v ? row[x >> 3] | bit : row[x >> 3] & ~bit);
    break;
  }
  case 4: {
    const int shift = (x & 1) ? 0 : 4;
    row[x >> 1] = static_cast<std::uint8_t>((row[x >> 1] & ~(0xF << shift)) | (v << shift));
    break;
  }
  default:
    std::memcpy(row + x * (bpp / 8), &v, static_cast<size_t>(bpp / 8));
  }
}

// The bitmap ready for pixel work: device and custom formats become 24 bits.
int PreparePixels(TBitmap& bitmap) {
  const TPixelFormat pf = bitmap.PixelFormat();
  if (pf == TPixelFormat::pfDevice || pf == TPixelFormat::pfCustom)
    bitmap.SetPixelFormat(TPixelFormat::pf24bit);
  return BitsPerPixel(bitmap.PixelFormat());
}

// A new bitmap of the source's format and palette.
std::unique_ptr<TBitmap> BlankLike(TGraphicsFactory& factory, const TBitmap& source, int width,
                                   int height) {
  auto target = factory.NewBitmap();
  target->SetPixelFormat(source.PixelFormat());
  target->SetPalette(source.Palette());
  target->SetSize(width, height);
  return target;
}

// Fills every target pixel (x, y) from the source pixel that map(x, y) names.
template <typename Map> void CopyPixels(const TBitmap& source, TBitmap& target, int bpp, Map map) {
  std::vector<const std::uint8_t*> from(static_cast<size_t>(source.Height()));
  std::vector<std::uint8_t*> to(static_cast<size_t>(target.Height()));
  for (int y = 0; y < source.Height(); ++y)
    from[static_cast<size_t>(y)] = source.ScanLine(y);
  for (int y = 0; y < target.Height(); ++y)
    to[static_cast<size_t>(y)] = target.ScanLine(y);
  for (int y = 0; y < target.Height(); ++y) {
    for (int x = 0; x < target.Width(); ++x) {
      const auto [sx, sy] = map(x, y);
      WritePixel(to[static_cast<size_t>(y)], x, bpp,
                 ReadPixel(from[static_cast<size_t>(sy)], sx, bpp));
    }
  }
}

} // namespace

std::unique_ptr<TBitmap> TurnedBitmap(TBitmap& source, int angle, TGraphicsFactory& factory) {
  const int bpp = PreparePixels(source);
  const int w = source.Width();
  const int h = source.Height();
  const bool quarter = angle != 180;
  auto target = BlankLike(factory, source, quarter ? h : w, quarter ? w : h);
  switch (angle) {
  case 90:
    CopyPixels(source, *target, bpp, [h](int x, int y) { return std::pair{y, h - 1 - x}; });
    break;
  case 180:
    CopyPixels(source, *target, bpp, [w, h](int x, int y) {
      return std::pair{w - 1 - x, h - 1 - y};
    });
    break;
  default:
    CopyPixels(source, *target, bpp, [w](int x, int y) { return std::pair{w - 1 - y, x}; });
    break;
  }
  return target;
}

std::unique_ptr<TBitmap> MirroredBitmap(TBitmap& source, TGraphicsFactory& factory) {
  const int bpp = PreparePixels(source);
  const int w = source.Width();
  auto target = BlankLike(factory, source, w, source.Height());
  CopyPixels(source, *target, bpp, [w](int x, int y) { return std::pair{w - 1 - x, y}; });
  return target;
}

void TQRCode::SetAngle(std::int32_t value) {
  if (value != 0 && value != 90 && value != 180 && value != 270)
    return;
  FAngle = value;
  PaintSymbol();
}

// Turns first, then mirrors.
void TQRCode::RotatePicture(std::int32_t angle) {
  TurnPicture(angle);
  MirrorPicture();
}

// The exact inverse of RotatePicture(Angle): mirrors first, then turns back,
// so earlier picture content returns to where it was drawn.
void TQRCode::UnrotatePicture() {
  MirrorPicture();
  TurnPicture(360 - FAngle);
}

void TQRCode::TurnPicture(std::int32_t angle) {
  TBitmap* source = Picture().AsBitmap();
  if (source == nullptr || FSymbolPicture != picBMP)
    return;
  if (angle != 90 && angle != 180 && angle != 270)
    return;

  {
    const TFixedSizing sizing(*this);
    const int wc = Width();
    const int hc = Height();
    auto target = TurnedBitmap(*source, angle, Picture().Factory());
    if (angle != 180) {
      SetWidth(hc);
      SetHeight(wc);
    }
    Picture().Assign(std::move(target));
  }
  Invalidate();
}

void TQRCode::MirrorPicture() {
  TBitmap* source = Picture().AsBitmap();
  if (source == nullptr || FSymbolPicture != picBMP || !FReverse)
    return;
  Picture().Assign(MirroredBitmap(*source, Picture().Factory()));
}

} // namespace qr
