// Writing the sheet as a vector picture: EMF, WMF, SVG, PDF or EPS.
#pragma once

#include "cli_options.h"
#include "qrcode.h"
#include "recorded_metafile.h"

namespace qrcli {

// Records the symbols the generation made as one vector picture (Match on,
// SymbolPicture picEMF, or picWMF for .wmf) and writes it to
// options.OutputFile; --transparent leaves the sheet background out. Throws
// EInputError when the file cannot be written; an existing file is then
// left as it was.
void WriteVectorPicture(qr::TQRCode& code, const TCliOptions& options);

// Writes a picture recorded elsewhere to options.OutputFile in its vector
// format, as WriteVectorPicture does.
void WriteRecordedPicture(const qr::TRecordedMetafile& picture, const TCliOptions& options);

} // namespace qrcli
