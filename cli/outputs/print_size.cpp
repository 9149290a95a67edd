#include "print_size.h"

#include <algorithm>
#include <cmath>

#include "cli_errors.h"
#include "picture_output.h"
#include "vector_output.h"

namespace qrcli {
namespace {

constexpr int MinPxmag = 1;
constexpr int MaxPxmag = 10;
constexpr double MostOff = 0.10; // how far a bitmap's module may be from --module-mm

int DpiOf(const TCliOptions& o) {
  return o.Dpi.value_or(96);
}

bool IsBitmapPicture(const TCliOptions& o) {
  return o.OutputFile && !IsVectorFormat(o.OutputFormat) && o.OutputFormat != TPictureFormat::Pbm;
}

std::string Mm(double millimetres) {
  return qr::DecimalText(millimetres, 3) + " mm";
}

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

void ResolveModuleSize(TCliOptions& o) {
  if (!o.ModuleMm)
    return;
  if (o.Pxmag)
    throw EUsageError("give either --pxmag or --module-mm, not both");
  const double pixels = *o.ModuleMm * DpiOf(o) / qr::MillimetresPerInch;
  const int nearest = std::clamp(int(std::lround(pixels)), MinPxmag, MaxPxmag);
  if (IsBitmapPicture(o) && std::abs(nearest - pixels) > MostOff * pixels)
    RefuseModuleSize(o, pixels);
  o.Pxmag = nearest;
}

qr::TResolution OutputResolution(const TCliOptions& o) {
  if (o.ModuleMm && o.Pxmag && !IsBitmapPicture(o))
    return {*o.Pxmag * qr::MillimetresPerInch / *o.ModuleMm};
  return {double(DpiOf(o))};
}

void WritePrintSizeInfo(std::ostream& out, const qr::TQRCode& code, const TCliOptions& o) {
  if (!o.OutputFile || o.OutputFormat == TPictureFormat::Pbm)
    return;
  const qr::TResolution resolution = OutputResolution(o);
  const TPictureSize size = SheetPictureSize(code);
  out << "ModuleMm=" << qr::DecimalText(resolution.Millimetres(code.Pxmag()), 3) << '\n'
      << "PictureMm=" << qr::DecimalText(resolution.Millimetres(double(size.Width)), 2) << 'x'
      << qr::DecimalText(resolution.Millimetres(double(size.Height)), 2) << '\n';
}

} // namespace qrcli
