/*
 * Checks and converts the symbol options of Micro QR and rMQR. StoreSymbolVersion files a -v value
 * under either Version or SizeName without asking which symbology is meant. CheckSymbology makes
 * sense of it once the whole command line is read: it throws EUsageError at the first setting that
 * does not fit, and turns a size name into CompactVersion. CompactEncoderOptions reads that
 * result, so it belongs after the check.
 */
#include "compact_options.h"

#include <algorithm>
#include <cctype>

#include "cli_errors.h"
#include "option_values.h"
#include "symbol_names.h"

namespace qrcli {
namespace {

// Whatever is not Micro is called rmqr, so this fits only where IsCompactSymbol holds.
const char* SymbolName(const TCliOptions& o) {
  return o.Symbology == qr::TSymbology::Micro ? "--symbol micro" : "--symbol rmqr";
}

// Model 2 settings with no meaning for the small symbols: the series, the
// tilde escapes, and the sheet's turn, comments and cells.
void RefuseModel2Settings(const TCliOptions& o) {
  // Values that ask for nothing special pass: --count 1, --mode single, --angle 0. Of the two
  // automatic --emode settings only -1 is refused; EmodeOptimal (-2) goes through.
  const std::pair<bool, const char*> refused[] = {
      {o.Mode && *o.Mode != qr::qrSingle, "--mode connect or plus"},
      {o.Count && *o.Count != 1, "--count"},
      {o.Binary, "--binary"},
      {o.Emode && *o.Emode == -1, "--emode auto"},
      {o.Angle && *o.Angle != 0, "--angle"},
      {o.Reverse, "--reverse"},
      {o.Transparent, "--transparent"},
      {o.Column.has_value(), "--column"},
      // A label's comments are its caption, drawn beside any symbol.
      {(o.CommentUp || o.CommentDown) && !o.Labels.Active(), "comments"},
      {o.CommentUpLoc || o.CommentDownLoc || o.Numbering, "comments"},
      {o.SpaceUp || o.SpaceDown || o.SpaceLeft || o.SpaceRight || o.Left || o.Top, "spaces"},
      {(o.FontName || o.FontSize) && !o.Labels.Active(), "--font"},
      {o.WatchClipboard, "--watch-clipboard"},
  };
  // The first row that holds throws, so with several refused options the message names the one
  // highest in the table.
  for (const auto& [given, name] : refused) {
    if (given)
      throw EUsageError(std::string(name) + " is for --symbol qr, not " + SymbolName(o));
  }
}

void CheckLevelAndMask(const TCliOptions& o) {
  const bool micro = o.Symbology == qr::TSymbology::Micro;
  if (o.Eclevel && micro && *o.Eclevel == qr::EclevelH)
    throw EUsageError("Micro QR has levels L, M and Q, not H");
  if (o.Eclevel && !micro && (*o.Eclevel == qr::EclevelL || *o.Eclevel == qr::EclevelQ))
    throw EUsageError(std::string("rMQR has levels M and H, not ") + qr::LevelLetter(*o.Eclevel));
  // A negative mask means automatic and passes for both symbologies. Micro QR takes 3 and refuses
  // 4; rMQR refuses 0 and up.
  if (o.Masktype && *o.Masktype >= 0 && (!micro || *o.Masktype > 3))
    throw EUsageError(micro ? "Micro QR has masks 0 to 3" : "rMQR has one mask: --masktype auto");
}

void CheckCompact(TCliOptions& o) {
  RefuseModel2Settings(o);
  CheckLevelAndMask(o);
  const bool micro = o.Symbology == qr::TSymbology::Micro;
  const char* sizes = micro ? "M1 to M4" : "R7x43 to R17x139";
  // Version is set only when -v was a number, so -v 5 with --symbol micro ends here.
  if (o.Version)
    throw EUsageError(std::string(SymbolName(o)) + " takes -v " + sizes + ", not a number");
  if (micro && o.RmqrHeight)
    throw EUsageError("--rmqr-height is for --symbol rmqr");
  if (o.RmqrHeight && *o.RmqrHeight % 2 == 0)
    throw EUsageError("rMQR heights are 7, 9, 11, 13, 15 and 17, not " +
                      std::to_string(*o.RmqrHeight));
  if (o.Check && !micro)
    throw EUsageError("--check reads Micro QR only: the installed zxing-cpp reads no rMQR");
  // With no name CompactVersion stays empty, and the encoder options then carry version 0.
  if (!o.SizeName)
    return;
  const std::optional<int> v = qr::ParseCompactVersion(*o.Symbology, *o.SizeName);
  if (!v)
    throw EUsageError(std::string(SymbolName(o)) + " takes -v " + sizes + ", not '" + *o.SizeName +
                      "'");
  o.CompactVersion = *v;
  // A name already fixes the height, so a second height must agree: -v R7x43 with --rmqr-height 9
  // throws.
  if (o.RmqrHeight && qr::CompactSize(*o.Symbology, *v).Height != *o.RmqrHeight)
    throw EUsageError("-v " + *o.SizeName + " is not " + std::to_string(*o.RmqrHeight) +
                      " modules high");
}

} // namespace

// No --symbol counts as Model 2. A true result also means Symbology holds a value and may be
// dereferenced.
bool IsCompactSymbol(const TCliOptions& options) {
  return options.Symbology && *options.Symbology != qr::TSymbology::Qr;
}

void StoreSymbolVersion(TCliOptions& options, const std::string& value) {
  // Digits and '+' alone make a number, so "41" gets IntegerIn's range check instead of passing as
  // a size name. "M2" and an empty value are kept as names.
  const bool number = !value.empty() && std::ranges::all_of(value, [](unsigned char c) {
    return std::isdigit(c) || c == '+';
  });
  if (number) {
    options.Version = IntegerIn("--symversion", value, qr::MinVersion, qr::MaxVersion);
    // Each branch clears the other field, so the last -v wins: -v 5 -v M2 leaves only the name.
    options.SizeName.reset();
  } else {
    options.SizeName = value;
    options.Version.reset();
  }
}

void CheckSymbology(TCliOptions& o) {
  if (IsCompactSymbol(o))
    return CheckCompact(o);
  if (o.SizeName) {
    // Both ways out of this block throw. The two lookups only choose the message: M2 points to
    // --symbol micro, while a name neither knows is told to be a whole number.
    const bool micro = qr::ParseCompactVersion(qr::TSymbology::Micro, *o.SizeName).has_value();
    const bool rmqr = qr::ParseCompactVersion(qr::TSymbology::Rmqr, *o.SizeName).has_value();
    if (micro || rmqr)
      throw EUsageError("-v " + *o.SizeName + " is a size of --symbol " +
                        (micro ? "micro" : "rmqr"));
    throw EUsageError("--symversion needs a whole number from 1 to 40, not '" + *o.SizeName + "'");
  }
  if (o.RmqrHeight)
    throw EUsageError("--rmqr-height is for --symbol rmqr");
}

// Needs Symbology to be set, as it is dereferenced unchecked.
qr::TCompactOptions CompactEncoderOptions(const TCliOptions& o) {
  qr::TCompactOptions c;
  c.Symbology = *o.Symbology;
  c.Version = o.CompactVersion.value_or(0);
  c.Height = o.RmqrHeight.value_or(0);
  // The default level differs because rMQR has no level L.
  const int defaultLevel = c.Symbology == qr::TSymbology::Rmqr ? qr::EclevelM : qr::EclevelL;
  c.Eclevel = o.Eclevel.value_or(defaultLevel);
  // The modes 0 to 3 are passed on; EmodeOptimal and no --emode both become -1.
  c.SegmentMode = o.Emode && *o.Emode >= 0 ? *o.Emode : -1;
  c.Mask = o.Masktype.value_or(-1);
  return c;
}

} // namespace qrcli
