// The one-call encoder over TQREncoder: options checked, the version
// searched, every piece built and copied out as a TSymbol.
#include "qr_symbol.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "character_classes.h"
#include "encoder_work.h"
#include "qr_encoder.h"
#include "symbol_names.h"

namespace qr {

// Copies what the encoder built into a value.
class TSymbolMaker {
public:
  static TSymbol FromEncoder(const TQREncoder& e, bool series) {
    TSymbol s;
    s.FSide = e.Side();
    s.FVersion = e.Version();
    s.FEclevel = static_cast<TEclevel>(e.Eclevel());
    s.FMask = e.MasktypeR();
    s.FSequenceIndex = series ? e.PieceNo() - 1 : -1;
    s.FSequenceSize = series ? e.Count() : -1;
    s.FParity = series ? e.Parity() : -1;
    // The encoder's dark plane is stored by columns already: the lines the
    // symbol uses are copied as they are.
    static_assert(TSymbol::ColumnWords == PlaneWords);
    const std::uint64_t* first = &e.Work().Symbol.Matrix.Dark.Lines[0][0];
    s.FColumns.assign(first, first + std::size_t(s.FSide) * PlaneWords);
    return s;
  }
};

namespace {

// The work buffers, one encoder a thread.
TQREncoder& Encoder() {
  thread_local const auto encoder = std::make_unique<TQREncoder>();
  return *encoder;
}

void CheckOption(bool ok, const char* name, int value) {
  if (!ok)
    throw EEncodeError(std::string("no such ") + name + ": " + std::to_string(value));
}

void CheckOptions(const TSymbolOptions& o) {
  CheckOption(o.Version == 0 || (o.Version >= MinVersion && o.Version <= MaxVersion), "version",
              o.Version);
  CheckOption(o.Eclevel >= EclevelL && o.Eclevel <= EclevelH, "error correction level", o.Eclevel);
  CheckOption(o.SegmentMode >= -1 && o.SegmentMode <= miKanji, "mode", o.SegmentMode);
  CheckOption(o.Mask >= -1 && o.Mask <= 7, "mask", o.Mask);
  CheckOption(o.Eci >= NoEci && o.Eci <= MaxEciDesignator, "ECI designator", o.Eci);
}

std::string ShowByte(std::uint8_t b) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", b);
  return text;
}

// Why data does not fit: a fixed mode that cannot write it at all, whatever
// the version (Kanji mode under an ECI other than Shift_JIS's, or a byte the
// mode has no character for), or else its length. Asked only once a build
// has failed, so that a symbol that fits pays for no second look at its data.
[[noreturn]] void Refuse(std::span<const std::uint8_t> data, const TSymbolOptions& o,
                         const std::string& tooLong) {
  if (o.SegmentMode == miKanji && o.Eci != NoEci && o.Eci != EciShiftJis)
    throw EEncodeError("Kanji mode writes Shift_JIS characters only, not data under ECI " +
                       std::to_string(o.Eci));
  if (o.SegmentMode >= 0) {
    if (const std::size_t at = FirstUnwritableByte(data, o.SegmentMode); at != 0)
      throw EEncodeError(std::string(ModeName(o.SegmentMode)) + " mode cannot write byte " +
                         std::to_string(at) + " of the data (" + ShowByte(data[at - 1]) + ")");
  }
  throw EEncodeError(tooLong + (o.SegmentMode >= 0
                                    ? " in " + std::string(ModeName(o.SegmentMode)) + " mode"
                                    : ""));
}

// Loads and divides the data with the options; the version is left to the caller.
void Load(TQREncoder& e, std::span<const std::uint8_t> data, int count, bool structuredAppend,
          const TSymbolOptions& o) {
  e.SetCode({reinterpret_cast<const char*>(data.data()), data.size()});
  e.SetBinaryOperation(false);
  e.SetMode(count == 1 ? qrSingle : structuredAppend ? qrConnect : qrPlus);
  e.SetCount(count);
  e.SetEclevel(o.Eclevel);
  e.SetEmode(o.SegmentMode);
  e.SetSegmentation(sgOptimal);
  e.SetMasktype(o.Mask);
  e.SetEci(o.Eci);
  e.LoadCode();
  e.DivideData();
  e.CheckParameters();
}

// The given version (whether it holds the data shows when the pieces are
// built), or the smallest in which every piece fits.
int ChooseVersion(TQREncoder& e, std::span<const std::uint8_t> data, const TSymbolOptions& o) {
  if (o.Version != 0)
    return o.Version;
  if (const int v = e.SmallestVersion(); v != 0)
    return v;
  Refuse(data, o, "the data does not fit even version " + SymbolName(MaxVersion, e.Eclevel()));
}

// Builds every piece and hands each, still in the encoder, to take; a
// single symbol then goes straight into its value, with no list around it.
template <typename Take>
void Build(std::span<const std::uint8_t> data, int count, bool structuredAppend,
           const TSymbolOptions& o, Take take) {
  CheckOptions(o);
  TQREncoder& e = Encoder();
  Load(e, data, count, structuredAppend, o);
  e.SetVersion(ChooseVersion(e, data, o));
  for (std::int32_t k = 1; k <= e.Count(); ++k) {
    if (!e.FillPiece(k) || !e.BuildSymbol()) {
      Refuse(data, o,
             (e.Count() > 1 ? "piece " + std::to_string(k) + " of the data"
                            : std::string("the data")) +
                 " does not fit version " + SymbolName(e.Version(), e.Eclevel()));
    }
    take(e);
  }
}

std::span<const std::uint8_t> BytesOf(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

} // namespace

TSymbol EncodeBytes(std::span<const std::uint8_t> data, const TSymbolOptions& options) {
  TSymbol symbol;
  Build(data, 1, false, options,
        [&symbol](const TQREncoder& e) { symbol = TSymbolMaker::FromEncoder(e, false); });
  return symbol;
}

TSymbol EncodeBytes(std::string_view data, const TSymbolOptions& options) {
  return EncodeBytes(BytesOf(data), options);
}

TSymbol EncodeText(std::string_view utf8, TEclevel eclevel) {
  if (FirstInvalidUtf8(utf8) != utf8.size())
    throw EEncodeError("the text is not UTF-8");
  TSymbolOptions options;
  options.Eclevel = eclevel;
  options.Eci = IsAscii(utf8) ? NoEci : EciUtf8;
  return EncodeBytes(BytesOf(utf8), options);
}

std::vector<TSymbol> EncodeSeries(std::span<const std::uint8_t> data, int count,
                                  const TSymbolOptions& options, bool structuredAppend) {
  const int most = structuredAppend ? MaxConnectCount : MaxCount;
  if (count < 2 || count > most)
    throw EEncodeError(
        "a " + std::string(structuredAppend ? "structured append series" : "series") +
        " holds 2 to " + std::to_string(most) + " symbols, not " + std::to_string(count));
  if (std::int64_t(data.size()) < count)
    throw EEncodeError("the data has fewer bytes than the " + std::to_string(count) +
                       " symbols asked for");
  std::vector<TSymbol> symbols;
  symbols.reserve(std::size_t(count));
  Build(data, count, structuredAppend, options, [&symbols](const TQREncoder& e) {
    symbols.push_back(TSymbolMaker::FromEncoder(e, e.Mode() == qrConnect));
  });
  return symbols;
}

std::vector<TSymbol> EncodeSeries(std::string_view data, int count, const TSymbolOptions& options,
                                  bool structuredAppend) {
  return EncodeSeries(BytesOf(data), count, options, structuredAppend);
}

} // namespace qr
