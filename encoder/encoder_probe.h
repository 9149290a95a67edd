// The encoder opened up, for tests, fuzz targets and the stage benchmarks:
// every work buffer and each stage by its own name, so that a stage can be
// run and checked alone. Not installed; programs use TQREncoder.
#pragma once

#include "qr_encoder.h"

namespace qr {

class TEncoderProbe : public TQREncoder {
public:
  // Settings and results as fields.
  using TQREncoder::FBinary;
  using TQREncoder::FBinaryOperation;
  using TQREncoder::FCode;
  using TQREncoder::FColumn;
  using TQREncoder::FCount;
  using TQREncoder::FDoubleByteRule;
  using TQREncoder::FEci;
  using TQREncoder::FEclevel;
  using TQREncoder::FEmode;
  using TQREncoder::FEmodeR;
  using TQREncoder::FInstructionSet;
  using TQREncoder::FLen;
  using TQREncoder::FMasktype;
  using TQREncoder::FMasktypeR;
  using TQREncoder::FMode;
  using TQREncoder::FParity;
  using TQREncoder::FSegmentation;
  using TQREncoder::FVersion;
  using TQREncoder::FVersionSpecs;

  // Work state.
  using TQREncoder::FCodewords;
  using TQREncoder::FDarkPlane;
  using TQREncoder::FData;
  using TQREncoder::FDataCodewords;
  using TQREncoder::FDataPlane;
  using TQREncoder::FEccCodewords;
  using TQREncoder::FFunctionPlane;
  using TQREncoder::FMaskScores;
  using TQREncoder::FOffsets;
  using TQREncoder::FPiece;
  using TQREncoder::FPieceLen;
  using TQREncoder::FPieceNo;

  // The stages one by one.
  using TQREncoder::ApplyMask;
  using TQREncoder::ChooseAndApplyMask;
  using TQREncoder::EncodeAutoMode;
  using TQREncoder::EncodeData;
  using TQREncoder::EncodeFixedMode;
  using TQREncoder::EncodeOptimalMode;
  using TQREncoder::FormatCode;
  using TQREncoder::InterleaveCodewords;
  using TQREncoder::IsDataBit;
  using TQREncoder::IsFunction;
  using TQREncoder::LoadCodeData;
  using TQREncoder::MakeErrorCorrection;
  using TQREncoder::PenaltyScore;
  using TQREncoder::PlaceCodewords;
  using TQREncoder::PlaceFormatAndVersionInfo;
  using TQREncoder::PlaceFunctionPatterns;
};

} // namespace qr
