// The size of the --output picture on paper: --dpi and --module-mm.
//
// A bitmap's module is a whole number of pixels, so --module-mm picks the
// nearest and is refused when that is more than 10 % off. A vector picture
// is drawn with the same pixels per module and written at the resolution
// that makes a module exactly the millimetres asked for.
#pragma once

#include <ostream>

#include "cli_options.h"
#include "picture_output.h"
#include "print_resolution.h"
#include "symbol_set.h"

namespace qrcli {

// The resolution the --output file is written at.
qr::TResolution OutputResolution(const TCliOptions& options);

// "ModuleMm=" and "PictureMm=" (width x height) lines for --info, when
// there is an --output picture.
void WritePrintSizeInfo(std::ostream& out, const TSymbolSet& symbols, const TCliOptions& options);

// The same lines for a picture of size pixels, pxmag pixels to a module.
void WritePrintSizeInfo(std::ostream& out, int pxmag, const TPictureSize& size,
                        const TCliOptions& options);

} // namespace qrcli
