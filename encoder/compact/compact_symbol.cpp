// The one-call Micro QR and rMQR encoder: options checked, the size
// searched, the symbol built and copied out.
#include "compact_symbol.h"

#include <algorithm>
#include <array>
#include <memory>

#include "micro_encoder.h"
#include "rmqr_encoder.h"
#include "symbol_names.h"

namespace qr {

// The friend through which a symbol's private fields are filled, so users of TCompactSymbol only
// ever read them.
class TCompactMaker {
public:
  static TCompactSymbol From(const TCompactMatrix& m, TSymbology s, int version, int eclevel,
                             int mask) {
    TCompactSymbol out;
    out.FSymbology = s;
    out.FWidth = m.Width();
    out.FHeight = m.Height();
    out.FVersion = version;
    out.FEclevel = eclevel;
    out.FMask = mask;
    out.FModules.resize(std::size_t(out.FWidth) * std::size_t(out.FHeight));
    for (int y = 0; y < out.FHeight; ++y) {
      // The matrix is addressed by row and then column, hence y before x.
      for (int x = 0; x < out.FWidth; ++x)
        out.FModules[std::size_t(y) * std::size_t(out.FWidth) + std::size_t(x)] = m.Dark(y, x);
    }
    return out;
  }
};

namespace {

struct TEncoders {
  TMicroEncoder Micro;
  TRmqrEncoder Rmqr;
};

// Made on a thread's first call and reused after that. The next call on the same thread overwrites
// the matrix, so results are copied out before returning.
TEncoders& Encoders() {
  thread_local const auto encoders = std::make_unique<TEncoders>();
  return *encoders;
}

// The message is built before the check is made, so the values named in it must be usable even
// when ok is true.
void Require(bool ok, const std::string& message) {
  if (!ok)
    throw EEncodeError(message);
}

std::string LevelName(int eclevel) {
  return std::string(1, LevelLetter(eclevel));
}

// Relies on the levels being numbered in the order L, M, Q, H, which leaves out only H.
int MicroLevel(int eclevel) {
  Require(eclevel >= EclevelL && eclevel <= EclevelQ,
          "Micro QR has levels L, M and Q, not " + std::string(LevelName(eclevel)));
  return eclevel;
}

// Translates to the encoder's own level constants. Error texts and the finished symbol keep the
// caller's Eclevel.
int RmqrLevel(int eclevel) {
  Require(eclevel == EclevelM || eclevel == EclevelH,
          "rMQR has levels M and H, not " + std::string(LevelName(eclevel)));
  return eclevel == EclevelM ? RmqrLevelM : RmqrLevelH;
}

// Runs before the checks of each symbology, which already turn the level into a letter for their
// messages.
void CheckCommon(const TCompactOptions& o) {
  Require(o.Eclevel >= EclevelL && o.Eclevel <= EclevelH,
          "no such error correction level: " + std::to_string(o.Eclevel));
  Require(o.SegmentMode >= -1 && o.SegmentMode <= miKanji,
          "no such mode: " + std::to_string(o.SegmentMode));
}

// M1 writes digits only and M2 no bytes or Kanji: data may be short and still not fit.
constexpr const char* LacksModes = ", or a mode the size lacks is needed";

std::string NoFit(const TCompactOptions& o, const std::string& largest) {
  return "the data does not fit " + largest +
         (o.SegmentMode >= 0 ? " in the mode asked for, or the mode cannot write it" : "");
}

// Options are checked before the encoder is touched. Then Load takes the data once, and Fits and
// Build work on what it loaded.
TCompactSymbol EncodeMicro(std::span<const std::uint8_t> data, const TCompactOptions& o) {
  const int level = MicroLevel(o.Eclevel);
  Require(o.Version >= 0 && o.Version <= MicroVersions,
          "no such Micro QR version: " + std::to_string(o.Version));
  Require(o.Mask >= -1 && o.Mask <= 3, "Micro QR has masks 0 to 3, not " + std::to_string(o.Mask));
  Require(o.Eci < 0, "Micro QR has no ECI header");
  Require(o.Height == 0, "a height is for rMQR only");
  TMicroEncoder& e = Encoders().Micro;
  Require(e.Load(data, o.Kanji), NoFit(o, "any Micro QR symbol"));
  TMicroChoice choice{o.Version, level, o.SegmentMode, o.Mask};
  if (o.Version == 0) {
    // Tries the versions in rising order and stops at the first that fits. If none does,
    // choice.Version ends one past the last version, which the Require below catches before it is
    // used.
    for (choice.Version = 1; choice.Version <= MicroVersions; ++choice.Version) {
      if (e.Fits(choice))
        break;
    }
    Require(choice.Version <= MicroVersions, NoFit(o, "even M4-" + LevelName(level)));
  }
  // Needed for a version the caller named, which has not been through the search.
  Require(MicroHasLevel(choice.Version, level),
          CompactVersionName(TSymbology::Micro, choice.Version) + " has no level " +
              LevelName(level));
  // A named version has not been tested with Fits, so this is where data too long for it is
  // reported. The hint about lacking modes is added only for M1 and M2, and only when no mode was
  // forced.
  Require(e.Build(choice),
          NoFit(o, choice.Version == 1 ? "M1"
                                       : CompactVersionName(TSymbology::Micro, choice.Version) +
                                             "-" + LevelName(level)) +
              (choice.Version <= 2 && o.SegmentMode < 0 ? LacksModes : ""));
  // The mask comes from the encoder, because the option may be -1, which leaves the choice to it.
  return TCompactMaker::From(e.Matrix(), TSymbology::Micro, choice.Version, level, e.Mask());
}

// The sizes by area, the lower first where two are equal.
std::array<int, RmqrSizes> RmqrByArea() {
  std::array<int, RmqrSizes> order{};
  for (int i = 0; i < RmqrSizes; ++i)
    order[std::size_t(i)] = i;
  const auto area = [](int s) {
    return RmqrShapes()[std::size_t(s)].Height * RmqrShapes()[std::size_t(s)].Width;
  };
  // The stable sort keeps table order for equal areas: R7x99 and R9x77 both have 693 modules, and
  // R7x99 stays first.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return area(a) < area(b); });
  return order;
}
// Sorted once and shared by all calls, as the order does not depend on the data.
const std::array<int, RmqrSizes> RmqrAreaOrder = RmqrByArea();

TCompactSymbol EncodeRmqr(std::span<const std::uint8_t> data, const TCompactOptions& o) {
  const int level = RmqrLevel(o.Eclevel);
  Require(o.Version >= 0 && o.Version <= RmqrSizes,
          "no such rMQR version: " + std::to_string(o.Version));
  Require(o.Mask == -1 || o.Mask == 0, "rMQR has one mask");
  Require(o.Height == 0 || (o.Height >= 7 && o.Height <= 17 && o.Height % 2 == 1),
          "rMQR heights are 7, 9, 11, 13, 15 and 17, not " + std::to_string(o.Height));
  Require(o.Eci >= -1 && o.Eci <= 999999, "no such ECI designator: " + std::to_string(o.Eci));
  TRmqrEncoder& e = Encoders().Rmqr;
  Require(e.Load(data, o.Kanji), NoFit(o, "any rMQR symbol"));
  // The encoder counts sizes from 0 and versions count from 1. Version 0 gives -1 here, which the
  // search replaces before the size is used.
  TRmqrChoice choice{o.Version - 1, level, o.SegmentMode, o.Eci};
  if (o.Version == 0) {
    // At one fixed height, rising area is rising width, so the first match is also the narrowest.
    const auto wanted = [&](int s) {
      return o.Height == 0 || RmqrShapes()[std::size_t(s)].Height == o.Height;
    };
    const auto found = std::find_if(RmqrAreaOrder.begin(), RmqrAreaOrder.end(), [&](int s) {
      // The predicate writes the candidate into choice, because Fits reads the size from there.
      choice.Size = s;
      return wanted(s) && e.Fits(choice);
    });
    Require(found != RmqrAreaOrder.end(),
            NoFit(o, o.Height ? "any rMQR symbol " + std::to_string(o.Height) +
                                    " modules high at level " + LevelName(o.Eclevel)
                              : "even R17x139-" + LevelName(o.Eclevel)));
    choice.Size = *found;
  } else {
    // A version and a height may both be given, but they must agree.
    Require(o.Height == 0 || RmqrShapes()[std::size_t(choice.Size)].Height == o.Height,
            CompactVersionName(TSymbology::Rmqr, o.Version) + " is not " +
                std::to_string(o.Height) + " high");
  }
  Require(e.Build(choice), NoFit(o, CompactVersionName(TSymbology::Rmqr, choice.Size + 1) + "-" +
                                        LevelName(o.Eclevel)));
  // Back to the version numbering from 1 and to the caller's level, not the encoder's constant.
  return TCompactMaker::From(e.Matrix(), TSymbology::Rmqr, choice.Size + 1, o.Eclevel, 0);
}

} // namespace

std::string TCompactSymbol::Name() const {
  const std::string size = CompactVersionName(FSymbology, FVersion);
  // M1 only detects errors, so its name carries no level.
  if (FSymbology == TSymbology::Micro && FVersion == 1)
    return size;
  return size + '-' + LevelName(FEclevel);
}

// An unknown level or mode is rejected first, whatever the symbology; Qr then falls to the default
// case and is refused.
TCompactSymbol EncodeCompact(std::span<const std::uint8_t> data, const TCompactOptions& options) {
  CheckCommon(options);
  switch (options.Symbology) {
  case TSymbology::Micro:
    return EncodeMicro(data, options);
  case TSymbology::Rmqr:
    return EncodeRmqr(data, options);
  default:
    throw EEncodeError("EncodeCompact makes Micro QR and rMQR symbols; Model 2 is EncodeBytes");
  }
}

// Micro QR sides grow by two modules a version, from 11 for M1 to 17 for M4. The version is not
// checked here, so for rMQR the caller must keep it within 1..32.
TCompactSize CompactSize(TSymbology symbology, int version) {
  if (symbology == TSymbology::Micro)
    return {9 + 2 * version, 9 + 2 * version};
  const TRmqrShape& s = RmqrShapes()[std::size_t(version - 1)];
  return {s.Width, s.Height};
}

// For rMQR the height comes before the width, the reverse of the field order in TCompactSize.
std::string CompactVersionName(TSymbology symbology, int version) {
  std::string name(1, symbology == TSymbology::Micro ? 'M' : 'R');
  if (symbology == TSymbology::Micro)
    return name.append(std::to_string(version));
  const TRmqrShape& s = RmqrShapes()[std::size_t(version - 1)];
  return name.append(std::to_string(s.Height)).append(1, 'x').append(std::to_string(s.Width));
}

// Builds the name of each version in turn and compares, so it accepts just the spellings
// CompactVersionName produces, in either case.
std::optional<int> ParseCompactVersion(TSymbology symbology, std::string_view name) {
  const int count = symbology == TSymbology::Micro ? MicroVersions : RmqrSizes;
  for (int v = 1; v <= count; ++v) {
    const std::string candidate = CompactVersionName(symbology, v);
    // Equal lengths are required first, since the comparison reads as many characters of name as
    // the candidate has. Setting bit 0x20 turns capital letters into small ones and leaves digits
    // as they are, because they already have it.
    if (candidate.size() == name.size() &&
        std::equal(candidate.begin(), candidate.end(), name.begin(),
                   [](char a, char b) { return (a | 0x20) == (b | 0x20); }))
      return v;
  }
  return std::nullopt;
}

} // namespace qr
