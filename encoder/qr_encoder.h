// TQREncoder: the component's encoder. It keeps the encoder's settings and
// results under the component's names and owns the work value the stages
// run over; every step below is an argument-less method that hands its
// settings to the stage functions (symbol_pipeline.h and the headers it
// names) and keeps what they answer.
//
// Building a symbol allocates nothing: the work value is made once, sized
// for version 40, and its large buffers start uncleared, so an encoder that
// makes small symbols touches little of its memory. Only the data bytes of
// LoadCode live in a vector of their own.
//
// Errors: CheckParameters throws EQRParameterError, an EEncodeError with the
// reason. Whether a piece fits (FillPiece, BuildSymbol, PieceFits) is an
// answer, not an error. The setters store what they are given: the owner
// keeps values in range (the component ignores a write outside a
// property's range), and CheckParameters checks what a division depends on.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "encode_error.h"
#include "encoder_settings.h"

namespace qr {

struct TEncoderWork; // encoder_work.h
struct TSymbolRequest;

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
  ~TQREncoder();
  TQREncoder(const TQREncoder&) = delete;
  TQREncoder& operator=(const TQREncoder&) = delete;

  // ---- settings -----------------------------------------------------------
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
  // Whether the fewest-bits division may write a Kanji pair as two bytes:
  // for data that is no text (a file's bytes as they are). A text's Kanji
  // stay in Kanji mode, as readers guess the character set of a byte segment
  // without an ECI header. Off after construction.
  bool PairsAsBytes() const { return FPairsAsBytes; }
  void SetPairsAsBytes(bool value) { FPairsAsBytes = value; }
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
  void LoadCode();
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
  // level and mode. Works in the encoder's buffers; the settings, the
  // results and the current piece are left as they were.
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
  bool DataFits();

  std::int32_t Side() const;
  std::int32_t Capacity() const;
  // The module of the symbol last built; row and column 0..Side()-1.
  bool IsDark(int row, int col) const;

  // What the current piece is built from, as the stage functions take it.
  TSymbolRequest Request() const;
  // The data, its division and the stages' buffers as the last steps left
  // them (encoder_work.h, not installed), for callers that read a stage's
  // output: the one-call API copies the finished modules out of it.
  const TEncoderWork& Work() const { return *FWork; }

private:
  std::string FCode;
  bool FBinaryOperation = false;
  TQRMode FMode = qrSingle;
  std::int32_t FCount = 1;
  std::int32_t FColumn = DefaultColumn;
  std::int32_t FVersion = 1;
  std::int32_t FEclevel = 0;
  std::int32_t FEmode = -1;
  TSegmentation FSegmentation = sgRule;
  bool FPairsAsBytes = false;
  std::int32_t FMasktype = -1;
  std::int32_t FEci = NoEci;
  TInstructionSet FInstructionSet;
  std::int32_t FLen = 0;
  bool FBinary = false;
  std::int32_t FParity = 0;
  std::int32_t FEmodeR = -1;
  std::int32_t FMasktypeR = -1;
  std::int32_t FPieceNo = 1;
  std::unique_ptr<TEncoderWork> FWork;

  bool KanjiAllowed() const { return FEci == NoEci || FEci == EciShiftJis; }
  // Piece k into piece when its offsets are sound and it is not too long.
  bool SoundPiece(std::int32_t k, std::span<const std::uint8_t>& piece) const;
};

} // namespace qr
