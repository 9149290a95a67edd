// Builds the symbols: the job and the data in, every piece made or the reason why not.
#pragma once

#include <string>
#include <vector>

#include "cli_options.h"
#include "data_input.h"
#include "symbol_set.h"

namespace qrcli {

struct TGenerationResult {
  bool Made = false;                 // every piece was made
  std::string Failure;               // why not, naming the piece
  std::vector<std::string> Warnings; // what was made but may not read everywhere
  // Whether the symbols describe one for --info (not after a refused logo
  // that no symbol takes).
  bool Describable = true;
};

// Divides the data as the job says and learns whether every piece fits.
// Without a version in the job, takes the smallest in which every piece
// fits. Nothing is built or drawn here: each output builds the symbols when
// it is written (picture_output.h).
TGenerationResult GenerateSymbols(TSymbolSet& symbols, const TCliOptions& options,
                                  const TSymbolData& data);

// What a drawing does before it draws: divides the data, checks the
// settings (EQRParameterError) and the sheet (EQRSheetSizeError), and
// encodes each piece's data to learn whether it fits the version. Sets
// AllFit and PieceNo and returns AllFit.
bool PrepareSymbols(TSymbolSet& symbols);

} // namespace qrcli
