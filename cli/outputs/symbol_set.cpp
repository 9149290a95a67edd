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
  std::int32_t made = 0;
  for (std::int32_t k = 1; k <= Count(); ++k) {
    const qr::TModuleSource* modules = pieces.Build(k);
    if (modules == nullptr)
      break;
    ++made;
    if (!built(k, *modules))
      break;
  }
  return made;
}

} // namespace qrcli
