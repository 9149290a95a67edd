// The symbols of one job as the outputs take them: the encoder holding the
// data's division, each piece built when an output asks for it, and the
// job the symbols were made for.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "qr_encoder.h"
#include "sheet_drawing.h"
#include "symbol_job.h"

namespace qrcli {

struct TSymbolSet {
  // As the options gave it, then completed by the generation (the logo's
  // size) and the picture output (room for the comments).
  TSymbolJob Job;
  qr::TCharset Charset = qr::chsShiftJIS;
  // The last piece built stays in its module matrix.
  std::unique_ptr<qr::TQREncoder> Encoder = std::make_unique<qr::TQREncoder>();
  bool AllFit = false;      // every piece fits the version
  std::int32_t PieceNo = 1; // the piece that did not fit; Count + 1 when none

  std::int32_t Count() const { return Encoder->Count(); }
  // The job's sheet with the symbols' side, count and column.
  qr::TSheetLayout Layout() const;
  qr::TSheetPlan Plan() const;
  // A symbol with its quiet zone, in pixels (saturated to 32 bits).
  std::int32_t SymbolWidth() const;

  // Builds each piece in turn and calls built(k, modules); stops at a piece
  // that cannot be built or when built returns false. Returns the pieces built.
  std::int32_t
  ForEachSymbol(const std::function<bool(std::int32_t k, const qr::TModuleSource& modules)>& built);
};

} // namespace qrcli
