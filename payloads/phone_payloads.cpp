// A phone number to text (SMSTO:) or to call (tel:).
#include "payload_checks.h"
#include "payload_kinds.h"

namespace qr::payload {

std::string SmsText(const TSms& sms) {
  CheckRequired("number", sms.Number);
  // The message is everything after the number's colon: nothing in it is escaped.
  return "SMSTO:" + PhoneNumber("number", sms.Number) + ':' + sms.Message;
}

std::string TelText(std::string_view number) {
  CheckRequired("number", number);
  return "tel:" + PhoneNumber("number", number);
}

std::string SmsFromFields(const TFieldReader& fields) {
  return SmsText({.Number = fields.One("number"), .Message = fields.One("message")});
}

std::string TelFromFields(const TFieldReader& fields) {
  return TelText(fields.One("number"));
}

std::optional<TFields> SmsFieldsOf(std::string_view text) {
  if (!StartsWithNoCase(text, "SMSTO:"))
    return std::nullopt;
  text.remove_prefix(6);
  const auto colon = text.find(':');
  TFields fields;
  Put(fields, "number", text.substr(0, colon));
  if (colon != std::string_view::npos)
    Put(fields, "message", text.substr(colon + 1));
  return fields;
}

std::optional<TFields> TelFieldsOf(std::string_view text) {
  if (!StartsWithNoCase(text, "tel:"))
    return std::nullopt;
  TFields fields;
  Put(fields, "number", text.substr(4));
  return fields;
}

} // namespace qr::payload
