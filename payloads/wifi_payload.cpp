// WIFI:T:WPA;S:ssid;P:password;H:true;;
#include <algorithm>
#include <cctype>

#include "payload_checks.h"
#include "payload_grammars.h"
#include "payload_kinds.h"

namespace qr::payload {
namespace {

// 802.11 names a network in at most 32 bytes.
constexpr std::size_t MaxSsidBytes = 32;

// The order counts: WifiFromFields takes index 1 as hidden, so "true" has to stay second.
constexpr std::string_view HiddenNames[] = {"false", "true"};
// WPA covers WPA2; SAE is WPA3's personal mode; WPA2-EAP is WPA2-Enterprise.
constexpr std::string_view TypeNames[] = {"WPA", "WEP", "nopass", "SAE", "WPA2-EAP"};

// An empty text passes too, so callers test the length first. The cast keeps bytes above 127 from
// reaching isxdigit as negative values, which it does not accept.
bool AllHex(std::string_view text) {
  return std::ranges::all_of(text,
                             [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

// A key a phone can join with: it does nothing with one of another length.
void CheckPassword(const std::string& security, const std::string& password) {
  // The length is in bytes. The comparisons below are exact, so security has to be spelled as in
  // TypeNames, which SecurityOf sees to.
  const std::size_t n = password.size();
  if (security == "nopass") {
    if (n != 0)
      throw EPayloadError("password", "an open network (type nopass) takes no password");
  } else if (security == "WEP") {
    // At 10 or 26 characters only hexadecimal digits pass: "0123456789" is accepted, "passphrase"
    // is not, though both have 10.
    if (!(n == 5 || n == 13 || ((n == 10 || n == 26) && AllHex(password))))
      throw EPayloadError("password", "a WEP key is 5 or 13 characters, or 10 or 26 hexadecimal "
                                      "digits, not " +
                                          std::to_string(n) + " characters");
  } else if (security != "WPA2-EAP") {
    // WPA and SAE share this rule. WPA2-EAP is left out of it, so its password may have any length
    // or be empty.
    if (!((n >= 8 && n <= 63) || (n == 64 && AllHex(password))))
      throw EPayloadError("password", n == 0 ? "a " + security +
                                                   " network needs its password (or give "
                                                   "--wifi-type nopass for an open one)"
                                             : "a " + security +
                                                   " key is 8 to 63 characters (a character "
                                                   "beyond ASCII counts its UTF-8 bytes) or 64 "
                                                   "hexadecimal digits, not " +
                                                   std::to_string(n));
  }
}

// The password does not count here, as the other types use one too.
bool IsEnterprise(const TWifi& wifi) {
  return !wifi.Eap.empty() || !wifi.Identity.empty() || !wifi.AnonymousIdentity.empty() ||
         !wifi.Phase2.empty();
}

// Without a given type the filled fields decide, the enterprise ones before the password: an
// identity with a password gives WPA2-EAP, a password alone WPA, neither nopass.
std::string SecurityOf(const TWifi& wifi) {
  if (wifi.Security.empty())
    return IsEnterprise(wifi) ? "WPA2-EAP" : wifi.Password.empty() ? "nopass" : "WPA";
  // Returns the table's own spelling, which the later exact comparisons rely on.
  return std::string(TypeNames[ChoiceOf("type", wifi.Security, TypeNames)]);
}

} // namespace

// Every check throws before the first part of the text is built, so a caller gets either a whole
// payload or an EPayloadError naming the field.
std::string WifiText(const TWifi& wifi) {
  CheckRequired("ssid", wifi.Ssid);
  CheckOneLine("ssid", wifi.Ssid);
  if (wifi.Ssid.size() > MaxSsidBytes)
    throw EPayloadError("ssid", "longer than 32 bytes (by " +
                                    std::to_string(wifi.Ssid.size() - MaxSsidBytes) + ")");
  const std::string security = SecurityOf(wifi);
  for (const auto& [field, value] : {std::pair{"password", &wifi.Password},
                                     {"eap", &wifi.Eap},
                                     {"identity", &wifi.Identity},
                                     {"anonymous-identity", &wifi.AnonymousIdentity},
                                     {"phase2", &wifi.Phase2}})
    CheckOneLine(field, *value);
  CheckPassword(security, wifi.Password);
  if (security == "WPA2-EAP") {
    // Of the enterprise fields only this one is compulsory; the others are simply left out when
    // empty.
    CheckRequired("eap", wifi.Eap);
  } else if (IsEnterprise(wifi)) {
    // Reached only with a type given explicitly, since SecurityOf turns an empty one into WPA2-EAP
    // as soon as an enterprise field is filled. The first filled field is the one blamed.
    throw EPayloadError(!wifi.Eap.empty()                 ? "eap"
                        : !wifi.Identity.empty()          ? "identity"
                        : !wifi.AnonymousIdentity.empty() ? "anonymous-identity"
                                                          : "phase2",
                        "only a WPA2-EAP (enterprise) network takes it, not " + security);
  }
  // The type is written even when it was deduced, so an open network says T:nopass.
  std::string text = "WIFI:T:" + security + ";S:" + WifiEscaped(wifi.Ssid) + ';';
  if (!wifi.Password.empty())
    text += "P:" + WifiEscaped(wifi.Password) + ';';
  // The enterprise fields as Android and ZXing read them.
  for (const auto& [key, value] : {std::pair{"E", &wifi.Eap},
                                   {"A", &wifi.AnonymousIdentity},
                                   {"I", &wifi.Identity},
                                   {"PH2", &wifi.Phase2}}) {
    if (!value->empty())
      text += std::string(key) + ':' + WifiEscaped(*value) + ';';
  }
  if (wifi.Hidden)
    text += "H:true;";
  // Each field has brought its own semicolon; this extra one ends the payload, hence the closing
  // ";;".
  return text + ';';
}

std::string WifiFromFields(const TFieldReader& fields) {
  // An empty value means not hidden and never reaches ChoiceOf.
  const std::string hidden = fields.One("hidden");
  return WifiText({.Ssid = fields.One("ssid"),
                   .Password = fields.One("password"),
                   .Security = fields.One("type"),
                   .Hidden = !hidden.empty() && ChoiceOf("hidden", hidden, HiddenNames) == 1,
                   .Eap = fields.One("eap"),
                   .Identity = fields.One("identity"),
                   .AnonymousIdentity = fields.One("anonymous-identity"),
                   .Phase2 = fields.One("phase2")});
}

std::optional<TFields> WifiFieldsOf(std::string_view text) {
  std::vector<std::pair<std::string, std::string>> pairs;
  // The 5 is the length of "WIFI:", in whatever case it was written.
  if (!StartsWithNoCase(text, "WIFI:") || !SplitKeyedFields(text.substr(5), pairs))
    return std::nullopt;
  // Each key once, in the kind's order of fields.
  static constexpr std::pair<std::string_view, std::string_view> Keys[] = {
      {"S", "ssid"},
      {"P", "password"},
      {"T", "type"},
      {"H", "hidden"},
      {"E", "eap"},
      {"I", "identity"},
      {"A", "anonymous-identity"},
      {"PH2", "phase2"}};
  TFields fields;
  for (const auto& [key, name] : Keys) {
    // The first pair wins when a key is repeated, and keys outside the table are dropped. Values
    // are passed on without the checks of WifiText.
    const auto it = std::ranges::find(pairs, key, &std::pair<std::string, std::string>::first);
    if (it != pairs.end())
      Put(fields, name, it->second);
  }
  return fields;
}

} // namespace qr::payload
