// The checks of a command line that look at more than one option: what
// goes with a batch, the clipboard watch or a vector file, and the module
// size in millimetres turned into pixels. The parser runs them; nothing
// here runs a symbol.
#include "option_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "cli_errors.h"
#include "cli_limits.h"
#include "output_names.h"
#include "picture_formats.h"
#include "print_resolution.h"
#include "sheet_layout.h"

namespace qrcli {
namespace {

constexpr int MinPxmag = qr::MinPxmag;
constexpr int MaxPxmag = qr::MaxPxmag;
// A share of the size asked for, not of a pixel: at 5 pixels the module may be half a pixel off.
constexpr double MostOff = 0.10; // how far a bitmap's module may be from --module-mm

std::string Mm(double millimetres) {
  return qr::DecimalText(millimetres, 3) + " mm";
}

// Needs ModuleMm to be set. The loop lists the paper size of every whole pixel count allowed, so
// that the user can pick one that works at this resolution.
[[noreturn]] void RefuseModuleSize(const TCliOptions& o, double pixels) {
  const qr::TResolution resolution{double(DpiOf(o))};
  std::string possible;
  for (int px = MinPxmag; px <= MaxPxmag; ++px)
    possible += (px == MinPxmag ? "" : ", ") + Mm(resolution.Millimetres(px));
  throw EUsageError("--module-mm " + qr::DecimalText(*o.ModuleMm, 3) + " is " +
                    qr::DecimalText(pixels, 2) + " pixels at " + std::to_string(DpiOf(o)) +
                    " dpi, and a bitmap's module is 1 to 10 whole pixels, more than 10 % off; "
                    "at this --dpi a module can be " +
                    possible + " (or give another --dpi, or write a vector file)");
}

} // namespace

// The same 96 as PictureModuleDpi, so without --dpi the default module comes out at exactly
// PictureModulePixels.
int DpiOf(const TCliOptions& o) {
  return o.Dpi.value_or(96);
}

// Reads OutputFormat, so it means something only after CheckOutput has set it from the file name.
bool IsBitmapPicture(const TCliOptions& o) {
  return o.OutputFile && !IsVectorFormat(o.OutputFormat) && o.OutputFormat != qr::TFileFormat::Pbm;
}

void ResolveModuleSize(TCliOptions& o) {
  if (!o.ModuleMm)
    return;
  if (o.Pxmag)
    throw EUsageError("give either --pxmag or --module-mm, not both");
  // At 300 dpi, 0.5 mm is about 5.91 pixels and becomes 6, well within a tenth. At 96 dpi, 0.4 mm
  // is about 1.51 pixels; 2 is too far off, so a bitmap is refused.
  const double pixels = *o.ModuleMm * DpiOf(o) / qr::MillimetresPerInch;
  // The clamp can move the value far from what was asked. For a bitmap the next test catches that;
  // other outputs take the clamped number without complaint.
  const int nearest = std::clamp(int(std::lround(pixels)), MinPxmag, MaxPxmag);
  if (IsBitmapPicture(o) && std::abs(nearest - pixels) > MostOff * pixels)
    RefuseModuleSize(o, pixels);
  o.Pxmag = nearest;
}

void ChooseDefaultModuleSize(TCliOptions& o) {
  if (o.Pxmag || !o.OutputFile || o.OutputFormat == qr::TFileFormat::Pbm)
    return;
  const double pixels = double(PictureModulePixels) * DpiOf(o) / PictureModuleDpi;
  // Grows with the resolution but never drops under 4 pixels: 192 dpi gives 8, 72 dpi would give 3
  // and gets 4, and 300 dpi gives 12.5, which is cut to MaxPxmag.
  o.Pxmag = std::clamp(int(std::lround(pixels)), PictureModulePixels, MaxPxmag);
}

void CheckFontPixels(const TCliOptions& o) {
  // Points are 1/72 inch, and adding 36 before dividing by 72 rounds to the nearest pixel: 9
  // points at 300 dpi are 37.5, taken as 38. The product is made in 64 bits so that a large font
  // size cannot overflow int.
  const std::int64_t pixels = (std::int64_t(o.FontSize.value_or(9)) * DpiOf(o) + 36) / 72;
  if (pixels <= MaxFontPixels)
    return;
  throw EUsageError("--font-size " + std::to_string(o.FontSize.value_or(9)) + " at " +
                    std::to_string(DpiOf(o)) + " dpi is " + std::to_string(pixels) +
                    " pixels high, more than " + std::to_string(MaxFontPixels) +
                    ": give a smaller --font-size or --dpi");
}

void CheckBatch(TCliOptions& o) {
  if (o.Text)
    throw EUsageError("give either TEXT or --batch, not both");
  if (o.InputFile)
    throw EUsageError("give either --input or --batch, not both");
  if (o.WatchClipboard)
    throw EUsageError("give either --watch-clipboard or --batch, not both");
  if (o.Pbm || !o.OutputFile) {
    throw EUsageError("--batch writes a file for each line: give --output with {n} in the file "
                      "name (as in label-{n}.png) or a folder, and no --pbm");
  }
  // The pattern comes first and the format is read from it, because the user may have given a
  // folder instead of a file name.
  o.OutputFile = BatchNamePattern(*o.OutputFile);
  o.OutputFormat = FormatOfName(*o.OutputFile);
}

// Runs in place of CheckData, which would demand the very TEXT or --input that is refused here.
void CheckClipboardWatch(const TCliOptions& options) {
  if (options.Text || options.InputFile) {
    throw EUsageError("--watch-clipboard takes its data from the clipboard: give no TEXT or "
                      "--input");
  }
}

void CheckVectorOutput(const TCliOptions& options) {
  if (!options.OutputFile || !IsVectorFormat(options.OutputFormat))
    return;
  // --angle 0 turns nothing and passes. With both given, --reverse is the one named.
  const char* refused = options.Reverse                        ? "--reverse"
                        : options.Angle && *options.Angle != 0 ? "--angle"
                                                               : nullptr;
  if (refused != nullptr) {
    throw EUsageError(std::string(refused) + " cannot be used with " +
                      VectorFormat(options.OutputFormat).Extension +
                      " output: vector pictures are never turned or mirrored");
  }
}

void CheckStyle(TCliOptions& o) {
  // A size or margin alone does not make IsStyled true, so this has to come before the early
  // return below or it would go unnoticed.
  if ((o.LogoPercent || o.LogoMargin) && !o.LogoFile)
    throw EUsageError(std::string(o.LogoPercent ? "--logo-size" : "--logo-margin") +
                      " sizes a --logo: give the logo too");
  if (!o.IsStyled())
    return;
  if (o.Symbology && *o.Symbology != qr::TSymbology::Qr)
    throw EUsageError("logos and styles are drawn on QR Code Model 2 symbols only");
  if (!o.OutputFile || o.OutputFormat == qr::TFileFormat::Pbm)
    throw EUsageError("logos and styles are drawn into a picture: give --output a .png, .bmp, "
                      ".svg, .pdf, .eps, .emf or .wmf file");
  // A shape not given counts as square, so a logo or a finder colour alone does not bring in the
  // minimum module size below.
  const bool curved =
      o.ModuleShape.value_or(qr::TModuleShape::Square) != qr::TModuleShape::Square ||
      o.FinderShape.value_or(qr::TFinderShape::Square) != qr::TFinderShape::Square;
  // Only a size that is already set can be too small for curves. It may come from --pxmag or,
  // through ResolveModuleSize, from --module-mm.
  if (!o.Pxmag)
    o.Pxmag = StyledPxmag;
  else if (curved && *o.Pxmag < qr::MinStyledPxmag)
    throw EUsageError("dots and rounded shapes need at least " +
                      std::to_string(qr::MinStyledPxmag) +
                      " pixels a module; give a larger --pxmag");
}

} // namespace qrcli
