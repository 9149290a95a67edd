// A contact as vCard 3.0 or 4.0 (content lines) or as MECARD (keyed fields).
#include <algorithm>
#include <cctype>
#include <cstdint>

#include "payload_checks.h"
#include "payload_grammars.h"
#include "payload_kinds.h"

namespace qr::payload {
namespace {

// ContactFromFields casts the index that ChoiceOf finds here to TContactFormat, and
// ContactFieldsOf indexes with the enum value, so the order must stay that of the enumerators.
constexpr std::string_view FormatNames[] = {"vcard3", "vcard4", "mecard"};

// The kinds of phone number a TEL may name.
constexpr std::string_view TelTypes[] = {"cell", "work", "home", "fax", "voice", "pager"};

// Strips ASCII spaces only; tabs stay. Once a first non-space is found, find_last_not_of must find
// one too, so the length cannot wrap: "  a b " has first 2 and last 4, which gives 3 characters.
std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos)
    return "";
  return std::string(text.substr(first, text.find_last_not_of(' ') + 1 - first));
}

// The code point of the UTF-8 character at text[i] (its lead byte), and its length.
char32_t CodePointAt(std::string_view text, std::size_t i, std::size_t& length) {
  const auto lead = static_cast<std::uint8_t>(text[i]);
  // The high bits of the lead byte give the length: 110 means 2 bytes, 1110 means 3, and a lead
  // that fits no test counts as 4.
  length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : 4;
  // A character cut off by the end of the text becomes U+FFFD of length 1, so nothing past the end
  // is read and the caller's loop still moves on.
  if (i + length > text.size()) {
    length = 1;
    return 0xFFFD;
  }
  // Keeps the payload bits of the lead, then takes six from each following byte. E6 97 A5 starts
  // as 6, becomes 0x197, and ends as 0x65E5.
  char32_t cp = length == 1 ? lead : lead & (0x7Fu >> length);
  for (std::size_t k = 1; k < length; ++k)
    cp = cp << 6 | (static_cast<std::uint8_t>(text[i + k]) & 0x3Fu);
  return cp;
}

// Kana, kanji and the iteration mark: a name written in Japanese.
bool IsJapanese(char32_t c) {
  // Kanji share their code points with Chinese characters, so a Chinese name written in them is
  // also treated as family first. Hangul lies outside these ranges.
  return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) || c == 0x3005 ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF66 && c <= 0xFF9F) ||
         (c >= 0x20000 && c <= 0x3FFFF);
}

bool HasJapanese(std::string_view text) {
  // CodePointAt sets n, which is at least 1, before the loop adds it to i.
  for (std::size_t i = 0, n = 0; i < text.size(); i += n) {
    if (IsJapanese(CodePointAt(text, i, n)))
      return true;
  }
  return false;
}

// "family,given" as its two parts; a Japanese name as "family given" (an
// ASCII or ideographic space between two parts); any other name is all family.
std::pair<std::string, std::string> NameParts(std::string_view name) {
  // A comma decides before the Japanese rule is tried, and only the first one splits: "A,B,C"
  // gives "A" and "B,C".
  if (const auto comma = name.find(','); comma != std::string_view::npos)
    return {Trimmed(name.substr(0, comma)), Trimmed(name.substr(comma + 1))};
  // An ideographic space counts as a space.
  static constexpr std::string_view IdeographicSpace = "\u3000";
  // Works on a copy in which both kinds of space are one byte, so that a single find and Trimmed
  // handle them alike.
  std::string spaced;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name.substr(i).starts_with(IdeographicSpace)) {
      spaced += ' ';
      // Skips all but the last byte of the three-byte space; the loop's own increment skips that
      // one.
      i += IdeographicSpace.size() - 1;
    } else {
      spaced += name[i];
    }
  }
  // Trimming first ensures that a space found next stands between two parts and not at an edge.
  const std::string plain = Trimmed(spaced);
  const auto space = plain.find(' ');
  if (space != std::string::npos && HasJapanese(plain)) {
    const std::string family = Trimmed(plain.substr(0, space));
    // Trimming again lets several spaces separate the two parts. A space still left in the given
    // name means a third part, and then the name is not split at all.
    const std::string given = Trimmed(plain.substr(space + 1));
    if (given.find(' ') == std::string::npos)
      return {family, given};
  }
  // Uses the name as given, not the copy, so ideographic spaces inside it survive.
  return {Trimmed(name), ""};
}

// The reverse of NameParts for split names. Without a given name no comma is written; with only a
// given name the result starts with the comma, as ",Taro", which NameParts reads back as an empty
// family.
std::string JoinedName(const std::string& family, const std::string& given) {
  return given.empty() ? family : family + ',' + given;
}

// The name as shown: a Japanese name family first, any other given first.
std::string FullName(const std::string& family, const std::string& given) {
  // With one part empty the sum is just the other part, with no stray space.
  if (given.empty() || family.empty())
    return family + given;
  return HasJapanese(family + given) ? family + ' ' + given : given + ' ' + family;
}

// "work,fax:03-1234" as its types (upper case for vCard 3.0) and its number.
struct TTel {
  // Spellings taken from TelTypes, so lower case here; VCardText raises them when it writes
  // version 3.0.
  std::vector<std::string> Types;
  std::string Number;
};
// The field name is only passed on to ChoiceOf. CheckContact and both writers call this on the
// same raw text, so what a type prefix means is decided in one place.
TTel TelOf(std::string_view field, std::string_view tel) {
  TTel out;
  const auto colon = tel.find(':');
  out.Number = Trimmed(colon == std::string_view::npos ? tel : tel.substr(colon + 1));
  // Without a colon the whole text is the number and the list of types stays empty.
  if (colon == std::string_view::npos)
    return out;
  std::string_view types = tel.substr(0, colon);
  while (!types.empty()) {
    // With no comma left, npos becomes the length, so the last type is taken whole.
    const auto comma = std::min(types.find(','), types.size());
    const std::string type = Trimmed(types.substr(0, comma));
    // "mobile" is accepted as another word for "cell". Storing the table's entry and not the input
    // keeps the spelling uniform.
    out.Types.emplace_back(TelTypes[ChoiceOf(field, type == "mobile" ? "cell" : type, TelTypes)]);
    // The clamp matters for the last type, where comma + 1 would be past the end and remove_prefix
    // undefined. "work,fax" drops 5 characters, then 3 and not 4.
    types.remove_prefix(std::min(comma + 1, types.size()));
  }
  return out;
}

// Runs before either writer. The phone, web address and birthday helpers are called here for their
// checks and their results are dropped; the writers convert phones and web addresses again. The
// note has no check here.
void CheckContact(const TContact& c) {
  CheckOneLine("name", c.Name);
  const auto [family, given] = NameParts(c.Name);
  if (family.empty() && given.empty()) {
    // A vCard can do without a name because VCardText then shows the organisation as FN.
    // MecardText has no such fallback, so there a name is required.
    const bool organisation = !c.Org.empty() && c.Format != TContactFormat::Mecard;
    if (!organisation) {
      if (c.Name.empty())
        throw EPayloadError("name", c.Format == TContactFormat::Mecard
                                        ? "required, and not given"
                                        : "required, and not given (or give an organisation)");
      // Reached when the text is not empty but both parts are, as with "," or a few spaces.
      throw EPayloadError("name", Quoted(c.Name) + " holds no name: give family,given or one name");
    }
  }
  CheckOneLine("reading", c.Reading);
  for (const std::string& tel : c.Tel)
    PhoneNumber("tel", TelOf("tel", tel).Number);
  for (const std::string& email : c.Email)
    CheckMailAddress("email", email);
  for (const auto& [field, value] : {std::pair{"address", &c.Address},
                                     {"city", &c.City},
                                     {"region", &c.Region},
                                     {"postcode", &c.Postcode},
                                     {"country", &c.Country},
                                     {"org", &c.Org},
                                     {"title", &c.Title}})
    CheckOneLine(field, *value);
  for (const std::string& url : c.Url)
    CheckWebAddress("url", url);
  if (!c.Birthday.empty())
    DateOf("birthday", c.Birthday);
}

// ---- vCard ---------------------------------------------------------------------------

void AddLine(std::string& text, std::string_view name, std::string_view value) {
  // The value must already be escaped where its property needs it, and the name may carry
  // parameters. An empty value writes no line at all, so callers need not test optional fields.
  if (!value.empty())
    text += ContentLine(std::string(name) + ':' + std::string(value));
}

// Expects a contact that CheckContact has passed. Both versions share the same lines and differ in
// VERSION, the case of phone types and the form of the birthday.
std::string VCardText(const TContact& c) {
  const bool four = c.Format == TContactFormat::VCard4;
  const auto [family, given] = NameParts(c.Name);
  // An empty reading gives two empty parts, and AddLine then leaves both phonetic lines out.
  const auto [readFamily, readGiven] = NameParts(c.Reading);
  std::string text = ContentLine("BEGIN:VCARD");
  text += ContentLine(four ? "VERSION:4.0" : "VERSION:3.0");
  // Family;Given;Additional;Prefixes;Suffixes.
  text += ContentLine("N:" + ContentEscaped(family) + ';' + ContentEscaped(given) + ";;;");
  // A card of an organisation alone is shown by its name.
  const std::string fullName = FullName(family, given);
  AddLine(text, "FN", ContentEscaped(fullName.empty() ? c.Org : fullName));
  // Phones in Japan show and sort by these.
  AddLine(text, "X-PHONETIC-LAST-NAME", ContentEscaped(readFamily));
  AddLine(text, "X-PHONETIC-FIRST-NAME", ContentEscaped(readGiven));
  AddLine(text, "ORG", ContentEscaped(c.Org));
  for (const std::string& email : c.Email)
    AddLine(text, "EMAIL", email);
  for (const std::string& tel : c.Tel) {
    const TTel t = TelOf("tel", tel);
    std::string types;
    for (const std::string& type : t.Types) {
      // The first type opens the parameter and later ones follow a comma. "work,fax:03-1234"
      // becomes TEL;TYPE=WORK,FAX:03-1234 in 3.0 and keeps work,fax in 4.0.
      types += types.empty() ? ";TYPE=" : ",";
      for (const char ch : type)
        types += four ? ch : char(std::toupper(static_cast<unsigned char>(ch)));
    }
    AddLine(text, "TEL" + types, t.Number);
  }
  for (const std::string& url : c.Url)
    AddLine(text, "URL", WebAddress("url", url));
  AddLine(text, "TITLE", ContentEscaped(c.Title));
  // PO box;extended;street;locality;region;code;country
  if (!(c.Address + c.City + c.Region + c.Postcode + c.Country).empty())
    AddLine(text, "ADR",
            ";;" + ContentEscaped(c.Address) + ';' + ContentEscaped(c.City) + ';' +
                ContentEscaped(c.Region) + ';' + ContentEscaped(c.Postcode) + ';' +
                ContentEscaped(c.Country));
  std::string birthday = c.Birthday;
  // 1990-04-01 is written as 19900401 in 4.0 and left as given in 3.0.
  if (four) // 4.0 writes dates in the basic format
    std::erase(birthday, '-');
  AddLine(text, "BDAY", birthday);
  AddLine(text, "NOTE", ContentEscaped(c.Note));
  return text + ContentLine("END:VCARD");
}

// Brings eight digits to the dashed form: 19900401 becomes 1990-04-01. Other text, such as a date
// already dashed, passes through unchanged, and the month and day are not checked.
std::string DashedDate(std::string date) {
  if (date.size() == 8 && std::ranges::all_of(date, [](char c) { return c >= '0' && c <= '9'; }))
    return date.substr(0, 4) + '-' + date.substr(4, 2) + '-' + date.substr(6, 2);
  return date;
}

// A TEL's types as "cell,work:" before its number; types it does not know are left out.
std::string TelWithTypes(const TContentLine& l) {
  std::string types;
  for (const std::string& p : l.Parameters) {
    // TelTypes is lower case, so the parameter is lowered before it is compared.
    std::string lower;
    for (const char ch : p)
      lower += char(std::tolower(static_cast<unsigned char>(ch)));
    std::string_view list = lower;
    // The prefix is optional, so a bare CELL parameter is read as well as TYPE=CELL.
    if (list.starts_with("type="))
      list.remove_prefix(5);
    while (!list.empty()) {
      const auto comma = std::min(list.find(','), list.size());
      const std::string_view type = list.substr(0, comma);
      // The same test drops other parameters and unknown types: TYPE=CELL,PREF yields "cell:".
      // Hence the result names only types that TelOf accepts.
      if (std::ranges::find(TelTypes, type) != std::end(TelTypes)) {
        if (!types.empty())
          types += ',';
        types += type;
      }
      list.remove_prefix(std::min(comma + 1, list.size()));
    }
  }
  if (!types.empty())
    types += ':';
  return types + ContentUnescaped(l.Value);
}

std::optional<TContact> VCardOf(std::string_view text) {
  // Folded lines are joined first, since one property may run over several of them.
  const std::vector<std::string> lines = UnfoldedLines(text);
  // nullopt means the text is not a vCard. Past this point odd lines are skipped rather than
  // refused.
  if (lines.empty() || !StartsWithNoCase(lines.front(), "BEGIN:VCARD"))
    return std::nullopt;
  TContact c;
  std::string fullName, readFamily, readGiven;
  for (const std::string& line : lines) {
    TContentLine l;
    if (!SplitContentLine(line, l))
      continue;
    const auto& n = l.Name;
    // A version other than 4.0 is treated as 3.0.
    if (n == "VERSION")
      c.Format = l.Value == "4.0" ? TContactFormat::VCard4 : TContactFormat::VCard3;
    else if (n == "N") {
      // The parts are split before they are unescaped, so a semicolon restored by unescaping is
      // not taken for a separator. Only family and given are kept.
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
      c.Tel.push_back(TelWithTypes(l));
    else if (n == "EMAIL")
      c.Email.push_back(ContentUnescaped(l.Value));
    else if (n == "ADR") {
      std::vector<std::string> parts = ContentParts(l.Value);
      // Pads a short address so that indexes up to 6 exist; the max keeps a longer one from being
      // cut.
      parts.resize(std::max<std::size_t>(parts.size(), 7));
      // PO box and extended address read as part of the street.
      for (std::size_t i = 0; i < 3; ++i) {
        if (const std::string part = ContentUnescaped(parts[i]); !part.empty())
          c.Address += (c.Address.empty() ? "" : ", ") + part;
      }
      c.City = ContentUnescaped(parts[3]);
      c.Region = ContentUnescaped(parts[4]);
      c.Postcode = ContentUnescaped(parts[5]);
      c.Country = ContentUnescaped(parts[6]);
    } else if (n == "ORG")
      c.Org = ContentUnescaped(l.Value);
    else if (n == "TITLE")
      c.Title = ContentUnescaped(l.Value);
    else if (n == "URL")
      c.Url.push_back(l.Value);
    else if (n == "NOTE")
      c.Note = ContentUnescaped(l.Value);
    else if (n == "BDAY")
      c.Birthday = DashedDate(l.Value);
  }
  // Without a usable N the shown name stands in, unless it equals the organisation: VCardText
  // writes such an FN for a card with no name, and reading it back must leave the name empty.
  if (c.Name.empty() || c.Name == ",")
    c.Name = fullName == c.Org ? "" : fullName;
  // Joined after the loop because the two phonetic lines may come in either order.
  c.Reading = JoinedName(readFamily, readGiven);
  return c;
}

// ---- MECARD --------------------------------------------------------------------------

void AddField(std::string& text, std::string_view key, std::string_view value) {
  // Escapes the value itself, unlike AddLine, so callers pass plain text. Empty values are left
  // out.
  if (!value.empty())
    text += std::string(key) + ':' + DocomoEscaped(value) + ';';
}

std::string MecardText(const TContact& c) {
  std::string text = "MECARD:";
  const auto [family, given] = NameParts(c.Name);
  // Splitting and joining again turns a Japanese name with a space into the family,given form.
  AddField(text, "N", JoinedName(family, given));
  const auto [readFamily, readGiven] = NameParts(c.Reading);
  AddField(text, "SOUND", JoinedName(readFamily, readGiven));
  // Only the number is written; the types are dropped.
  for (const std::string& tel : c.Tel)
    AddField(text, "TEL", TelOf("tel", tel).Number);
  for (const std::string& email : c.Email)
    AddField(text, "EMAIL", email);
  std::string birthday = c.Birthday; // MECARD writes eight digits
  std::erase(birthday, '-');
  AddField(text, "BDAY", birthday);
  for (const std::string& url : c.Url)
    AddField(text, "URL", WebAddress("url", url));
  // MECARD's address is one line: its parts in the order vCard writes them.
  std::string address;
  // Empty parts are skipped, so no doubled separators appear: a street and a country alone give
  // "street, country".
  for (const std::string* part : {&c.Address, &c.City, &c.Region, &c.Postcode, &c.Country}) {
    if (!part->empty())
      address += (address.empty() ? "" : ", ") + *part;
  }
  AddField(text, "ADR", address);
  AddField(text, "ORG", c.Org);
  // MECARD has no title field (readers drop one): it starts the note.
  AddField(text, "NOTE",
           c.Title.empty() || c.Note.empty() ? c.Title + c.Note : c.Title + '\n' + c.Note);
  // Each field ends with its own semicolon, so this one makes the closing ";;".
  return text + ';';
}

std::optional<TContact> MecardOf(std::string_view text) {
  std::vector<std::pair<std::string, std::string>> pairs;
  // The prefix is tested first, which guarantees the 7 characters that substr skips; on a shorter
  // text substr would throw.
  if (!StartsWithNoCase(text, "MECARD:") || !SplitKeyedFields(text.substr(7), pairs))
    return std::nullopt;
  TContact c{.Format = TContactFormat::Mecard};
  for (const auto& [key, value] : pairs) {
    // Keys that hold one value are mapped to their member, and a repeated key overwrites it. The
    // keys tested below it are lists, apart from BDAY, which needs converting; unknown keys are
    // ignored.
    std::string* single = key == "N"                       ? &c.Name
                          : key == "SOUND"                 ? &c.Reading
                          : key == "ADR"                   ? &c.Address
                          : key == "ORG"                   ? &c.Org
                          : key == "TITLE"                 ? &c.Title
                          : key == "NOTE" || key == "MEMO" ? &c.Note
                                                           : nullptr;
    if (single != nullptr)
      *single = value;
    else if (key == "URL")
      c.Url.push_back(value);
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

// The check must come first, as the writers do not look for a missing name or line breaks
// themselves.
std::string ContactText(const TContact& contact) {
  CheckContact(contact);
  return contact.Format == TContactFormat::Mecard ? MecardText(contact) : VCardText(contact);
}

std::string ContactFromFields(const TFieldReader& fields) {
  const std::string format = fields.One("format");
  // Designated initializers must follow the order in which TContact declares its members. An empty
  // format means vCard 3.0.
  return ContactText({.Name = fields.One("name"),
                      .Reading = fields.One("reading"),
                      .Tel = fields.All("tel"),
                      .Email = fields.All("email"),
                      .Address = fields.One("address"),
                      .City = fields.One("city"),
                      .Region = fields.One("region"),
                      .Postcode = fields.One("postcode"),
                      .Country = fields.One("country"),
                      .Org = fields.One("org"),
                      .Title = fields.One("title"),
                      .Url = fields.All("url"),
                      .Note = fields.One("note"),
                      .Birthday = fields.One("birthday"),
                      .Format = format.empty()
                                    ? TContactFormat::VCard3
                                    : TContactFormat(ChoiceOf("format", format, FormatNames))});
}

std::optional<TFields> ContactFieldsOf(std::string_view text) {
  // The two readers look for different opening words, so at most one of them accepts a text.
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
  Put(fields, "city", c->City);
  Put(fields, "region", c->Region);
  Put(fields, "postcode", c->Postcode);
  Put(fields, "country", c->Country);
  Put(fields, "org", c->Org);
  Put(fields, "title", c->Title);
  PutAll(fields, "url", c->Url);
  Put(fields, "note", c->Note);
  Put(fields, "birthday", c->Birthday);
  Put(fields, "format", FormatNames[int(c->Format)]);
  return fields;
}

} // namespace qr::payload
