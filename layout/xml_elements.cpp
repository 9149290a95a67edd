/*
 * Reads a subset of XML in one pass and calls the handlers at start and end tags with the element
 * and its attributes. The helpers share one scanner, and each leaves it just past what it has
 * read. A stack of open elements checks that the tags match. Text between tags is passed over and
 * not delivered. The first error throws std::invalid_argument with a line number, by which time
 * handlers may already have run for earlier elements.
 */
#include "xml_elements.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace qrlayout {
namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Bytes from 0x80 up are accepted as they are, so UTF-8 names pass without being decoded.
bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-' || c == '.' || c == ':' || static_cast<unsigned char>(c) >= 0x80;
}

// cp must be at most 0x10FFFF and no surrogate, which Entity checks. U+20AC takes the three-byte
// branch and gives E2 82 AC.
void AppendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

// A cursor over the text that knows its line, for messages.
class TScanner {
public:
  explicit TScanner(std::string_view text) : FText(text) {}

  bool AtEnd() const { return FPos >= FText.size(); }
  // Gives '\0' at the end, so callers can compare it with a mark without asking AtEnd first.
  char Peek() const { return AtEnd() ? '\0' : FText[FPos]; }
  bool LookingAt(std::string_view s) const { return FText.substr(FPos).starts_with(s); }
  int Line() const { return FLine; }

  // The other moves go through here so that FLine stays right. There is no bounds check: the
  // caller must know that a character is left.
  char Take() {
    const char c = FText[FPos++];
    if (c == '\n')
      ++FLine;
    return c;
  }
  void Skip(std::size_t n) {
    for (std::size_t i = 0; i < n && !AtEnd(); ++i)
      Take();
  }
  void SkipSpace() {
    while (!AtEnd() && IsSpace(Peek()))
      Take();
  }
  // Moves past the next end; false when the text ends first.
  bool SkipPast(std::string_view end) {
    while (!AtEnd()) {
      if (LookingAt(end)) {
        Skip(end.size());
        return true;
      }
      Take();
    }
    return false;
  }
  std::string Name() {
    std::string name;
    while (!AtEnd() && IsNameChar(Peek()))
      name += Take();
    return name;
  }

  // Names the line the cursor has reached, so an unclosed comment is reported at the end of the
  // text, not where it began.
  [[noreturn]] void Fail(const std::string& why) const {
    throw std::invalid_argument("line " + std::to_string(FLine) + ": " + why);
  }

private:
  std::string_view FText;
  std::size_t FPos = 0;
  int FLine = 1;
};

std::string Entity(TScanner& in) {
  std::string name;
  // The limit keeps a stray '&' from swallowing the text up to some distant ';'.
  while (!in.AtEnd() && in.Peek() != ';' && name.size() < 12)
    name += in.Take();
  if (in.Peek() != ';')
    in.Fail("an '&' that starts no entity");
  in.Take();
  static const std::pair<std::string_view, char> Named[] = {
      {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
  for (const auto& [entity, c] : Named) {
    if (name == entity)
      return std::string(1, c);
  }
  if (name.size() > 1 && name[0] == '#') {
    const bool hex = name[1] == 'x';
    try {
      std::size_t used = 0;
      // "#x41" is read in base 16 from its third character and gives 'A'. The used test refuses
      // "#65z", and what stoul throws for missing digits or overflow ends in the error below.
      const unsigned long cp = std::stoul(name.substr(hex ? 2 : 1), &used, hex ? 16 : 10);
      if (used == name.size() - (hex ? 2 : 1) && cp > 0 && cp <= 0x10FFFF &&
          (cp < 0xD800 || cp > 0xDFFF)) {
        std::string out;
        AppendUtf8(out, std::uint32_t(cp));
        return out;
      }
    } catch (const std::exception&) {
    }
  }
  in.Fail("an unknown entity '&" + name + ";'");
}

std::string QuotedValue(TScanner& in) {
  const char quote = in.Peek();
  if (quote != '"' && quote != '\'')
    in.Fail("an attribute value without quotes");
  in.Take();
  std::string value;
  for (;;) {
    if (in.AtEnd())
      in.Fail("an attribute value that is not closed");
    const char c = in.Take();
    if (c == quote)
      return value;
    if (c == '<')
      in.Fail("a '<' inside an attribute value");
    // Decoded characters are not examined again, so &quot; does not end the value and &lt; is
    // allowed in it.
    value += c == '&' ? Entity(in) : std::string(1, c);
  }
}

// Reads the attributes and the end of a start tag; true for an empty element.
bool Attributes(TScanner& in, TXmlElement& element) {
  for (;;) {
    // Noted before the spaces are skipped, because attributes must be set apart: a="1"b="2" is
    // refused.
    const bool spaced = IsSpace(in.Peek());
    in.SkipSpace();
    if (in.LookingAt("/>")) {
      in.Skip(2);
      return true;
    }
    if (in.Peek() == '>') {
      in.Take();
      return false;
    }
    const std::string name = in.Name();
    // The name is also empty at the end of the text, so a tag that is never closed leaves the loop
    // here.
    if (name.empty() || !spaced)
      in.Fail("a broken tag <" + element.Name + ">");
    in.SkipSpace();
    if (in.Peek() != '=')
      in.Fail("the attribute " + name + " has no value");
    in.Take();
    in.SkipSpace();
    if (element.Attribute(name) != nullptr)
      in.Fail("the attribute " + name + " is given twice");
    element.Attributes.emplace_back(name, QuotedValue(in));
  }
}

void Markup(TScanner& in) {
  if (in.LookingAt("<!--")) {
    if (!in.SkipPast("-->"))
      in.Fail("a comment that is not closed");
  } else if (in.LookingAt("<![CDATA[")) {
    // The content is dropped, like other text between tags.
    if (!in.SkipPast("]]>"))
      in.Fail("character data that is not closed");
  } else if (in.LookingAt("<?")) {
    if (!in.SkipPast("?>"))
      in.Fail("a processing instruction that is not closed");
  } else if (in.LookingAt("<!DOCTYPE")) {
    // A document type names its root; one with declarations of its own
    // (entities, elements) is refused, not half read: template files have none.
    while (!in.AtEnd() && in.Peek() != '>') {
      if (in.Take() == '[')
        in.Fail("a DOCTYPE with declarations of its own (such as <!ENTITY>), which are not read");
    }
    if (in.AtEnd())
      in.Fail("a DOCTYPE that is not closed");
    in.Take();
  } else {
    // Only "<!" can be left here, since "<?" was handled above.
    in.Skip(2);
    in.Fail("a declaration <!" + in.Name().substr(0, 20) +
            "> outside a DOCTYPE, which is not read");
  }
}

} // namespace

const std::string* TXmlElement::Attribute(std::string_view name) const {
  // The pointer returned holds only as long as Attributes is not changed.
  const auto it = std::ranges::find(Attributes, name, &std::pair<std::string, std::string>::first);
  return it == Attributes.end() ? nullptr : &it->second;
}

void ReadXmlElements(std::string_view text, const TXmlHandlers& handlers) {
  TScanner in(text);
  std::vector<TXmlElement> open;
  bool rootSeen = false;
  while (!in.AtEnd()) {
    if (in.Peek() != '<') {
      const char c = in.Take();
      // The bytes of a UTF-8 byte order mark are let through, since a file may start with them.
      if (open.empty() && !IsSpace(c) && !(c == '\xEF' || c == '\xBB' || c == '\xBF'))
        in.Fail("text outside the root element");
      continue;
    }
    if (in.LookingAt("</")) {
      in.Skip(2);
      const std::string name = in.Name();
      in.SkipSpace();
      if (in.Peek() != '>')
        in.Fail("a broken end tag </" + name + ">");
      in.Take();
      if (open.empty() || open.back().Name != name)
        in.Fail("</" + name + "> closes " +
                (open.empty() ? std::string("nothing") : "<" + open.back().Name + ">"));
      // The handler gets the element as its start tag gave it, with that line and those
      // attributes, so it must run before the pop.
      if (handlers.Close)
        handlers.Close(open.back());
      open.pop_back();
      continue;
    }
    if (in.LookingAt("<!") || in.LookingAt("<?")) {
      Markup(in);
      continue;
    }
    in.Take();
    TXmlElement element;
    // Taken before the attributes are read, since a tag may run over several lines.
    element.Line = in.Line();
    element.Depth = int(open.size());
    element.Name = in.Name();
    if (element.Name.empty())
      in.Fail("a '<' that starts no element");
    if (open.empty() && rootSeen)
      in.Fail("a second root element <" + element.Name + ">");
    rootSeen = true;
    const bool empty = Attributes(in, element);
    if (handlers.Open)
      handlers.Open(element);
    // An empty element never enters the stack; its two events follow each other, just as for
    // <a></a>.
    if (empty) {
      if (handlers.Close)
        handlers.Close(element);
    } else {
      // The element moves after Open has run, so a handler must not keep its address.
      open.push_back(std::move(element));
    }
  }
  if (!open.empty())
    in.Fail("the element <" + open.back().Name + "> (line " + std::to_string(open.back().Line) +
            ") is not closed");
  if (!rootSeen)
    in.Fail("no element");
}

} // namespace qrlayout
