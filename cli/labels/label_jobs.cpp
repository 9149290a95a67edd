#include "label_jobs.h"

#include <charconv>
#include <span>

#include "compact_options.h"
#include "compact_symbol.h"
#include "data_input.h"
#include "sjis.h"

namespace qrcli {
namespace {

// A copies cell: empty is one copy.
std::optional<int> CopiesOf(const std::string& cell) {
  if (cell.empty())
    return 1;
  int copies = 0;
  const auto [end, error] = std::from_chars(cell.data(), cell.data() + cell.size(), copies);
  if (error != std::errc() || end != cell.data() + cell.size() || copies < 1 || copies > MaxCopies)
    return std::nullopt;
  return copies;
}

qr::TSymbolOptions SymbolOptions(const TCliOptions& o, const TSymbolData& data) {
  qr::TSymbolOptions options;
  options.Version = o.Version.value_or(0);
  // Labels get scuffed: level M unless -l says otherwise.
  options.Eclevel = qr::TEclevel(o.Eclevel.value_or(qr::EclevelM));
  const int emode = o.Emode.value_or(EmodeOptimal);
  options.SegmentMode = emode < 0 ? -1 : emode;
  options.Mask = o.Masktype.value_or(-1);
  options.Eci = data.Charset == qr::chsUTF8 ? qr::EciUtf8 : qr::NoEci;
  return options;
}

TLabelSymbol Modules(const qr::TSymbol& symbol) {
  TLabelSymbol s{symbol.Side(), symbol.Side(), 4, {}};
  s.Dark.reserve(std::size_t(s.Width) * std::size_t(s.Height));
  for (int y = 0; y < s.Height; ++y) {
    for (int x = 0; x < s.Width; ++x)
      s.Dark.push_back(symbol.IsDark(y, x) ? 1 : 0);
  }
  return s;
}

TLabelSymbol Modules(const qr::TCompactSymbol& symbol) {
  TLabelSymbol s{symbol.Width(), symbol.Height(), symbol.QuietZone(), {}};
  s.Dark.reserve(std::size_t(s.Width) * std::size_t(s.Height));
  for (int y = 0; y < s.Height; ++y) {
    for (int x = 0; x < s.Width; ++x)
      s.Dark.push_back(symbol.IsDark(y, x) ? 1 : 0);
  }
  return s;
}

// The row's symbol in the symbology asked for; Micro QR has no ECI header,
// so its text must be Shift_JIS (or ASCII). Throws EEncodeError.
TLabelSymbol Encode(const TCliOptions& o, const TSymbolData& data) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(data.Bytes.data());
  const std::span<const std::uint8_t> span(bytes, data.Bytes.size());
  if (!IsCompactSymbol(o))
    return Modules(qr::EncodeBytes(span, SymbolOptions(o, data)));
  qr::TCompactOptions options = CompactEncoderOptions(o);
  options.Eclevel = o.Eclevel.value_or(qr::EclevelM);
  const bool utf8 = data.Charset == qr::chsUTF8;
  if (utf8 && options.Symbology == qr::TSymbology::Micro)
    throw qr::EEncodeError("Micro QR has no ECI header to mark UTF-8: give text that Shift_JIS "
                           "writes, or --symbol rmqr");
  options.Eci = utf8 ? qr::EciUtf8 : qr::NoEci;
  options.Kanji = !utf8;
  return Modules(qr::EncodeCompact(span, options));
}

std::u32string Caption(const std::optional<std::string>& own,
                       const std::optional<std::string>& all) {
  const std::optional<std::string>& text = own ? own : all;
  return text ? qr::Utf8ToCodePoints(*text) : std::u32string();
}

} // namespace

TLabelJobs::TLabelJobs(TBatchRecordReader& records, const TCliOptions& options, TLabelReport report)
    : FRecords(records), FOptions(options), FReport(std::move(report)) {}

std::optional<TLabelJob> TLabelJobs::JobOf(const TBatchLine& record) {
  if (record.TooLong) {
    FReport(record.Number, exitBadInput, "the line is too long for a symbol");
    return std::nullopt;
  }
  if (!record.Error.empty()) {
    FReport(record.Number, exitBadInput, record.Error);
    return std::nullopt;
  }
  const std::optional<int> copies = CopiesOf(record.Copies);
  if (!copies) {
    FReport(record.Number, exitBadInput,
            "copies is a whole number from 1 to " + std::to_string(MaxCopies) + ", not '" +
                record.Copies + "'");
    return std::nullopt;
  }
  try {
    const TSymbolData data = TextData(record.Text, FOptions.Charset, "the text");
    TLabelJob job{record.Number,
                  Encode(FOptions, data),
                  Caption(record.CommentUp, FOptions.CommentUp),
                  Caption(record.Comment, FOptions.CommentDown),
                  {data.Bytes, -1, -1, -1,
                   data.Charset == qr::chsUTF8 && qr::IsUtf8(data.Bytes) ? std::optional(data.Bytes)
                                                                         : std::nullopt}};
    FCopiesLeft = *copies;
    return job;
  } catch (const EInputError& e) {
    FReport(record.Number, exitBadInput, e.what());
  } catch (const qr::EEncodeError& e) {
    FReport(record.Number, exitNotMade, e.what());
  }
  return std::nullopt;
}

std::optional<TLabelJob> TLabelJobs::Next() {
  while (FCopiesLeft == 0) {
    FCurrent.reset();
    const std::optional<TBatchLine> record = FRecords.Next();
    if (!record)
      return std::nullopt;
    FCurrent = JobOf(*record);
  }
  --FCopiesLeft;
  return FCurrent;
}

} // namespace qrcli
