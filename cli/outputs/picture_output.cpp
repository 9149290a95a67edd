#include "picture_output.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "bmp_file.h"
#include "cli_errors.h"
#include "cli_limits.h"
#include "comment_spaces.h"
#include "picture_formats.h"
#include "png_file.h"
#include "print_size.h"
#include "transparent_png.h"
#include "vector_output.h"

namespace qrcli {
namespace {

// Turning or mirroring a bitmap holds a second copy of it; a transparent
// PNG is drawn on black and on white and both are kept. The pixels allowed
// shrink with the copies, so that every accepted bitmap fits the same memory.
std::int64_t BitmapPixelLimit(const TCliOptions& options) {
  const bool transparent = options.Transparent && options.OutputFormat == qr::TFileFormat::Png;
  const bool turned = (options.Angle && *options.Angle != 0) || options.Reverse;
  return MaxBitmapPixels / ((turned ? 2 : 1) + (transparent ? 2 : 0));
}

void CheckBitmapSize(const TPictureSize& size, std::int64_t limit) {
  if (size.Width * size.Height <= limit)
    return;
  throw EInputError("the picture would be " + std::to_string(size.Width) + " x " +
                    std::to_string(size.Height) + " pixels, more than " + std::to_string(limit) +
                    " for a bitmap turned, mirrored or transparent as asked; use a smaller "
                    "--pxmag, spaces, comments or font, another --column, or a vector format");
}

// With Match off the component draws into a picture of the control's size
// and places the sheet so that after the turn its box starts at
// (SymbolLeft, SymbolTop); the picture is sized to the control only when it
// is new, so the old one goes first.
void SizePictureToSheet(qr::TQRCode& code, std::int64_t pixelLimit) {
  const TPictureSize size = SheetPictureSize(code);
  CheckPictureSize(size);
  CheckBitmapSize(size, pixelLimit);
  code.Picture().Clear();
  code.SetWidth(int(size.Width));
  code.SetHeight(int(size.Height));
}

void WriteFile(const qr::TBitmap& bitmap, const TCliOptions& options) {
  try {
    if (options.OutputFormat == qr::TFileFormat::Bmp) {
      qr::WriteBmpFile(bitmap, *options.OutputFile, OutputResolution(options));
    } else {
      qr::WritePngFile(bitmap, *options.OutputFile, OutputResolution(options));
    }
  } catch (const std::runtime_error& e) {
    throw EInputError(e.what());
  }
}

// Draws every piece once into a new picture of the sheet's size, whose
// pixels start white, or ground where given. The picture is made with
// painting off, and turning painting on draws the sheet.
void DrawSheet(qr::TQRCode& code, std::optional<qr::TColor> ground, std::int64_t pixelLimit) {
  code.SetSymbolEnabled(false);
  SizePictureToSheet(code, pixelLimit);
  if (ground) {
    qr::TBitmap& bitmap = code.Picture().Bitmap();
    bitmap.SetPixelFormat(qr::TPixelFormat::pf32bit);
    bitmap.SetSize(code.Width(), code.Height());
    bitmap.Canvas().BrushColor = *ground;
    bitmap.Canvas().FillRect({0, 0, code.Width(), code.Height()});
  }
  code.SetSymbolEnabled(true);
  if (!code.SymbolDisped() || code.Picture().AsBitmap() == nullptr) {
    throw std::logic_error("the symbols made while searching the version could not be drawn");
  }
}

void WriteTransparentPng(const qr::TBitmap& onWhite, const qr::TBitmap& onBlack,
                         const TCliOptions& options) {
  try {
    qr::WriteTransparentPngFile(onWhite, onBlack, *options.OutputFile, OutputResolution(options));
  } catch (const std::runtime_error& e) {
    throw EInputError(e.what());
  }
}

} // namespace

TPictureSize SheetPictureSize(const qr::TQRCode& code) {
  const qr::TSheetExtent sheet = code.SheetExtent();
  const bool quarterTurn = code.Angle() == 90 || code.Angle() == 270;
  const std::int64_t width = quarterTurn ? sheet.Height : sheet.Width;
  const std::int64_t height = quarterTurn ? sheet.Width : sheet.Height;
  return {code.SymbolLeft() + width, code.SymbolTop() + height};
}

// Large counts, pixel sizes, spaces and comments multiply; refuse before
// allocating gigabytes.
void CheckPictureSize(const TPictureSize& size) {
  // Each side is at most a few million pixels, so the product stays in 64 bits.
  if (size.Width <= MaxPicturePixels && size.Height <= MaxPicturePixels &&
      size.Width * size.Height <= MaxPicturePixels)
    return;
  throw EInputError("the picture would be " + std::to_string(size.Width) + " x " +
                    std::to_string(size.Height) + " pixels, more than " +
                    std::to_string(MaxPicturePixels) +
                    "; use a smaller --pxmag, spaces, comments or font, or another --column");
}

void WritePicture(qr::TQRCode& code, const TCliOptions& options) {
  if (IsVectorFormat(options.OutputFormat))
    return WriteVectorPicture(code, options);
  code.SetSymbolEnabled(false); // the comments' room goes in without a drawing
  MakeRoomForComments(code, options);
  if (options.Transparent && options.OutputFormat == qr::TFileFormat::Png) {
    // Drawn on black first, so that the picture left in the component is
    // the one on white, as without transparency.
    DrawSheet(code, qr::clBlack, BitmapPixelLimit(options));
    const std::unique_ptr<qr::TGraphic> onBlack = code.Picture().AsBitmap()->Clone();
    DrawSheet(code, std::nullopt, BitmapPixelLimit(options));
    WriteTransparentPng(*code.Picture().AsBitmap(), dynamic_cast<qr::TBitmap&>(*onBlack), options);
    return;
  }
  DrawSheet(code, std::nullopt, BitmapPixelLimit(options));
  WriteFile(*code.Picture().AsBitmap(), options);
}

} // namespace qrcli
