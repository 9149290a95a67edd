/*
 * Gathers payload fields from the command line, checks them against the other options and has
 * qr::payload turn them into the run's text. AddPayloadField keeps one kind and an ordered list of
 * fields in TCliOptions, and the later functions read both. CheckPayloadOptions judges
 * combinations, so it belongs after every option has been stored. Text is then made from the
 * options alone, or from a table row merged with them by RowFields. Errors from qr::payload are
 * rethrown with the field named as the user knows it.
 */
#include "payload_options.h"

#include <algorithm>

#include "cli_errors.h"

namespace qrcli {
namespace {

// The same error with its field named as the user gave it.
template <typename Make, typename Name> std::string NamingField(Make make, Name name) {
  try {
    return make();
  } catch (const qr::payload::EPayloadError& e) {
    // Cuts the old field name and the two characters after it off the message. This relies on
    // what() beginning with exactly Field() and a two-character separator; if that layout changes,
    // this must change with it.
    const std::string reason = std::string(e.what()).substr(e.Field().size() + 2);
    throw qr::payload::EPayloadError(name(e.Field()), reason);
  }
}

} // namespace

std::string PayloadOptionName(std::string_view kind, std::string_view field) {
  if (kind == "tel" || kind == "url" || kind == "geo")
    return "--" + std::string(kind);
  return "--" + std::string(kind) + '-' + std::string(field);
}

void AddPayloadField(TCliOptions& options, std::string_view kind, std::string_view field,
                     const std::string& value) {
  // The first field fixes the kind, and later ones must match it. The check comes before anything
  // is stored. A repeated field is appended, not replaced, so both values stay in the list in the
  // order given.
  if (options.PayloadKind && *options.PayloadKind != kind) {
    throw EUsageError(PayloadOptionName(kind, field) + " gives a " + std::string(kind) +
                      " payload, but the options before it a " + *options.PayloadKind +
                      " one: one payload a run");
  }
  options.PayloadKind = std::string(kind);
  options.PayloadFields.push_back({std::string(field), value});
}

void AddGeoFields(TCliOptions& options, const std::string& value) {
  static constexpr std::string_view Names[] = {"latitude", "longitude", "altitude"};
  std::size_t start = 0;
  for (std::size_t i = 0; i < std::size(Names); ++i) {
    const auto comma = value.find(',', start);
    // At the last part comma is npos, and substr clips the oversized count to the end of the text.
    // "52.5,13.4" stores latitude 52.5 and longitude 13.4, then returns. A single number stores a
    // latitude alone and is not refused here.
    AddPayloadField(options, "geo", Names[i], value.substr(start, comma - start));
    if (comma == std::string::npos)
      return;
    start = comma + 1;
  }
  // Reached only when a comma follows the third part, as in "1,2,3,4"; the three fields are
  // already stored by then.
  throw EUsageError("--geo takes LATITUDE,LONGITUDE[,ALTITUDE], not '" + value + "'");
}

void CheckPayloadOptions(const TCliOptions& o) {
  if (o.BatchPayload) {
    // A missing --batch-format counts as Lines, which has no columns to take fields from, so
    // --payload needs the format spelled out.
    if (!o.BatchFile || o.BatchFormat.value_or(TBatchFormat::Lines) == TBatchFormat::Lines)
      throw EUsageError("--payload takes its fields from the columns of a --batch table: give "
                        "--batch FILE with --batch-format csv or tsv");
    if (qr::payload::FindKind(*o.BatchPayload) == nullptr)
      throw EUsageError("--payload: '" + *o.BatchPayload + "' is not a payload kind");
  }
  if (!o.PayloadKind)
    return;
  // front() needs at least one stored field. AddPayloadField keeps that true by setting the kind
  // and appending a field together.
  if (o.BatchPayload && o.BatchPayload != o.PayloadKind)
    throw EUsageError(PayloadOptionName(*o.PayloadKind, o.PayloadFields.front().Name) +
                      " is not a field of --payload " + *o.BatchPayload);
  // A batch beside payload options is allowed only with --payload, where the options supply fields
  // shared by the rows.
  if (o.Text || o.InputFile || (o.BatchFile && !o.BatchPayload) || o.WatchClipboard || o.Binary)
    throw EUsageError(PayloadOptionName(*o.PayloadKind, o.PayloadFields.front().Name) +
                      " makes the data: no TEXT, --input, --batch, --watch-clipboard or --binary "
                      "beside it");
}

std::string PayloadOfOptions(const TCliOptions& options) {
  const std::string kind = options.PayloadKind.value_or("");
  return NamingField([&] { return qr::payload::PayloadText(kind, options.PayloadFields); },
                     [&](const std::string& field) {
                       // --geo gives three fields: the error says which.
                       return PayloadOptionName(kind, field) + (kind == "geo" ? " " + field : "");
                     });
}

qr::payload::TFields RowFields(const TCliOptions& options, const qr::payload::TFields& columns) {
  // The options' fields are every row's; a field the row gives itself
  // replaces the options' values of it.
  qr::payload::TFields fields;
  // Matching is by name alone: with name=A and note=B from the options and note=C from the row,
  // the result is name=A, note=C. A column replaces every option value of its name, whatever the
  // column holds.
  for (const qr::payload::TField& field : options.PayloadFields) {
    if (std::ranges::find(columns, field.Name, &qr::payload::TField::Name) == columns.end())
      fields.push_back(field);
  }
  fields.insert(fields.end(), columns.begin(), columns.end());
  return fields;
}

std::string PayloadOfColumns(const TCliOptions& options, const qr::payload::TFields& columns) {
  const qr::payload::TFields fields = RowFields(options, columns);
  return NamingField(
      [&] { return qr::payload::PayloadText(options.BatchPayload.value_or(""), fields); },
      [](const std::string& field) { return "column '" + field + "'"; });
}

std::pair<std::string, std::size_t> LongestPayloadField(const TCliOptions& options,
                                                        const qr::payload::TFields& columns) {
  const qr::payload::TFields fields =
      options.BatchPayload ? RowFields(options, columns) : options.PayloadFields;
  const qr::payload::TField* longest = nullptr;
  // Sizes are in bytes, not characters, and the strict comparison keeps the first of equally long
  // fields. The pointer stays valid because fields is not changed after this loop.
  for (const qr::payload::TField& field : fields) {
    if (longest == nullptr || field.Value.size() > longest->Value.size())
      longest = &field;
  }
  if (longest == nullptr)
    return {"", 0};
  // With --payload the merged list mixes both sources, so the name is looked up among the columns
  // again to tell whether to report a column or an option.
  const bool column =
      options.BatchPayload &&
      std::ranges::find(columns, longest->Name, &qr::payload::TField::Name) != columns.end();
  return {column
              ? "column '" + longest->Name + "'"
              : PayloadOptionName(options.PayloadKind.value_or(options.BatchPayload.value_or("")),
                                  longest->Name),
          longest->Value.size()};
}

bool PayloadNeedsUtf8(const TCliOptions& options, const qr::payload::TFields& columns) {
  // The row is merged first, so fields given by options count too. Without --payload the columns
  // are ignored, and a run with no payload kind gives false.
  if (options.BatchPayload)
    return qr::payload::PayloadNeedsUtf8(*options.BatchPayload, RowFields(options, columns));
  return options.PayloadKind &&
         qr::payload::PayloadNeedsUtf8(*options.PayloadKind, options.PayloadFields);
}

} // namespace qrcli
