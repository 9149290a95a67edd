// A web address, written as the URI a reader opens once it is checked to be one.
#include "payload_checks.h"
#include "payload_kinds.h"

namespace qr::payload {

std::string UrlText(std::string_view url) {
  CheckRequired("url", url);
  return WebAddress("url", url);
}

std::string UrlFromFields(const TFieldReader& fields) {
  return UrlText(fields.One("url"));
}

std::optional<TFields> UrlFieldsOf(std::string_view text) {
  if (!StartsWithNoCase(text, "http://") && !StartsWithNoCase(text, "https://"))
    return std::nullopt;
  TFields fields;
  Put(fields, "url", text);
  return fields;
}

} // namespace qr::payload
