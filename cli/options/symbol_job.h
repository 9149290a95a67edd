// What the options say about one sheet of QR Code symbols: how the data is
// encoded, and how the sheet is laid out and drawn. The symbols are made
// from it with the encoder (symbol_generation.h) and every output draws or
// writes them from it; the data itself comes alongside (data_input.h).
#pragma once

#include <cstdint>
#include <optional>

#include "cli_options.h"
#include "encoder_settings.h"
#include "qr_symbol.h"
#include "sheet_drawing.h"

namespace qrcli {

// The encoder's settings.
struct TEncoding {
  bool Binary = false; // tilde escapes
  qr::TQRMode Mode = qr::qrSingle;
  std::int32_t Count = 1; // pieces wanted
  std::int32_t Column = qr::DefaultColumn;
  std::optional<std::int32_t> Version; // none: the smallest that holds every piece
  std::int32_t Eclevel = qr::EclevelL;
  std::int32_t Emode = -1; // automatic, or one mode
  qr::TSegmentation Segmentation = qr::sgOptimal;
  std::int32_t Masktype = -1; // by penalty, or a pattern 0..7
};

struct TSymbolJob {
  TEncoding Encoding;
  // The sheet: its layout's side, count and column are the symbols' own
  // (TSymbolSet::Plan); the comments and the font name are Shift_JIS.
  qr::TSheetPlan Sheet;
  qr::TPoint64 Origin; // the sheet's corner in the picture, once turned
  std::int32_t Angle = 0;
  bool Reverse = false;
  bool Transparent = false;
};

// The job the options describe. The comments and the font name are
// converted like TEXT (EInputError).
TSymbolJob JobOf(const TCliOptions& options);

} // namespace qrcli
