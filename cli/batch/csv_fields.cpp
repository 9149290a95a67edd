/*
 * Splits in one pass over the bytes, with two flags deciding whether a quote opens a field, closes
 * it or is text.
 */
#include "csv_fields.h"

namespace qrcli {

std::optional<std::vector<std::string>> SplitRecord(std::string_view record, char separator) {
  std::vector<std::string> fields(1);
  bool quoted = false;    // inside a quoted field
  bool fieldStart = true; // nothing of the current field read yet
  for (std::size_t i = 0; i < record.size(); ++i) {
    const char c = record[i];
    if (quoted) {
      if (c != '"') {
        fields.back() += c;
      } else if (i + 1 < record.size() && record[i + 1] == '"') {
        fields.back() += '"';
        // Skips the second quote of a pair: "a""b" gives a"b.
        ++i;
      } else {
        quoted = false;
      }
    } else if (c == separator) {
      fields.emplace_back();
      fieldStart = true;
      // Passes over the reset below, so a quote right after a separator still opens a field.
      continue;
    } else if (c == '"' && fieldStart) {
      quoted = true;
    } else {
      fields.back() += c;
    }
    fieldStart = false;
  }
  if (quoted)
    return std::nullopt;
  return fields;
}

} // namespace qrcli
