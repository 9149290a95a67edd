// The symbol pipeline: one piece of data to one finished symbol, stage by
// stage over a work value the caller keeps (the component's encoder keeps
// one, the one-call API one a thread), so that building allocates nothing:
//
//   piece --ChooseSegments--> segments --WriteBitStream--> bits
//         --FinishCodewords--> data codewords                (data_encoding.h)
//         --AddErrorCorrection, InterleaveBlocks--> codewords (error_correction.h)
//         --PlaceFunctionPatterns, PlaceCodewords--> matrix   (module_matrix.h)
//         --ChooseMask, ApplyMask, PlaceFormatAndVersionInfo--> symbol (masking.h)
//
// Every stage is a function of its own and can be run alone.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "data_encoding.h"
#include "error_correction.h"
#include "masking.h"
#include "module_matrix.h"

namespace qr {

// Everything one symbol is made of.
struct TSymbolRequest {
  std::span<const std::uint8_t> Piece;
  TDataChoice Data;
  TDataHeader Header;
  std::int32_t Masktype = -1; // -1 by penalty, else 0..7
  TInstructionSet InstructionSet = TInstructionSet::Portable;
};

// The buffers of the stages, sized for version 40. They are written before
// they are read and start uncleared (make it with make_unique_for_overwrite),
// so that a caller making small symbols touches little of it.
struct TSymbolWork {
  TSegmentWork Segments;
  // The writer stores eight bytes at a time: room for one store past the end.
  std::array<std::uint8_t, MaxDataCodewords + 8> DataCodewords;
  std::array<std::uint8_t, MaxEccCodewords> EccCodewords;
  // Room for whole eight-byte reads past the last codeword.
  std::array<std::uint8_t, MaxTotalCodewords + 8> Codewords;
  TSymbolLayout Layout; // of the last version built (Version 0 before)
  TPlacementWork Placement;
  TModuleMatrix Matrix;
  std::array<std::int32_t, 8> MaskScores{}; // of the last choice by penalty
};

struct TEncodedData {
  bool Fits = false;          // the data codewords are complete
  std::int32_t LastMode = -1; // the mode of the last segment; -1 for none
};

// The data codewords of the request into work.DataCodewords: whether they
// fit the version and level in the mode asked for.
TEncodedData EncodeData(const TSymbolRequest& request, TSymbolWork& work);

struct TBuiltSymbol {
  bool Built = false; // false: the data does not fit, or the fixed mode cannot write it
  std::int32_t LastMode = -1;
  int Mask = -1;
  std::int32_t FormatCode = 0;
};

// The whole pipeline: the finished symbol is work.Matrix.Dark, over the version's side.
TBuiltSymbol BuildSymbol(const TSymbolRequest& request, TSymbolWork& work);

} // namespace qr
