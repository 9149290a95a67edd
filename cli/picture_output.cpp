#include "picture_output.h"

#include <cstdint>
#include <stdexcept>
#include <string>

#include "bmp_file.h"
#include "cli_errors.h"
#include "comment_spaces.h"
#include "png_file.h"
#include "vector_output.h"

namespace qrcli {
namespace {

constexpr std::int64_t MaxPicturePixels = 100'000'000;

// With Match off the component draws into a picture of the control's size
// and places the sheet so that after the turn its box starts at
// (SymbolLeft, SymbolTop); the picture is sized to the control only when it
// is new, so the old one goes first.
void SizePictureToSheet(qr::TQRCode& code) {
  const TPictureSize size = SheetPictureSize(code);
  // Large counts, pixel sizes and spaces multiply; refuse before allocating gigabytes.
  if (static_cast<std::int64_t>(size.Width) * size.Height > MaxPicturePixels) {
    throw EInputError("the picture would be " + std::to_string(size.Width) + " x " +
                      std::to_string(size.Height) + " pixels, more than " +
                      std::to_string(MaxPicturePixels) +
                      "; use a smaller --pxmag or spaces, or another --column");
  }
  code.Picture().Clear();
  code.SetWidth(size.Width);
  code.SetHeight(size.Height);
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
  const bool quarterTurn = code.Angle() == 90 || code.Angle() == 270;
  const int width = quarterTurn ? code.SymbolHeightA() : code.SymbolWidthA();
  const int height = quarterTurn ? code.SymbolWidthA() : code.SymbolHeightA();
  return {code.SymbolLeft() + width, code.SymbolTop() + height};
}

void WritePicture(qr::TQRCode& code, const TCliOptions& options) {
  if (IsVectorFormat(options.OutputFormat))
    return WriteVectorPicture(code, options);
  code.SetSymbolEnabled(false);
  MakeRoomForComments(code, options);
  code.SetSymbolDebug(false);
  SizePictureToSheet(code);
  code.SetSymbolEnabled(true); // draws every piece once

  const qr::TBitmap* bitmap = code.Picture().AsBitmap();
  if (!code.SymbolDisped() || bitmap == nullptr) {
    throw std::logic_error("the symbols made while searching the version could not be drawn");
  }
  WriteFile(*bitmap, options);
}

} // namespace qrcli
