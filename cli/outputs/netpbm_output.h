// The symbols as binary netpbm images, for -o FILE.pbm.
#pragma once

#include "cli_options.h"
#include "symbol_set.h"

namespace qrcli {

// One P4 image per piece, each the symbol with its quiet zone at Pxmag
// pixels per module, exactly the pixels of the PBM text. Throws EInputError
// when the file cannot be written; an existing file is then left as it was.
void WriteNetpbmSymbols(TSymbolSet& symbols, const TCliOptions& options);

} // namespace qrcli
