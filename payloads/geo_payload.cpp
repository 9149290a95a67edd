// A place as a geo: URI (RFC 5870): latitude, longitude and altitude.
#include "payload_checks.h"
#include "payload_kinds.h"

namespace qr::payload {

namespace {

// A coordinate as pasted from a map ("35.68, 139.76"): the spaces around it dropped.
std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos)
    return "";
  return text.substr(first, text.find_last_not_of(" \t") + 1 - first);
}

} // namespace

std::string GeoText(const TGeo& given) {
  const TGeo geo{Trimmed(given.Latitude), Trimmed(given.Longitude), Trimmed(given.Altitude)};
  CheckRequired("latitude", geo.Latitude);
  CheckRequired("longitude", geo.Longitude);
  DecimalIn("latitude", geo.Latitude, -90, 90);
  DecimalIn("longitude", geo.Longitude, -180, 180);
  std::string text = "geo:" + geo.Latitude + ',' + geo.Longitude;
  if (!geo.Altitude.empty()) {
    // Deeper than any sea, higher than any flight.
    DecimalIn("altitude", geo.Altitude, -11000, 100000);
    text += ',' + geo.Altitude;
  }
  return text;
}

std::string GeoFromFields(const TFieldReader& fields) {
  return GeoText({.Latitude = fields.One("latitude"),
                  .Longitude = fields.One("longitude"),
                  .Altitude = fields.One("altitude")});
}

std::optional<TFields> GeoFieldsOf(std::string_view text) {
  if (!StartsWithNoCase(text, "geo:"))
    return std::nullopt;
  text.remove_prefix(4);
  text = text.substr(0, text.find_first_of(";?")); // parameters and a query are not fields
  TFields fields;
  for (const std::string_view name : {"latitude", "longitude", "altitude"}) {
    const auto comma = text.find(',');
    Put(fields, name, text.substr(0, comma));
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
  }
  return fields;
}

} // namespace qr::payload
