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
#include "picture_rotation.h"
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

bool QuarterTurn(const TSymbolJob& job) {
  return job.Angle == 90 || job.Angle == 270;
}

// A new picture for the sheet drawn upright: the turned sheet's sides
// swapped for a quarter turn. Its pixels start white, or ground where given.
std::unique_ptr<qr::TBitmap> UprightPicture(const TSymbolJob& job, const TPictureSize& size,
                                            std::optional<qr::TColor> ground,
                                            qr::TGraphicsFactory& graphics) {
  std::unique_ptr<qr::TBitmap> bitmap = graphics.NewBitmap();
  bitmap->SetPixelFormat(qr::TPixelFormat::pf32bit);
  const bool quarter = QuarterTurn(job);
  bitmap->SetSize(int(quarter ? size.Height : size.Width), int(quarter ? size.Width : size.Height));
  if (ground) {
    bitmap->Canvas().BrushColor = *ground;
    bitmap->Canvas().FillRect({0, 0, bitmap->Width(), bitmap->Height()});
  }
  return bitmap;
}

// Draws every piece once into a new bitmap of the sheet's size: upright,
// then turned and mirrored as the job says.
std::unique_ptr<qr::TBitmap> DrawSheet(TSymbolSet& symbols, std::optional<qr::TColor> ground,
                                       std::int64_t pixelLimit, qr::TGraphicsFactory& graphics) {
  const TPictureSize size = SheetPictureSize(symbols);
  CheckPictureSize(size);
  CheckBitmapSize(size, pixelLimit);
  const TSymbolJob& job = symbols.Job;
  const qr::TSheetPlan plan = symbols.Plan();
  const qr::TSheetExtent sheet = qr::SheetExtentOf(plan.Layout);
  qr::CheckSheetFits(sheet, job.Origin, false);

  std::unique_ptr<qr::TBitmap> bitmap = UprightPicture(job, size, ground, graphics);
  qr::TBitmapSheet target(*bitmap, false, job.Transparent, plan.BackColor);
  qr::TEncoderPieces pieces(*symbols.Encoder);
  const qr::TPoint64 origin =
      qr::TurnedSheetOrigin(sheet, job.Origin, job.Angle, size.Width, size.Height);
  if (qr::DrawSheet(plan, pieces, target, origin) != plan.Layout.Count)
    throw std::logic_error("the symbols made while searching the version could not be drawn");
  if (job.Angle != 0)
    bitmap = qr::TurnedBitmap(*bitmap, job.Angle, graphics);
  if (job.Reverse)
    bitmap = qr::MirroredBitmap(*bitmap, graphics);
  return bitmap;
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

TPictureSize SheetPictureSize(const TSymbolSet& symbols) {
  const qr::TSheetExtent sheet = qr::SheetExtentOf(symbols.Layout());
  const bool quarterTurn = QuarterTurn(symbols.Job);
  const std::int64_t width = quarterTurn ? sheet.Height : sheet.Width;
  const std::int64_t height = quarterTurn ? sheet.Width : sheet.Height;
  return {symbols.Job.Origin.X + width, symbols.Job.Origin.Y + height};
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

std::unique_ptr<qr::TGraphic> WritePicture(TSymbolSet& symbols, const TCliOptions& options,
                                           qr::TGraphicsFactory& graphics) {
  if (IsVectorFormat(options.OutputFormat))
    return WriteVectorPicture(symbols, options, graphics);
  MakeRoomForComments(symbols, options, graphics);
  const std::int64_t limit = BitmapPixelLimit(options);
  if (options.Transparent && options.OutputFormat == qr::TFileFormat::Png) {
    const std::unique_ptr<qr::TBitmap> onBlack = DrawSheet(symbols, qr::clBlack, limit, graphics);
    std::unique_ptr<qr::TBitmap> onWhite = DrawSheet(symbols, std::nullopt, limit, graphics);
    WriteTransparentPng(*onWhite, *onBlack, options);
    return onWhite;
  }
  std::unique_ptr<qr::TBitmap> bitmap = DrawSheet(symbols, std::nullopt, limit, graphics);
  WriteFile(*bitmap, options);
  return bitmap;
}

} // namespace qrcli
