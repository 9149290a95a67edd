/*
 * Turns batch rows into finished labels, pulled one at a time through Next. Next reads a row,
 * CopiesOf settles how many labels it gives, and JobOf fills in the counter, encodes the symbol
 * and builds the captions. A row without the counter field is encoded once and copied; one with it
 * is encoded anew for each copy. Bad rows go to the report callback and the loop moves on, so a
 * nullopt from Next means the rows have run out.
 */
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
std::optional<int> CopiesCell(const std::string& cell) {
  if (cell.empty())
    return 1;
  int copies = 0;
  const auto [end, error] = std::from_chars(cell.data(), cell.data() + cell.size(), copies);
  // The whole cell must be the number: from_chars stops at the x of 12x, and takes neither a
  // leading space nor a plus sign.
  if (error != std::errc() || end != cell.data() + cell.size() || copies < 1 || copies > MaxCopies)
    return std::nullopt;
  return copies;
}

// Options not given become 0 for the version and -1 for the mask; any negative mode becomes -1.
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
  // Kanji mode packs Shift_JIS byte pairs, so it is off when the bytes are UTF-8.
  options.Kanji = !utf8;
  return Modules(qr::EncodeCompact(span, options));
}

std::u32string Caption(const std::optional<std::string>& own,
                       const std::optional<std::string>& all) {
  // A row's own caption wins once it is set, even to an empty string.
  const std::optional<std::string>& text = own ? own : all;
  return text ? qr::Utf8ToCodePoints(*text) : std::u32string();
}

} // namespace

// With width 3, 7 becomes 007 and -7 becomes -007: the sign is not counted in the width, and a
// number with more digits is kept whole.
std::string WithCounter(std::string text, std::int64_t number, int width) {
  std::string digits = std::to_string(number < 0 ? -number : number);
  if (int(digits.size()) < width)
    digits.insert(0, std::size_t(width) - digits.size(), '0');
  if (number < 0)
    digits.insert(digits.begin(), '-');
  for (auto at = text.find(CounterField); at != std::string::npos;
       at = text.find(CounterField, at + digits.size()))
    text.replace(at, CounterField.size(), digits);
  return text;
}

// The lambda keeps a reference to records, so the reader must outlive this object.
TLabelJobs::TLabelJobs(TBatchRecordReader& records, const TCliOptions& options, TLabelReport report)
    : TLabelJobs([&records] { return records.Next(); }, options, std::move(report)) {}

TLabelJobs::TLabelJobs(TLabelRows rows, const TCliOptions& options, TLabelReport report)
    : FRows(std::move(rows)), FOptions(options), FReport(std::move(report)),
      FNumber(options.Labels.SeqStart.value_or(1)) {}

std::optional<int> TLabelJobs::CopiesOf(const TBatchLine& record) {
  if (record.TooLong) {
    FReport(record.Number, exitBadInput, "the line is too long for a symbol");
    return std::nullopt;
  }
  if (!record.Error.empty()) {
    FReport(record.Number, exitBadInput, record.Error);
    return std::nullopt;
  }
  // The count option overrides the copies cell, which is then not even parsed.
  if (FOptions.Labels.Count)
    return *FOptions.Labels.Count;
  const std::optional<int> copies = CopiesCell(record.Copies);
  if (!copies)
    FReport(record.Number, exitBadInput,
            "copies is a whole number from 1 to " + std::to_string(MaxCopies) + ", not '" +
                record.Copies + "'");
  return copies;
}

std::optional<TLabelJob> TLabelJobs::JobOf(const TBatchLine& record, std::int64_t number) {
  const int width = FOptions.Labels.SeqWidth.value_or(1);
  auto counted = [&](const std::optional<std::string>& text) -> std::optional<std::string> {
    return text ? std::optional(WithCounter(*text, number, width)) : std::nullopt;
  };
  // Both kinds of failure end as a report and nullopt; the status tells unusable input from data
  // the encoder could not make into a symbol.
  try {
    const TSymbolData data = TextData(WithCounter(record.Text, number, width), FOptions.Charset,
                                      "the text", TextNeedsOf(FOptions));
    return TLabelJob{record.Number,
                     Encode(FOptions, data),
                     Caption(counted(record.CommentUp), counted(FOptions.CommentUp)),
                     Caption(counted(record.Comment), counted(FOptions.CommentDown)),
                     {data.Bytes, -1, -1, -1,
                      data.Charset == qr::chsUTF8 && qr::IsUtf8(data.Bytes)
                          ? std::optional(data.Bytes)
                          : std::nullopt}};
  } catch (const EInputError& e) {
    FReport(record.Number, exitBadInput, e.what());
  } catch (const qr::EEncodeError& e) {
    FReport(record.Number, exitNotMade, e.what());
  }
  return std::nullopt;
}

std::optional<TLabelJob> TLabelJobs::Next() {
  for (;;) {
    if (FCopiesLeft > 0) {
      --FCopiesLeft;
      // The number is used up before the label is made, so a copy that fails leaves a gap rather
      // than shifting the labels after it.
      const std::int64_t number = FNumber++;
      if (!FCounted)
        return FCurrent;
      if (std::optional<TLabelJob> job = JobOf(*FRecord, number))
        return job;
      continue;
    }
    FCurrent.reset();
    FRecord = FRows();
    if (!FRecord)
      return std::nullopt;
    const std::optional<int> copies = CopiesOf(*FRecord);
    if (!copies)
      continue;
    auto holds = [](const std::optional<std::string>& text) {
      return text && text->find(CounterField) != std::string::npos;
    };
    FCounted = FRecord->Text.find(CounterField) != std::string::npos || holds(FRecord->Comment) ||
               holds(FRecord->CommentUp) || holds(FOptions.CommentDown) ||
               holds(FOptions.CommentUp);
    if (!FCounted) {
      // Without the field the number has no effect, so 0 serves for all copies.
      FCurrent = JobOf(*FRecord, 0);
      if (!FCurrent) {
        // If a row of 3 copies fails at number 1, the next row starts at 4.
        FNumber += *copies; // the row's labels keep their numbers
        continue;
      }
    }
    // The loop turns again and hands out the first copy at the top.
    FCopiesLeft = *copies;
  }
}

} // namespace qrcli
