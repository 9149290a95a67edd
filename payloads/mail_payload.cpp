// Mail as a mailto: address (RFC 6068) or as MATMSG.
#include <algorithm>

#include "payload_checks.h"
#include "payload_grammars.h"
#include "payload_kinds.h"

namespace qr::payload {
namespace {

// The names stand in the order of TMailFormat's values: MailFromFields casts what ChoiceOf returns
// for this array to that enum, and MailFieldsOf indexes the array with it. Reordering one without
// the other swaps the formats.
constexpr std::string_view FormatNames[] = {"mailto", "matmsg"};

// The characters of an address that mailto: keeps as they are; '%', '?',
// '&' and '#' would end or change it, and readers decode a '+' as a space.
constexpr std::string_view AddressKeeps = "!$'*/=^`{|}@";

std::string Addresses(const std::vector<std::string>& addresses) {
  std::string list;
  for (const std::string& address : addresses) {
    if (!list.empty())
      list += ',';
    list += PercentEncoded(address, AddressKeeps);
  }
  return list;
}

// Line ends in a mailto: body are CR LF.
std::string CrLfLines(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      out += "\r\n";
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
        ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string MailtoText(const TMail& m) {
  std::string query;
  // Values arrive already encoded, so the '?', '&' and '=' added here are the raw ones that
  // structure the query. An empty value is left out, and the first one written gets the '?'.
  const auto add = [&](std::string_view name, const std::string& value) {
    if (value.empty())
      return;
    query += query.empty() ? '?' : '&';
    query += name;
    query += '=';
    query += value;
  };
  add("cc", Addresses(m.Cc));
  add("bcc", Addresses(m.Bcc));
  add("subject", PercentEncoded(m.Subject));
  // Line ends are made CR LF before encoding, so that they leave as %0D%0A; after encoding there
  // would be none to find.
  add("body", PercentEncoded(CrLfLines(m.Body)));
  return "mailto:" + Addresses(m.To) + query;
}

std::string MatmsgText(const TMail& m) {
  // Refusing here keeps copies from being dropped silently. With both lists filled, the error
  // names cc.
  if (!m.Cc.empty() || !m.Bcc.empty())
    throw EPayloadError(m.Cc.empty() ? "bcc" : "cc",
                        "MATMSG carries no copies (use format mailto)");
  std::string text = "MATMSG:";
  for (const std::string& to : m.To)
    text += "TO:" + DocomoEscaped(to) + ';';
  if (!m.Subject.empty())
    text += "SUB:" + DocomoEscaped(m.Subject) + ';';
  if (!m.Body.empty())
    text += "BODY:" + DocomoEscaped(m.Body) + ';';
  return text + ';';
}

std::vector<std::string> DecodedAddresses(std::string_view list) {
  std::vector<std::string> addresses;
  std::size_t start = 0;
  while (start <= list.size() && !list.empty()) {
    const auto comma = std::min(list.find(',', start), list.size());
    std::string address;
    if (PercentDecoded(list.substr(start, comma - start), address) && !address.empty())
      addresses.push_back(address);
    start = comma + 1;
  }
  return addresses;
}

// Line ends read back as LF, the way they are typed.
std::string LfLines(std::string text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
      continue;
    out += text[i];
  }
  return out;
}

std::optional<TMail> MailtoOf(std::string_view text) {
  if (!StartsWithNoCase(text, "mailto:"))
    return std::nullopt;
  text.remove_prefix(7);
  const auto question = std::min(text.find('?'), text.size());
  // The decoded text is thrown away: this is a test that refuses a broken escape, because
  // DecodedAddresses would just skip that address.
  if (std::string decoded; !PercentDecoded(text.substr(0, question), decoded))
    return std::nullopt;
  TMail m{.To = DecodedAddresses(text.substr(0, question))};
  // Without a '?', question equals the size, and substr would throw for a start beyond it; the
  // clamp gives an empty query.
  std::string_view query = text.substr(std::min(question + 1, text.size()));
  while (!query.empty()) {
    const auto amp = std::min(query.find('&'), query.size());
    const std::string_view pair = query.substr(0, amp);
    query.remove_prefix(std::min(amp + 1, query.size()));
    const auto equals = pair.find('=');
    std::string name, value;
    // A parameter without '=' or with a broken escape refuses the whole address, even one whose
    // name would be ignored below.
    if (equals == std::string_view::npos || !PercentDecoded(pair.substr(0, equals), name) ||
        !PercentDecoded(pair.substr(equals + 1), value))
      return std::nullopt;
    std::ranges::transform(name, name.begin(),
                           [](unsigned char c) { return char(std::tolower(c)); });
    if (name == "to" || name == "cc" || name == "bcc") {
      auto& list = name == "to" ? m.To : name == "cc" ? m.Cc : m.Bcc;
      // Split from the raw text and not from value, where a %2C has already become a comma.
      // Addresses from to= join those before the '?'.
      std::ranges::copy(DecodedAddresses(pair.substr(equals + 1)), std::back_inserter(list));
    } else if (name == "subject") {
      m.Subject = value;
    } else if (name == "body") {
      m.Body = LfLines(value);
    }
  }
  return m;
}

std::optional<TMail> MatmsgOf(std::string_view text) {
  std::vector<std::pair<std::string, std::string>> pairs;
  if (!StartsWithNoCase(text, "MATMSG:") || !SplitKeyedFields(text.substr(7), pairs))
    return std::nullopt;
  TMail m{.Format = TMailFormat::Matmsg};
  // Keys match in upper case, unlike the prefix. Repeated TO fields add up, a later SUB or BODY
  // replaces the earlier one, and other keys are ignored.
  for (const auto& [key, value] : pairs) {
    if (key == "TO")
      m.To.push_back(value);
    else if (key == "SUB")
      m.Subject = value;
    else if (key == "BODY")
      m.Body = value;
  }
  return m;
}

} // namespace

std::string MailText(const TMail& mail) {
  if (mail.To.empty())
    throw EPayloadError("to", "required, and not given");
  for (const auto& [field, list] :
       {std::pair{"to", &mail.To}, {"cc", &mail.Cc}, {"bcc", &mail.Bcc}}) {
    for (const std::string& address : *list)
      CheckMailAddress(field, address);
  }
  CheckOneLine("subject", mail.Subject);
  return mail.Format == TMailFormat::Matmsg ? MatmsgText(mail) : MailtoText(mail);
}

std::string MailFromFields(const TFieldReader& fields) {
  const std::string format = fields.One("format");
  return MailText({.To = fields.All("to"),
                   .Cc = fields.All("cc"),
                   .Bcc = fields.All("bcc"),
                   .Subject = fields.One("subject"),
                   .Body = fields.One("body"),
                   .Format = format.empty()
                                 ? TMailFormat::Mailto
                                 : TMailFormat(ChoiceOf("format", format, FormatNames))});
}

std::optional<TFields> MailFieldsOf(std::string_view text) {
  // A text has to start with one prefix or the other, so at most one reader accepts it. MailtoOf
  // leaves Format at its default, which the name put below depends on.
  std::optional<TMail> m = MailtoOf(text);
  if (!m)
    m = MatmsgOf(text);
  if (!m)
    return std::nullopt;
  TFields fields;
  PutAll(fields, "to", m->To);
  PutAll(fields, "cc", m->Cc);
  PutAll(fields, "bcc", m->Bcc);
  Put(fields, "subject", m->Subject);
  Put(fields, "body", m->Body);
  Put(fields, "format", FormatNames[int(m->Format)]);
  return fields;
}

} // namespace qr::payload
