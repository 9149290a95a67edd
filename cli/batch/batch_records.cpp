#include "batch_records.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <utility>

#include "cli_errors.h"
#include "csv_fields.h"
#include "near_names.h"
#include "output_names.h"

namespace qrcli {
namespace {

char SeparatorOf(TBatchFormat format) {
  return format == TBatchFormat::Tsv ? '\t' : ',';
}

// A header cell as a column name: spaces at its ends dropped, in lower case.
std::string ColumnName(const std::string& cell) {
  const auto first = cell.find_first_not_of(' ');
  const auto last = cell.find_last_not_of(' ');
  std::string name = first == std::string::npos ? "" : cell.substr(first, last + 1 - first);
  std::ranges::transform(name, name.begin(), [](unsigned char c) {
    return c < 0x80 ? char(std::tolower(c)) : char(c);
  });
  return name;
}

// The cell of a column; rows shorter than the header have empty cells.
std::string Cell(const std::vector<std::string>& fields, int column) {
  return column >= 0 && column < int(fields.size()) ? fields[std::size_t(column)] : "";
}

std::optional<std::string> NonEmpty(std::string text) {
  return text.empty() ? std::nullopt : std::optional<std::string>(std::move(text));
}

bool AllEmpty(const std::vector<std::string>& fields) {
  return std::ranges::all_of(fields, [](const std::string& f) { return f.empty(); });
}

// The cells up to the last that holds anything: empty cells at the end of a
// row (a sheet's other rows were longer) are no cells of their own.
std::size_t FilledCells(const std::vector<std::string>& fields) {
  const auto last = std::ranges::find_if(fields.rbegin(), fields.rend(),
                                         [](const std::string& f) { return !f.empty(); });
  return std::size_t(fields.rend() - last);
}

// A row with more cells than the header most often holds the separator
// unquoted in a cell ("Hello, world"), whose text would be cut short: it is
// made as it stands, with a warning.
std::string ExtraCellsWarning(const std::vector<std::string>& fields, std::size_t headerCells,
                              char separator) {
  const std::size_t cells = FilledCells(fields);
  if (cells <= headerCells)
    return "";
  return "the row has " + std::to_string(cells) + " cells and the header " +
         std::to_string(headerCells) + "; the cells past the header's columns are not read (a " +
         (separator == '\t' ? "tab" : "comma") + " in a cell needs the cell in double quotes)";
}

// What spreadsheets often call a field, by the field's own name.
constexpr std::pair<std::string_view, std::string_view> ColumnSynonyms[] = {
    {"phone", "tel"},
    {"telephone", "tel"},
    {"mobile", "tel"},
    {"cell", "tel"},
    {"fax", "tel"},
    {"mail", "email"},
    {"e-mail", "email"},
    {"email address", "email"},
    {"mail address", "email"},
    {"web", "url"},
    {"website", "url"},
    {"homepage", "url"},
    {"link", "url"},
    {"company", "org"},
    {"organisation", "org"},
    {"organization", "org"},
    {"zip", "postcode"},
    {"zip code", "postcode"},
    {"postal code", "postcode"},
    {"post code", "postcode"},
    {"state", "region"},
    {"prefecture", "region"},
    {"province", "region"},
    {"town", "city"},
    {"street", "address"},
    {"job title", "title"},
    {"position", "title"},
    {"memo", "note"},
    {"notes", "note"},
    {"kana", "reading"},
    {"furigana", "reading"},
    {"yomi", "reading"},
    {"birth date", "birthday"},
    {"date of birth", "birthday"},
    {"dob", "birthday"},
    {"pass", "password"},
    {"key", "password"},
    {"network", "ssid"},
    {"security", "type"},
    {"summary", "title"},
    {"location", "place"},
    {"where", "place"},
    {"begin", "start"},
    {"from", "start"},
    {"until", "end"},
    {"zone", "timezone"},
    {"time zone", "timezone"},
    {"lat", "latitude"},
    {"lon", "longitude"},
    {"lng", "longitude"},
    {"phone number", "number"},
    {"text", "message"},
    {"recipient", "to"},
    {"address", "to"},
};

// The known column nearest to an unknown one: a field it is another name
// of, else one a letter or two away; "" when none is near.
std::string NearestColumn(std::string_view name, const qr::payload::TKindInfo& kind,
                          std::span<const std::string_view> tableColumns) {
  const auto isField = [&](std::string_view field) {
    return std::ranges::find(kind.Fields, field, &qr::payload::TFieldInfo::Name) !=
           kind.Fields.end();
  };
  for (const auto& [other, field] : ColumnSynonyms) {
    if (other == name && isField(field))
      return std::string(field);
  }
  std::string nearest;
  std::size_t best = (name.size() <= 4 ? 1 : 2) + 1; // one more than the farthest taken
  const auto consider = [&](std::string_view candidate) {
    const std::size_t d = EditDistance(name, candidate);
    if (d < best) {
      best = d;
      nearest = candidate;
    }
  };
  for (const qr::payload::TFieldInfo& field : kind.Fields)
    consider(field.Name);
  for (const std::string_view column : tableColumns)
    consider(column);
  return nearest;
}

} // namespace

TBatchRecordReader::TBatchRecordReader(TBatchReader& lines, std::optional<qr::TCharset> encoding,
                                       TBatchFormat format, std::string pattern,
                                       std::optional<std::string> payload)
    : FLines(lines), FDecoder(encoding), FFormat(format), FPattern(std::move(pattern)),
      FPayload(std::move(payload)) {}

// A column named after a field of the payload gives that field (a field that
// may repeat, such as tel, may have several columns).
bool TBatchRecordReader::TakePayloadColumn(const std::string& name, std::size_t column) {
  const qr::payload::TKindInfo* kind = FPayload ? qr::payload::FindKind(*FPayload) : nullptr;
  if (kind == nullptr ||
      std::ranges::find(kind->Fields, name, &qr::payload::TFieldInfo::Name) == kind->Fields.end())
    return false;
  FPayloadColumns.emplace_back(name, int(column));
  return true;
}

// The next line of the file as UTF-8; one that does not decode carries its error.
std::optional<TBatchLine> TBatchRecordReader::NextDecoded() {
  std::optional<TBatchLine> line = FLines.Next();
  if (!line || line->TooLong)
    return line;
  try {
    line->Text = FDecoder.Decode(line->Text, line->Number == 1);
  } catch (const EInputError& e) {
    line->Error = e.what();
    line->Text.clear();
  }
  return line;
}

// A quoted field may hold line ends: the record takes the lines that follow
// until its quotes close. False, with the record's Error, when they never do.
bool TBatchRecordReader::JoinQuotedLines(TBatchLine& record,
                                         std::optional<std::vector<std::string>>& fields) {
  const char separator = SeparatorOf(FFormat);
  fields = SplitRecord(record.Text, separator);
  while (!fields) {
    std::optional<TBatchLine> next = NextDecoded();
    if (!next) {
      record.Error = "a quoted field that starts on this line is not closed";
      return false;
    }
    if (next->TooLong || !next->Error.empty() ||
        std::int64_t(record.Text.size() + next->Text.size()) >= FLines.Limit()) {
      record.Error = "a quoted field that starts on this line runs into line " +
                     std::to_string(next->Number) + ", which cannot be read" +
                     (next->Error.empty() ? "" : ": " + next->Error);
      return false;
    }
    record.Text += '\n';
    record.Text += next->Text;
    fields = SplitRecord(record.Text, separator);
  }
  return true;
}

void TBatchRecordReader::ReadHeader() {
  FHeaderRead = true;
  std::optional<TBatchLine> header = NextDecoded();
  if (!header)
    return; // an empty file has no records either
  const std::string where = "line " + std::to_string(header->Number) + ": ";
  std::optional<std::vector<std::string>> fields;
  if (header->TooLong)
    throw EInputError(where + "the header row is too long");
  if (!header->Error.empty() || !JoinQuotedLines(*header, fields))
    throw EInputError(where + header->Error);
  FHeaderCells = fields->size();
  for (std::size_t i = 0; i < fields->size(); ++i) {
    const std::string name = ColumnName((*fields)[i]);
    if (TakePayloadColumn(name, i))
      continue;
    int* column = name == "text"         ? &FColumns.Text
                  : name == "comment"    ? &FColumns.Comment
                  : name == "comment-up" ? &FColumns.CommentUp
                  : name == "name"       ? &FColumns.Name
                  : name == "copies"     ? &FColumns.Copies
                                         : nullptr;
    if (column == nullptr) {
      // With a payload, a column that gives nothing is most often a field
      // named otherwise (phone for tel), which would be dropped unseen.
      if (const qr::payload::TKindInfo* kind = qr::payload::FindKind(FPayload.value_or(""));
          kind != nullptr && !name.empty()) {
        static constexpr std::string_view TableColumns[] = {"text", "comment", "comment-up", "name",
                                                            "copies"};
        const std::string nearest = NearestColumn(name, *kind, TableColumns);
        FHeaderWarning += std::string(FHeaderWarning.empty() ? "" : "; ") + "the column '" + name +
                          "' of line " + std::to_string(header->Number) + " is no field of the " +
                          std::string(kind->Kind) + " payload and is not read" +
                          (nearest.empty() ? "" : " (did you mean '" + nearest + "'?)");
      }
      continue; // a column of the sheet's own
    }
    if (*column >= 0)
      throw EInputError(where + "the header row names the column '" + name + "' twice");
    *column = int(i);
  }
  if (FPayload && FPayloadColumns.empty()) {
    throw EInputError(where + "the header row names no field of the " + *FPayload +
                      " payload (see --payload in --help)");
  }
  if (FColumns.Text < 0 && !FPayload) {
    throw EInputError(where + "the header row names no text column (the columns read are text, "
                              "comment, comment-up and name)");
  }
}

void TBatchRecordReader::TakeFields(TBatchLine& record, const std::vector<std::string>& fields) {
  record.Text = Cell(fields, FColumns.Text);
  record.Comment = NonEmpty(Cell(fields, FColumns.Comment));
  record.CommentUp = NonEmpty(Cell(fields, FColumns.CommentUp));
  record.Warning = ExtraCellsWarning(fields, FHeaderCells, SeparatorOf(FFormat));
  for (const auto& [field, column] : FPayloadColumns) {
    if (std::string value = Cell(fields, column); !value.empty())
      record.PayloadFields.push_back({field, std::move(value)});
  }
  record.Copies = Cell(fields, FColumns.Copies);
  if (record.Text.empty() && !FPayload) {
    record.Error = "the text column is empty";
    return;
  }
  if (FPattern.empty())
    return;
  try {
    if (const std::string name = SafeFileName(Cell(fields, FColumns.Name)); !name.empty())
      record.OutputFile = FileOfName(FPattern, name);
  } catch (const EInputError& e) {
    record.Error = e.what();
  }
}

// Names the line's file; a named file that an earlier line writes is refused.
void TBatchRecordReader::ClaimFile(TBatchLine& record) {
  if (FPattern.empty())
    return;
  if (record.OutputFile.empty())
    record.OutputFile = NameOfLine(FPattern, record.Number);
  if (FColumns.Name < 0 || !record.Error.empty())
    return;
  const auto [earlier, claimed] = FFiles.emplace(record.OutputFile, record.Number);
  if (!claimed) {
    record.Error = "the file " + record.OutputFile + " is line " + std::to_string(earlier->second) +
                   "'s already; each line needs a name of its own";
  }
}

std::optional<TBatchLine> TBatchRecordReader::Next() {
  if (FFormat != TBatchFormat::Lines && !FHeaderRead)
    ReadHeader();
  for (;;) {
    std::optional<TBatchLine> record = NextDecoded();
    if (!record)
      return std::nullopt;
    if (record->Text.empty() && !record->TooLong && record->Error.empty())
      continue; // a first line that held only the byte-order mark
    std::optional<std::vector<std::string>> fields;
    if (FFormat != TBatchFormat::Lines && !record->TooLong && record->Error.empty() &&
        JoinQuotedLines(*record, fields)) {
      if (AllEmpty(*fields))
        continue; // a row left empty in the sheet
      TakeFields(*record, *fields);
      // The header's warning comes once, with the first row.
      if (!FHeaderWarning.empty()) {
        record->Warning = FHeaderWarning + (record->Warning.empty() ? "" : "; " + record->Warning);
        FHeaderWarning.clear();
      }
    }
    ClaimFile(*record);
    return record;
  }
}

} // namespace qrcli
