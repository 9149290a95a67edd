// BuildSymbol: the one place where the order of the encoder stages is fixed.
#include "symbol_pipeline.h"

namespace qr {

// Turns one piece into the level's full set of data codewords, choosing and measuring the segments
// first so that nothing goes into work.DataCodewords until they are known to fit.
TEncodedData EncodeData(const TSymbolRequest& request, TSymbolWork& work) {
  const TDataChoice& choice = request.Data;
  const TLevelSpec& level = VersionSpecs()[choice.Version].Levels[choice.Eclevel];
  // The header shares the capacity: 1-L has 19 data codewords, so 152 bits less the header remain
  // for segments.
  const std::int32_t room = level.DataCodewords * 8 - HeaderBits(request.Header);
  const TSegments segments = ChooseSegments(request.Piece, choice, room, work.Segments);
  if (!segments.Writable || segments.Bits > room)
    return {};
  std::uint8_t* out = work.DataCodewords.data();
  const std::int32_t bits =
      WriteBitStream(request.Header, request.Piece, segments.List, choice.Version,
                     {out, static_cast<std::size_t>(level.DataCodewords) + 8});
  FinishCodewords(bits, level.DataCodewords, work.DataCodewords);
  // Calling back() on an empty list is undefined, hence the separate -1.
  return {true, segments.List.empty() ? -1 : segments.List.back().Mode};
}

TBuiltSymbol BuildSymbol(const TSymbolRequest& request, TSymbolWork& work) {
  const TEncodedData data = EncodeData(request, work);
  // Leaves before the matrix is touched, so after a refusal work.Matrix still holds whatever was
  // there before.
  if (!data.Fits)
    return {};
  const std::int32_t version = request.Data.Version;
  const TLevelSpec& level = VersionSpecs()[version].Levels[request.Data.Eclevel];
  AddErrorCorrection(level, work.DataCodewords, request.InstructionSet, work.EccCodewords);
  InterleaveBlocks(level, work.DataCodewords, work.EccCodewords, work.Codewords);

  const TSymbolLayout& layout = LayoutFor(version, work.Layout);
  PlaceFunctionPatterns(layout, work.Matrix);
  PlaceCodewords(layout, work.Codewords, work.Placement, work.Matrix.Data);

  // Scored before the format and version information exist.
  const int mask = request.Masktype >= 0
                       ? request.Masktype
                       : ChooseMask(layout, work.Matrix, request.InstructionSet, work.MaskScores);
  ApplyMask(mask, layout.Side, work.Matrix);
  // The format information encodes the mask number as well as the level, so it must wait until the
  // mask is settled.
  const std::int32_t format =
      PlaceFormatAndVersionInfo(version, request.Data.Eclevel, mask, work.Matrix.Dark);
  return {true, data.LastMode, mask, format};
}

} // namespace qr
