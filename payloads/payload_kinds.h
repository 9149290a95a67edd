// Inside the payload library: each kind's conversion between its fields
// and its text, which the table of kinds (payload_kinds.cpp) joins.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "payloads.h"

namespace qr::payload {

// The fields given for one kind, checked against the kind's field list:
// an unknown field, or a field that is not repeatable given twice, throws.
class TFieldReader {
public:
  TFieldReader(const TKindInfo& kind, const TFields& fields);
  // The field's value ("" when not given).
  std::string One(std::string_view name) const;
  std::vector<std::string> All(std::string_view name) const;

private:
  const TFields& FFields;
};

// Appends name=value to fields when value is not empty.
void Put(TFields& fields, std::string_view name, std::string_view value);
void PutAll(TFields& fields, std::string_view name, const std::vector<std::string>& values);

// A choice field's value by name, case ignored; throws naming the choices.
int ChoiceOf(std::string_view field, std::string_view value,
             std::span<const std::string_view> names);

// Whether text starts with prefix, ASCII case ignored.
bool StartsWithNoCase(std::string_view text, std::string_view prefix);

// Each kind: its text from its fields, and its fields from a text (nullopt
// when the text is not of the kind or does not read).
std::string WifiFromFields(const TFieldReader& fields);
std::optional<TFields> WifiFieldsOf(std::string_view text);
std::string ContactFromFields(const TFieldReader& fields);
std::optional<TFields> ContactFieldsOf(std::string_view text);
std::string EventFromFields(const TFieldReader& fields);
std::optional<TFields> EventFieldsOf(std::string_view text);
std::string MailFromFields(const TFieldReader& fields);
std::optional<TFields> MailFieldsOf(std::string_view text);
std::string SmsFromFields(const TFieldReader& fields);
std::optional<TFields> SmsFieldsOf(std::string_view text);
std::string TelFromFields(const TFieldReader& fields);
std::optional<TFields> TelFieldsOf(std::string_view text);
std::string GeoFromFields(const TFieldReader& fields);
std::optional<TFields> GeoFieldsOf(std::string_view text);
std::string UrlFromFields(const TFieldReader& fields);
std::optional<TFields> UrlFieldsOf(std::string_view text);

} // namespace qr::payload
