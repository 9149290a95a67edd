// A contact as vCard 3.0 or 4.0 (content lines) or as MECARD (keyed fields).
#include <algorithm>

#include "payload_checks.h"
#include "payload_grammars.h"
#include "payload_kinds.h"

namespace qr::payload {
namespace {

constexpr std::string_view FormatNames[] = {"vcard3", "vcard4", "mecard"};

// "family,given" as its two parts; a name without a comma is all family.
std::pair<std::string, std::string> NameParts(std::string_view name) {
  const auto comma = name.find(',');
  if (comma == std::string_view::npos)
    return {std::string(name), ""};
  return {std::string(name.substr(0, comma)), std::string(name.substr(comma + 1))};
}

std::string JoinedName(const std::string& family, const std::string& given) {
  return given.empty() ? family : family + ',' + given;
}

void CheckContact(const TContact& c) {
  CheckRequired("name", c.Name);
  CheckOneLine("name", c.Name);
  CheckOneLine("reading", c.Reading);
  for (const std::string& tel : c.Tel)
    PhoneNumber("tel", tel);
  for (const std::string& email : c.Email)
    CheckMailAddress("email", email);
  if (!c.Url.empty())
    CheckWebAddress("url", c.Url);
  if (!c.Birthday.empty())
    DateOf("birthday", c.Birthday);
}

// ---- vCard ---------------------------------------------------------------------------

void AddLine(std::string& text, std::string_view name, std::string_view value) {
  if (!value.empty())
    text += ContentLine(std::string(name) + ':' + std::string(value));
}

std::string VCardText(const TContact& c) {
  const bool four = c.Format == TContactFormat::VCard4;
  const auto [family, given] = NameParts(c.Name);
  const auto [readFamily, readGiven] = NameParts(c.Reading);
  std::string text = ContentLine("BEGIN:VCARD");
  text += ContentLine(four ? "VERSION:4.0" : "VERSION:3.0");
  // Family;Given;Additional;Prefixes;Suffixes.
  text += ContentLine("N:" + ContentEscaped(family) + ';' + ContentEscaped(given) + ";;;");
  AddLine(text, "FN", ContentEscaped(given.empty() ? family : family + ' ' + given));
  // Phones in Japan show and sort by these.
  AddLine(text, "X-PHONETIC-LAST-NAME", ContentEscaped(readFamily));
  AddLine(text, "X-PHONETIC-FIRST-NAME", ContentEscaped(readGiven));
  AddLine(text, "ORG", ContentEscaped(c.Org));
  for (const std::string& email : c.Email)
    AddLine(text, "EMAIL", email);
  for (const std::string& tel : c.Tel)
    AddLine(text, "TEL", tel);
  AddLine(text, "URL", c.Url);
  AddLine(text, "TITLE", ContentEscaped(c.Title));
  if (!c.Address.empty()) // the whole address as the street: PO
                          // box;extended;street;locality;region;code;country
    AddLine(text, "ADR", ";;" + ContentEscaped(c.Address) + ";;;;");
  std::string birthday = c.Birthday;
  if (four) // 4.0 writes dates in the basic format
    std::erase(birthday, '-');
  AddLine(text, "BDAY", birthday);
  AddLine(text, "NOTE", ContentEscaped(c.Note));
  return text + ContentLine("END:VCARD");
}

// The parts of an ADR that are not empty, joined by ", ".
std::string AddressOf(std::string_view value) {
  std::string address;
  for (const std::string& part : ContentParts(value)) {
    if (!part.empty())
      address += (address.empty() ? "" : ", ") + ContentUnescaped(part);
  }
  return address;
}

std::string DashedDate(std::string date) {
  if (date.size() == 8 && std::ranges::all_of(date, [](char c) { return c >= '0' && c <= '9'; }))
    return date.substr(0, 4) + '-' + date.substr(4, 2) + '-' + date.substr(6, 2);
  return date;
}

std::optional<TContact> VCardOf(std::string_view text) {
  const std::vector<std::string> lines = UnfoldedLines(text);
  if (lines.empty() || !StartsWithNoCase(lines.front(), "BEGIN:VCARD"))
    return std::nullopt;
  TContact c;
  std::string fullName, readFamily, readGiven;
  for (const std::string& line : lines) {
    TContentLine l;
    if (!SplitContentLine(line, l))
      continue;
    const auto& n = l.Name;
    if (n == "VERSION")
      c.Format = l.Value == "4.0" ? TContactFormat::VCard4 : TContactFormat::VCard3;
    else if (n == "N") {
      const auto parts = ContentParts(l.Value);
      c.Name = JoinedName(ContentUnescaped(parts[0]),
                          parts.size() > 1 ? ContentUnescaped(parts[1]) : "");
    } else if (n == "FN")
      fullName = ContentUnescaped(l.Value);
    else if (n == "X-PHONETIC-LAST-NAME")
      readFamily = ContentUnescaped(l.Value);
    else if (n == "X-PHONETIC-FIRST-NAME")
      readGiven = ContentUnescaped(l.Value);
    else if (n == "TEL")
      c.Tel.push_back(ContentUnescaped(l.Value));
    else if (n == "EMAIL")
      c.Email.push_back(ContentUnescaped(l.Value));
    else if (n == "ADR")
      c.Address = AddressOf(l.Value);
    else if (n == "ORG")
      c.Org = ContentUnescaped(l.Value);
    else if (n == "TITLE")
      c.Title = ContentUnescaped(l.Value);
    else if (n == "URL")
      c.Url = l.Value;
    else if (n == "NOTE")
      c.Note = ContentUnescaped(l.Value);
    else if (n == "BDAY")
      c.Birthday = DashedDate(l.Value);
  }
  if (c.Name.empty())
    c.Name = fullName;
  c.Reading = JoinedName(readFamily, readGiven);
  return c;
}

// ---- MECARD --------------------------------------------------------------------------

void AddField(std::string& text, std::string_view key, std::string_view value) {
  if (!value.empty())
    text += std::string(key) + ':' + DocomoEscaped(value) + ';';
}

std::string MecardText(const TContact& c) {
  std::string text = "MECARD:";
  AddField(text, "N", c.Name);
  AddField(text, "SOUND", c.Reading);
  for (const std::string& tel : c.Tel)
    AddField(text, "TEL", tel);
  for (const std::string& email : c.Email)
    AddField(text, "EMAIL", email);
  std::string birthday = c.Birthday; // MECARD writes eight digits
  std::erase(birthday, '-');
  AddField(text, "BDAY", birthday);
  AddField(text, "URL", c.Url);
  AddField(text, "ADR", c.Address);
  AddField(text, "ORG", c.Org);
  AddField(text, "TITLE", c.Title);
  AddField(text, "NOTE", c.Note);
  return text + ';';
}

std::optional<TContact> MecardOf(std::string_view text) {
  std::vector<std::pair<std::string, std::string>> pairs;
  if (!StartsWithNoCase(text, "MECARD:") || !SplitKeyedFields(text.substr(7), pairs))
    return std::nullopt;
  TContact c{.Format = TContactFormat::Mecard};
  for (const auto& [key, value] : pairs) {
    std::string* single = key == "N"                       ? &c.Name
                          : key == "SOUND"                 ? &c.Reading
                          : key == "ADR"                   ? &c.Address
                          : key == "ORG"                   ? &c.Org
                          : key == "TITLE"                 ? &c.Title
                          : key == "URL"                   ? &c.Url
                          : key == "NOTE" || key == "MEMO" ? &c.Note
                                                           : nullptr;
    if (single != nullptr)
      *single = value;
    else if (key == "TEL")
      c.Tel.push_back(value);
    else if (key == "EMAIL")
      c.Email.push_back(value);
    else if (key == "BDAY")
      c.Birthday = DashedDate(value);
  }
  return c;
}

} // namespace

std::string ContactText(const TContact& contact) {
  CheckContact(contact);
  return contact.Format == TContactFormat::Mecard ? MecardText(contact) : VCardText(contact);
}

std::string ContactFromFields(const TFieldReader& fields) {
  const std::string format = fields.One("format");
  return ContactText({.Name = fields.One("name"),
                      .Reading = fields.One("reading"),
                      .Tel = fields.All("tel"),
                      .Email = fields.All("email"),
                      .Address = fields.One("address"),
                      .Org = fields.One("org"),
                      .Title = fields.One("title"),
                      .Url = fields.One("url"),
                      .Note = fields.One("note"),
                      .Birthday = fields.One("birthday"),
                      .Format = format.empty()
                                    ? TContactFormat::VCard3
                                    : TContactFormat(ChoiceOf("format", format, FormatNames))});
}

std::optional<TFields> ContactFieldsOf(std::string_view text) {
  std::optional<TContact> c = MecardOf(text);
  if (!c)
    c = VCardOf(text);
  if (!c)
    return std::nullopt;
  TFields fields;
  Put(fields, "name", c->Name);
  Put(fields, "reading", c->Reading);
  PutAll(fields, "tel", c->Tel);
  PutAll(fields, "email", c->Email);
  Put(fields, "address", c->Address);
  Put(fields, "org", c->Org);
  Put(fields, "title", c->Title);
  Put(fields, "url", c->Url);
  Put(fields, "note", c->Note);
  Put(fields, "birthday", c->Birthday);
  Put(fields, "format", FormatNames[int(c->Format)]);
  return fields;
}

} // namespace qr::payload
