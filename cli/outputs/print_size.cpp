/*
 * Works out the resolution a picture is written at and, from the same value, the millimetres
 * reported for one module and for the whole picture.
 */
#include "print_size.h"

#include <algorithm>
#include <cmath>

#include "cli_errors.h"
#include "option_checks.h"
#include "picture_output.h"

namespace qrcli {

qr::TResolution OutputResolution(const TCliOptions& o) {
  // The resolution at which Pxmag pixels span exactly ModuleMm: 4 pixels for 0.5 mm give 4 * 25.4
  // / 0.5 = 203.2 pixels per inch.
  if (o.ModuleMm && o.Pxmag && !IsBitmapPicture(o))
    return {*o.Pxmag * qr::MillimetresPerInch / *o.ModuleMm};
  return {double(DpiOf(o))};
}

void WritePrintSizeInfo(std::ostream& out, const TSymbolSet& symbols, const TCliOptions& o) {
  WritePrintSizeInfo(out, symbols.Job.Sheet.Layout.Pxmag, SheetPictureSize(symbols), o);
}

void WritePrintSizeInfo(std::ostream& out, int pxmag, const TPictureSize& size,
                        const TCliOptions& o) {
  if (!o.OutputFile || o.OutputFormat == qr::TFileFormat::Pbm)
    return;
  const qr::TResolution resolution = OutputResolution(o);
  out << "ModuleMm=" << qr::DecimalText(resolution.Millimetres(pxmag), 3) << '\n'
      << "PictureMm=" << qr::DecimalText(resolution.Millimetres(double(size.Width)), 2) << 'x'
      << qr::DecimalText(resolution.Millimetres(double(size.Height)), 2) << '\n';
}

} // namespace qrcli
