#include "picture_output.h"

#include <cstdint>
#include <stdexcept>
#include <string>

#include "bmp_file.h"
#include "cli_errors.h"
#include "cli_limits.h"
#include "comment_spaces.h"
#include "paint_pause.h"
#include "png_file.h"

namespace qrcli {
namespace {

// With Match off the component draws into a picture of the control's size
// and places the sheet so that after the turn its box starts at
// (SymbolLeft, SymbolTop); the picture is sized to the control only when it
// is new, so the old one goes first.
void SizePictureToSheet(qr::TQRCode& code) {
  const TPictureSize size = SheetPictureSize(code);
  CheckPictureSize(size);
  code.Picture().Clear();
  code.SetWidth(int(size.Width));
  code.SetHeight(int(size.Height));
}

void WriteFile(const qr::TBitmap& bitmap, const TCliOptions& options) {
  try {
    if (options.OutputFormat == TPictureFormat::Bmp) {
      qr::WriteBmpFile(bitmap, *options.OutputFile);
    } else {
      qr::WritePngFile(bitmap, *options.OutputFile);
    }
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
  {
    qr::TPaintPause pause(code);
    MakeRoomForComments(code, options);
    SizePictureToSheet(code);
    pause.Resume(); // draws every piece once
  }
  const qr::TBitmap* bitmap = code.Picture().AsBitmap();
  if (!code.SymbolDisped() || bitmap == nullptr) {
    throw std::logic_error("the symbols made while searching the version could not be drawn");
  }
  WriteFile(*bitmap, options);
}

} // namespace qrcli
