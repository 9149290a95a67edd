// The table of payload kinds: each kind's fields, and how its text is made
// from them and read back.
#include "payload_kinds.h"

#include "payload_checks.h"

#include <algorithm>
#include <cctype>

namespace qr::payload {
namespace {

// Converts both ways between a kind name with its name/value fields and the text a phone reads,
// driven by two parallel tables, Kinds and Work. PayloadText looks the kind up, lets TFieldReader
// check the fields against that kind's list, then calls the Make function in the same row of Work.
// ParsePayload goes the other way and offers the text to the Read functions in table order until
// one accepts it. Put and StartsWithNoCase are shared with the per-kind converters. Calls share no
// state beyond the constant tables.
constexpr TFieldInfo WifiFields[] = {{"ssid", false},
                                     {"password", false},
                                     {"type", false},
                                     {"hidden", false},
                                     {"eap", false},
                                     {"identity", false},
                                     {"anonymous-identity", false},
                                     {"phase2", false}};
constexpr TFieldInfo ContactFields[] = {{"name", false},   {"reading", false},  {"tel", true},
                                        {"email", true},   {"address", false},  {"city", false},
                                        {"region", false}, {"postcode", false}, {"country", false},
                                        {"org", false},    {"title", false},    {"url", true},
                                        {"note", false},   {"birthday", false}, {"format", false}};
constexpr TFieldInfo EventFields[] = {{"title", false}, {"start", false},
                                      {"end", false},   {"timezone", false},
                                      {"place", false}, {"description", false}};
constexpr TFieldInfo MailFields[] = {{"to", true},       {"cc", true},    {"bcc", true},
                                     {"subject", false}, {"body", false}, {"format", false}};
constexpr TFieldInfo SmsFields[] = {{"number", false}, {"message", false}};
constexpr TFieldInfo TelFields[] = {{"number", false}};
constexpr TFieldInfo GeoFields[] = {{"latitude", false}, {"longitude", false}, {"altitude", false}};
constexpr TFieldInfo UrlFields[] = {{"url", false}};

// A row's position is both its index into Work and its turn in ParsePayload, so a new kind needs
// its row at the same place in both tables.
const TKindInfo Kinds[] = {{"wifi", WifiFields}, {"contact", ContactFields}, {"event", EventFields},
                           {"mail", MailFields}, {"sms", SmsFields},         {"tel", TelFields},
                           {"geo", GeoFields},   {"url", UrlFields}};

// In the order of Kinds.
struct TKindWork {
  std::string (*Make)(const TFieldReader&);
  std::optional<TFields> (*Read)(std::string_view);
};
constexpr TKindWork Work[] = {
    {WifiFromFields, WifiFieldsOf},   {ContactFromFields, ContactFieldsOf},
    {EventFromFields, EventFieldsOf}, {MailFromFields, MailFieldsOf},
    {SmsFromFields, SmsFieldsOf},     {TelFromFields, TelFieldsOf},
    {GeoFromFields, GeoFieldsOf},     {UrlFromFields, UrlFieldsOf}};
// Compares the lengths alone: two rows swapped in one table still compile and pair a kind with
// another kind's functions.
static_assert(std::size(Kinds) == std::size(Work));

// Leaves bytes outside A-Z as they are, whatever the locale, so UTF-8 sequences compare byte for
// byte.
char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool SameNoCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

} // namespace

// Keeps a reference to fields, not a copy, so the caller's list must outlive the reader.
TFieldReader::TFieldReader(const TKindInfo& kind, const TFields& fields) : FFields(fields) {
  for (const TField& field : fields) {
    const auto info = std::ranges::find(kind.Fields, field.Name, &TFieldInfo::Name);
    if (info == kind.Fields.end())
      throw EPayloadError(field.Name, "not a field of " + std::string(kind.Kind));
    // Counts by name alone, so a second "ssid" throws even when its value is empty, while two
    // "tel" pass.
    if (!info->Repeatable && std::ranges::count(fields, field.Name, &TField::Name) > 1)
      throw EPayloadError(field.Name, "given more than once");
  }
}

// The constructor has ruled out duplicates of a non-repeatable field, so the first match is the
// only one. An empty value reads like a missing field.
std::string TFieldReader::One(std::string_view name) const {
  const auto it = std::ranges::find(FFields, name, &TField::Name);
  return it == FFields.end() ? "" : it->Value;
}

std::vector<std::string> TFieldReader::All(std::string_view name) const {
  std::vector<std::string> values;
  for (const TField& field : FFields) {
    if (field.Name == name && !field.Value.empty())
      values.push_back(field.Value);
  }
  return values;
}

void Put(TFields& fields, std::string_view name, std::string_view value) {
  if (!value.empty())
    fields.push_back({std::string(name), std::string(value)});
}

void PutAll(TFields& fields, std::string_view name, const std::vector<std::string>& values) {
  for (const std::string& value : values)
    Put(fields, name, value);
}

// Returns the position in names, so callers depend on the order of that list: with {"mailto",
// "matmsg"}, "MATMSG" gives 1. An empty value gets no default and throws unless names holds an
// empty entry.
int ChoiceOf(std::string_view field, std::string_view value,
             std::span<const std::string_view> names) {
  const auto it =
      std::ranges::find_if(names, [&](std::string_view n) { return SameNoCase(n, value); });
  if (it != names.end())
    return int(it - names.begin());
  std::string list;
  for (const std::string_view name : names)
    list += (list.empty() ? "" : ", ") + std::string(name);
  throw EPayloadError(std::string(field), Quoted(value) + " is not one of " + list);
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && SameNoCase(text.substr(0, prefix.size()), prefix);
}

std::span<const TKindInfo> PayloadKinds() {
  return Kinds;
}

// Matches case exactly, unlike ChoiceOf: "WiFi" gives nullptr. The pointer leads into Kinds, which
// lets PayloadText turn it into an index.
const TKindInfo* FindKind(std::string_view kind) {
  const auto it = std::ranges::find(Kinds, kind, &TKindInfo::Kind);
  return it == std::end(Kinds) ? nullptr : it;
}

std::string PayloadText(std::string_view kind, const TFields& fields) {
  const TKindInfo* info = FindKind(kind);
  if (info == nullptr)
    throw EPayloadError("kind", Quoted(kind) + " is not a payload kind");
  return Work[info - Kinds].Make(TFieldReader(*info, fields));
}

// Validates nothing: an unknown kind or format just gives false.
bool PayloadNeedsUtf8(std::string_view kind, const TFields& fields) {
  const auto format = std::ranges::find(fields, "format", &TField::Name);
  return kind == "contact" && format != fields.end() && SameNoCase(format->Value, "vcard4");
}

std::optional<TPayload> ParsePayload(std::string_view text) {
  for (std::size_t k = 0; k < std::size(Kinds); ++k) {
    // An engaged optional ends the search even when its list is empty, which is what TelFieldsOf
    // returns for a bare "tel:".
    if (std::optional<TFields> fields = Work[k].Read(text))
      return TPayload{std::string(Kinds[k].Kind), std::move(*fields)};
  }
  return std::nullopt;
}

} // namespace qr::payload
