// The symbol encoder: data bytes in, finished QR Code Model 2 module matrices out.
//
// One TQREncoder is one encoder: every work buffer and cursor is a
// fixed-size member sized for version 40, so building a symbol allocates
// nothing. Only FData (the converted text) lives on the heap; the version
// tables are one constant the encoders share. The large buffers are written
// before they are read and start uncleared, so an encoder that makes small
// symbols touches little of its memory.
//
// The stages are argument-less steps over the fields below, one source file
// per stage:
//   version_tables.cpp   per-version constants
//   input_data.cpp       text to data bytes, division into pieces, parameter check
//   data_encoding.cpp    segments, header, terminator and pad codewords
//   optimal_encoding.cpp automatic mode with the fewest-bits division
//   error_correction.cpp Reed-Solomon codewords and interleaving
//   symbol_layout.cpp    function patterns and placement order of a version
//   module_matrix.cpp    function patterns and codeword placement
//   masking.cpp          mask choice, format and version information
//   mask_scores*.cpp     the penalty of all eight masks, per instruction set
//   symbol_pipeline.cpp  BuildSymbol: the fixed order of the stages
//
// The owner sees settings, results and the steps it drives (load, divide,
// fill a piece, build); the work state and the single stages are private.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bit_plane.h"
#include "instruction_set.h"
#include "optimal_segmentation.h"
#include "symbol_layout.h"
#include "version_tables.h"

namespace qr {

// How the data is spread over symbols.
enum TQRMode : std::uint8_t {
  qrSingle,  // one symbol
  qrConnect, // 2..16 symbols joined by structured append
  qrPlus     // 2..1024 independent symbols
};

struct TModulePos;

inline constexpr int MaxCount = 1024;

// ECI designators: the header at the start of a symbol's data names the
// character set of the bytes after it. 0..999999 are written; -1 is none.
inline constexpr std::int32_t NoEci = -1;
inline constexpr std::int32_t EciShiftJis = 20;
inline constexpr std::int32_t EciUtf8 = 26;
inline constexpr std::int32_t MaxEciDesignator = 999999;
inline constexpr int MaxColumn = 1024;

// Raised by CheckParameters: "Illegal NAME : VALUE".
class EQRParameterError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The settings that decide whether a piece fits a symbol.
struct TSymbolChoice {
  std::int32_t Version = 1;
  std::int32_t Eclevel = 0;
  std::int32_t Emode = -1;
  TSegmentation Segmentation = sgRule;
};

class TQREncoder {
public:
  TQREncoder();

  // ---- settings -----------------------------------------------------------
  // Written as given: the owner keeps them in range, and the stages trust them.
  // Code and BinaryOperation take effect at the next LoadCode.
  const std::string& Code() const { return FCode; } // the text, Shift_JIS bytes
  void SetCode(std::string_view bytes) { FCode.assign(bytes); }
  bool BinaryOperation() const { return FBinaryOperation; } // read Code with tilde escapes
  void SetBinaryOperation(bool value) { FBinaryOperation = value; }
  TQRMode Mode() const { return FMode; }
  void SetMode(TQRMode value) { FMode = value; }
  // Pieces wanted; DivideData sets the pieces made.
  std::int32_t Count() const { return FCount; }
  void SetCount(std::int32_t value) { FCount = value; }
  std::int32_t Column() const { return FColumn; } // symbols per sheet row (checked here)
  void SetColumn(std::int32_t value) { FColumn = value; }
  std::int32_t Version() const { return FVersion; } // 1..40
  void SetVersion(std::int32_t value) { FVersion = value; }
  std::int32_t Eclevel() const { return FEclevel; } // 0 L, 1 M, 2 Q, 3 H
  void SetEclevel(std::int32_t value) { FEclevel = value; }
  // -1 automatic, else a mode index. EmodeR starts as the mode set, until a
  // symbol is built.
  std::int32_t Emode() const { return FEmode; }
  void SetEmode(std::int32_t value) { FEmode = FEmodeR = value; }
  // How automatic mode divides a piece.
  TSegmentation Segmentation() const { return FSegmentation; }
  void SetSegmentation(TSegmentation value) { FSegmentation = value; }
  // -1 by penalty, else 0..7. A fixed mask is the one MasktypeR names from
  // the start, as the format information will.
  std::int32_t Masktype() const { return FMasktype; }
  void SetMasktype(std::int32_t value) { FMasktype = FMasktypeR = value; }
  // The ECI header written before the data of every symbol (structured
  // append pieces included, so that each reads alone); NoEci writes none.
  // Data under any ECI but Shift_JIS's is never written in Kanji mode, and
  // UTF-8 data (EciUtf8) is divided between characters, never inside one.
  std::int32_t Eci() const { return FEci; }
  void SetEci(std::int32_t value) { FEci = value; }
  // The instructions the mask scoring and the Reed-Solomon division use;
  // the widest available by default.
  TInstructionSet InstructionSet() const { return FInstructionSet; }
  void SetInstructionSet(TInstructionSet value) { FInstructionSet = value; }

  // ---- results ------------------------------------------------------------
  std::int32_t Len() const { return FLen; }             // data bytes loaded
  bool Binary() const { return FBinary; }               // an escape produced a control code
  std::int32_t Parity() const { return FParity; }       // structured append parity
  std::int32_t EmodeR() const { return FEmodeR; }       // mode of the last segment written
  std::int32_t MasktypeR() const { return FMasktypeR; } // mask last applied
  std::int32_t PieceNo() const { return FPieceNo; }     // the piece last filled

  // ---- data and division ----------------------------------------------------
  // Converts Code (with escapes under BinaryOperation) into the data bytes.
  void LoadCode() { FLen = LoadCodeData(); }
  // Divides the data into Count pieces; CheckParameters raises
  // EQRParameterError for settings or a division no symbol can take.
  void DivideData();
  void CheckParameters();
  // Makes piece k (1-based) the one BuildSymbol builds; false when it is
  // longer than a symbol holds or its offsets do not lie inside the current data.
  bool FillPiece(std::int32_t k);
  // The bytes of piece k (1-based); empty when its offsets do not lie inside the data.
  std::span<const std::uint8_t> PieceBytes(std::int32_t k) const;
  // Whether piece k's data codewords fit a symbol of version at the current
  // level and mode. Works in the encoder's buffers; the settings and the
  // results (Version, EmodeR, PieceNo) are left as they were.
  bool PieceFits(std::int32_t k, std::int32_t version);
  // The same with another level, mode and division too (for advice on what would fit).
  bool PieceFits(std::int32_t k, const TSymbolChoice& choice);
  // Whether every piece of the last division fits a symbol of version at
  // the current level and mode, or of another choice.
  bool AllPiecesFit(std::int32_t version);
  bool AllPiecesFit(const TSymbolChoice& choice);
  // The smallest version from first on in which every piece of the last
  // division fits; 0 when even version 40 does not hold them.
  std::int32_t SmallestVersion(std::int32_t first = MinVersion);

  // ---- the symbol -----------------------------------------------------------
  // Builds the current piece into the module matrix. False when it does not fit the
  // version and level, or a fixed mode cannot represent it.
  bool BuildSymbol();
  // Only the data encoding of the current piece: whether its codewords fit
  // the version and level in the mode asked for. EmodeR says the mode of
  // its last segment; the codewords and the module matrix are left unfinished.
  bool DataFits() { return EncodeData() == 0; }

  std::int32_t Side() const { return FVersionSpecs[FVersion].Side; }
  std::int32_t Capacity() const;
  // The module of the symbol last built; row and column 0..Side()-1.
  bool IsDark(int row, int col) const { return FDarkPlane.Test(row, col); }

private:
  // Tests, fuzz targets and the stage benchmarks reach the work state and
  // run the stages one by one through it (encoder_probe.h, not installed).
  friend class TEncoderProbe;
  // The one-call encoder copies the dark plane out whole.
  friend class TSymbolMaker;

  // ---- settings and results ---------------------------------------------------
  std::string FCode;
  bool FBinaryOperation = false;
  TQRMode FMode = qrSingle;
  std::int32_t FCount = 1;
  std::int32_t FColumn = 16;
  std::int32_t FVersion = 1;
  std::int32_t FEclevel = 0;
  std::int32_t FEmode = -1;
  TSegmentation FSegmentation = sgRule;
  std::int32_t FMasktype = -1;
  bool FDoubleByteRule = true; // Shift_JIS division: never split a two-byte character
  std::int32_t FEci = NoEci;
  TInstructionSet FInstructionSet = BestInstructionSet();
  std::int32_t FLen = 0;
  bool FBinary = false;
  std::int32_t FParity = 0;
  std::int32_t FEmodeR = -1;
  std::int32_t FMasktypeR = -1;

  // ---- tables ---------------------------------------------------------------
  const TVersionSpecs& FVersionSpecs = VersionSpecs(); // shared, never copied

  // ---- input data and division (input_data.cpp) --------------------------
  std::vector<std::uint8_t> FData; // FLen bytes, then four zero bytes
  std::array<std::int32_t, MaxCount + 1> FOffsets{};
  std::int32_t FPieceLen = 0;
  std::int32_t FPieceNo = 1;
  std::array<std::uint8_t, MaxPieceBytes> FPiece; // FPieceLen bytes are set

  // Converts FCode into FData; returns the number of data bytes.
  std::int32_t LoadCodeData();

  // ---- stages -----------------------------------------------------------------
  // The data encoding stage alone: the mode and division the settings ask
  // for. 0 when the data codewords are complete, -1 otherwise.
  std::int32_t EncodeData();
  std::int32_t EncodeAutoMode();
  std::int32_t EncodeOptimalMode(); // automatic mode, fewest-bits division (optimal_encoding.cpp)
  std::int32_t EncodeFixedMode();
  void MakeErrorCorrection();
  void InterleaveCodewords();
  void PlaceFunctionPatterns();
  void PlaceCodewords();
  void ChooseAndApplyMask();
  void ApplyMask(int pattern);
  std::int32_t PenaltyScore(); // of the matrix as it stands
  void PlaceFormatAndVersionInfo();
  bool IsDataBit(int row, int col) const { return FDataPlane.Test(row, col); }
  bool IsFunction(int row, int col) const { return FFunctionPlane.Test(row, col); }
  // The format code written by the last PlaceFormatAndVersionInfo.
  std::int32_t FormatCode() const { return FFormatCode; }

  // The penalty of each mask pattern, from the last automatic mask choice.
  std::array<std::int32_t, 8> FMaskScores{};

  // Codeword buffers of the symbol being built. The bit writer stores eight
  // bytes at a time, so the data codewords have room for one store past the end.
  // Each build writes the codewords of its version before reading them, so
  // the buffers start uncleared: only the part a symbol uses is ever touched.
  std::array<std::uint8_t, MaxDataCodewords + 8> FDataCodewords;
  std::array<std::uint8_t, MaxEccCodewords> FEccCodewords;
  // Room for whole eight-byte reads past the last codeword.
  std::array<std::uint8_t, MaxTotalCodewords + 8> FCodewords;

  // The module matrix as three bit planes: the data bit, the dark bit and
  // the function bit of every module.
  // Each build sets the Side() lines it uses; before the first build they hold nothing.
  TBitPlane FDataPlane;
  TBitPlane FDarkPlane;
  TBitPlane FFunctionPlane;

  const TLevelSpec& Level() const { return FVersionSpecs[FVersion].Levels[FEclevel]; }

  // Bit writer (data_encoding.cpp): FBitBuffer holds FBitCount (0..7) bits
  // not yet complete, left-aligned; FBytePos is the codeword they belong to.
  std::int32_t FBytePos = 0;
  std::int32_t FBitCount = 0;
  std::uint64_t FBitBuffer = 0;
  void StartBitStream();
  void PutEciHeader();
  bool KanjiAllowed() const { return FEci == NoEci || FEci == EciShiftJis; }
  static constexpr int MaxPutBits = 56;
  void PutBits(int n, std::uint64_t value);
  std::int32_t BitsLeft() const;
  int CharClass(int p, int remaining) const;
  std::int32_t SegmentBits(int m, int n) const;
  int NextSegment(int p, int remaining, int& m) const;
  int RunLength(int& p, int& remaining, int cls) const;
  void WriteSegment(int m, int p, int n);
  void FinishCodewords();
  bool WriteFixedCharacters(int m);

  // The fewest-bits division (optimal_segmentation.h, optimal_encoding.cpp).
  TOptimalSegmenter FOptimal;
  std::int32_t ClassifyPiece();

  // Input data helpers (input_data.cpp).
  bool ScanEscapes(std::int32_t& produced);
  void CheckOffsets() const;

  // The layout of the current version, rebuilt when the version changes
  // (module_matrix.cpp). Large, so it lives beside the encoder.
  // Filled for a version before it is read (Version 0 until then).
  std::unique_ptr<TSymbolLayout> FLayout = std::make_unique_for_overwrite<TSymbolLayout>();
  const TSymbolLayout& Layout();
  // Placement work: the codewords as a bit stream, and the bits of every
  // column pair in walk order.
  std::array<std::uint64_t, MaxTotalCodewords / 8 + 2> FStreamWords;
  std::array<std::uint64_t, MaxPairs * PairWords + 1> FWalkWords;

  void PlaceCodeBits(std::int32_t code, int bits, const TModulePos* positions);

  std::int32_t FFormatCode = 0;
};

// 1-based position of ch in s at or after start; 0 when there is none.
std::int32_t FindChar(std::uint8_t ch, const std::string& s, std::int32_t start);

} // namespace qr
