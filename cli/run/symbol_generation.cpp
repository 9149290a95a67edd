/*
 * Loads the encoder, divides the data and tests piece by piece whether it fits the version. A job
 * without a version is tried at the smallest one first and, if that fails, once more at the
 * version the encoder works out. Only when every piece fits are style and colours judged, and they
 * can still refuse the symbols.
 */
#include "symbol_generation.h"

#include "data_input.h"
#include "failure_reason.h"
#include "styled_symbol.h"

namespace qrcli {
namespace {

// The encoder's settings from the job, then the data, last, as it is what
// every setting applies to.
void LoadEncoder(qr::TQREncoder& encoder, const TEncoding& e, const TSymbolData& data) {
  encoder.SetBinaryOperation(e.Binary);
  encoder.SetEclevel(e.Eclevel);
  encoder.SetEmode(e.Emode);
  encoder.SetSegmentation(e.Segmentation);
  encoder.SetPairsAsBytes(data.FileBytes);
  encoder.SetMasktype(e.Masktype);
  encoder.SetMode(e.Mode);
  encoder.SetCount(e.Count);
  encoder.SetColumn(e.Column);
  encoder.SetVersion(e.Version.value_or(qr::MinVersion));
  encoder.SetEci(data.Charset == qr::chsUTF8 ? qr::EciUtf8 : qr::NoEci);
  encoder.SetCode(data.Bytes);
  encoder.LoadCode();
}

} // namespace

bool PrepareSymbols(TSymbolSet& symbols) {
  qr::TQREncoder& encoder = *symbols.Encoder;
  // Cleared first, so that an exception from the checks below or an early return leaves it false.
  symbols.AllFit = false;
  encoder.DivideData();
  encoder.CheckParameters();
  qr::CheckSheetFits(qr::SheetExtentOf(symbols.Layout()), symbols.Job.Origin, false);
  // The member itself is the counter: after a failure it still holds the piece that did not fit,
  // and after success it is Count() + 1.
  for (symbols.PieceNo = 1; symbols.PieceNo <= encoder.Count(); ++symbols.PieceNo) {
    if (!encoder.FillPiece(symbols.PieceNo) || !encoder.DataFits())
      return false;
  }
  symbols.AllFit = true;
  return true;
}

TGenerationResult GenerateSymbols(TSymbolSet& symbols, const TCliOptions& options,
                                  const TSymbolData& data) {
  qr::TQREncoder& encoder = *symbols.Encoder;
  symbols.Charset = data.Charset;
  LoadEncoder(encoder, symbols.Job.Encoding, data);
  CheckDataLength(encoder.Len());
  const bool searched = !symbols.Job.Encoding.Version;
  if (!PrepareSymbols(symbols) && searched) {
    // The encoder finds the smallest version that holds every piece, or the
    // reason names version 40.
    const int smallest = encoder.SmallestVersion();
    encoder.SetVersion(smallest != 0 ? smallest : qr::MaxVersion);
    PrepareSymbols(symbols);
  }
  if (symbols.AllFit) {
    TStyleFit fit = FitStyleAndColours(symbols, options);
    // Braced initialisers run left to right, so Refused is tested for emptiness before it is moved
    // from.
    return {fit.Refused.empty(), std::move(fit.Refused), std::move(fit.Warnings), fit.Describable};
  }
  return {false, DescribeFailure(symbols, searched, data), {}, true};
}

} // namespace qrcli
