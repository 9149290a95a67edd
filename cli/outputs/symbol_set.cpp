/*
 * Joins the job's sheet settings with the side, count and column the encoder holds. Layouts and
 * plans are built anew on each call, so they follow later changes to the job or the encoder.
 */
#include "symbol_set.h"

namespace qrcli {

qr::TSheetLayout TSymbolSet::Layout() const {
  qr::TSheetLayout layout = Job.Sheet.Layout;
  layout.Side = Encoder->Side();
  layout.Count = Encoder->Count();
  layout.Column = Encoder->Column();
  return layout;
}

qr::TSheetPlan TSymbolSet::Plan() const {
  qr::TSheetPlan plan = Job.Sheet;
  plan.Layout = Layout();
  return plan;
}

std::int32_t TSymbolSet::SymbolWidth() const {
  return qr::Saturated32(qr::SymbolPixels(Layout()));
}

std::int32_t TSymbolSet::ForEachSymbol(
    const std::function<bool(std::int32_t k, const qr::TModuleSource& modules)>& built) {
  qr::TEncoderPieces pieces(*Encoder);
  return qr::ForEachPiece(pieces, Count(), built);
}

} // namespace qrcli
