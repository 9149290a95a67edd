// WIFI:T:WPA;S:ssid;P:password;H:true;;
#include <algorithm>

#include "payload_checks.h"
#include "payload_grammars.h"
#include "payload_kinds.h"

namespace qr::payload {
namespace {

// 802.11 names a network in at most 32 bytes.
constexpr std::size_t MaxSsidBytes = 32;

constexpr std::string_view HiddenNames[] = {"false", "true"};

// A password's length is the network's business: readers join with what
// they are given, so only an open network's password is refused.
void CheckPassword(const std::string& security, const std::string& password) {
  if (security == "nopass" && !password.empty())
    throw EPayloadError("password", "an open network (type nopass) takes no password");
}

std::string SecurityOf(const TWifi& wifi) {
  if (wifi.Security.empty())
    return wifi.Password.empty() ? "nopass" : "WPA";
  static constexpr std::string_view Names[] = {"WPA", "WEP", "nopass"};
  return std::string(Names[ChoiceOf("type", wifi.Security, Names)]);
}

} // namespace

std::string WifiText(const TWifi& wifi) {
  CheckRequired("ssid", wifi.Ssid);
  CheckOneLine("ssid", wifi.Ssid);
  if (wifi.Ssid.size() > MaxSsidBytes)
    throw EPayloadError("ssid", "longer than 32 bytes");
  CheckOneLine("password", wifi.Password);
  const std::string security = SecurityOf(wifi);
  CheckPassword(security, wifi.Password);
  std::string text = "WIFI:T:" + security + ";S:" + WifiEscaped(wifi.Ssid) + ';';
  if (!wifi.Password.empty())
    text += "P:" + WifiEscaped(wifi.Password) + ';';
  if (wifi.Hidden)
    text += "H:true;";
  return text + ';';
}

std::string WifiFromFields(const TFieldReader& fields) {
  const std::string hidden = fields.One("hidden");
  return WifiText({.Ssid = fields.One("ssid"),
                   .Password = fields.One("password"),
                   .Security = fields.One("type"),
                   .Hidden = !hidden.empty() && ChoiceOf("hidden", hidden, HiddenNames) == 1});
}

std::optional<TFields> WifiFieldsOf(std::string_view text) {
  std::vector<std::pair<std::string, std::string>> pairs;
  if (!StartsWithNoCase(text, "WIFI:") || !SplitKeyedFields(text.substr(5), pairs))
    return std::nullopt;
  // Each key once, in the kind's order of fields.
  static constexpr std::pair<std::string_view, std::string_view> Keys[] = {
      {"S", "ssid"}, {"P", "password"}, {"T", "type"}, {"H", "hidden"}};
  TFields fields;
  for (const auto& [key, name] : Keys) {
    const auto it = std::ranges::find(pairs, key, &std::pair<std::string, std::string>::first);
    if (it != pairs.end())
      Put(fields, name, it->second);
  }
  return fields;
}

} // namespace qr::payload
