/*
 * Turns the settings of a TQRCode into lines of the form "Name = value" and back. One table, built
 * on first use, pairs each name with a function that writes the value and one that reads it; the
 * small builder functions make its entries. Writing walks the table in order, while reading
 * follows the order of the text and looks each name up. Values reach the control through its
 * setters, one line at a time, so what was read before a faulty line stays applied. A faulty value
 * raises EStoredSettingsError, and the reading loop adds the line number and property name.
 */
#include "stored_settings.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <optional>
#include <sstream>
#include <vector>

namespace qr {
namespace {

using TGetter = std::function<std::optional<std::string>(const TQRCode&)>;
using TSetter = std::function<void(TQRCode&, const std::string&, const THandlerTable&)>;

// One row of the table. Write and Read are a pair: text that Write produces has to be text that
// Read takes, or a stored description could not be loaded again. Name is compared exactly,
// including case.
struct TStoredProperty {
  std::string Name;
  TGetter Write; // nullopt: not stored
  TSetter Read;
};

// Knows only the value at fault; ReadStoredSettings catches the error and puts the line and
// property in front. Being noreturn, it lets ParseBool end without a return value.
[[noreturn]] void Bad(const std::string& what) {
  throw EStoredSettingsError(what);
}

// A whole number of type T, the string and nothing else: 0x and hex digits,
// or decimal. what names the kind of value in the error.
template <typename T> T ParseNumber(const std::string& v, const char* what) {
  T result = 0;
  // A bare "0x" is not taken as hex; it is then read as decimal, stops at the x and is refused.
  const bool hex = v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X');
  const char* first = v.data() + (hex ? 2 : 0);
  // from_chars does not take a 0x prefix itself, so first is already past it. It skips no leading
  // blanks, takes no plus sign, and reports a number outside T as an error instead of wrapping.
  const auto [end, ec] = std::from_chars(first, v.data() + v.size(), result, hex ? 16 : 10);
  // Checking end refuses trailing characters: "12px" stops at the p.
  if (ec != std::errc() || end != v.data() + v.size() || first == end)
    Bad(std::string("not a ") + what + ": " + v);
  return result;
}

// Hex is held to the signed range too: 0x7FFFFFFF is read, 0x80000000 is refused and does not
// become negative.
std::int32_t ParseInt(const std::string& v) {
  return ParseNumber<std::int32_t>(v, "number");
}

// A colour: 0x and up to eight hex digits, or a decimal number, 0..0xFFFFFFFF.
TColor ParseColor(const std::string& v) {
  return ParseNumber<TColor>(v, "colour");
}

bool ParseBool(const std::string& v) {
  if (v == "True")
    return true;
  if (v == "False")
    return false;
  Bad("not True or False: " + v);
}

// The control's picture is made at its size, so a description may not ask
// for more than a picture can be: each side and the area are bounded.
std::int32_t CheckedSide(std::int32_t side, std::int32_t other) {
  // The area is multiplied in 64 bits, as two 32-bit sides can overflow 32. The other side is the
  // one the control has at that moment, so a Width line read first is checked against the height
  // from before the Height line.
  if (side < 0 || side > MaxStoredSide || std::int64_t(side) * other > MaxStoredArea)
    Bad("a control of " + std::to_string(side) + " pixels by " + std::to_string(other) +
        " is larger than " + std::to_string(MaxStoredSide) + " pixels a side or " +
        std::to_string(MaxStoredArea) + " pixels in all");
  return side;
}

// Only the digits become upper case, because the prefix is plain text: 255 gives 0xFF. There is no
// padding, and ParseColor reads the result back.
std::string Hex(std::uint32_t v) {
  std::ostringstream out;
  out << "0x" << std::uppercase << std::hex << v;
  return out.str();
}

// get and set may be member functions or lambdas; std::invoke calls either kind the same way. The
// lambdas capture by copy, since they live on in the table after this call returns. With def as
// nullopt the value is written every time; with a default of 1, a value of 1 gives no line.
template <typename Get, typename Set>
TStoredProperty Int(std::string name, Get get, Set set, std::optional<std::int32_t> def) {
  return {std::move(name),
          [=](const TQRCode& c) -> std::optional<std::string> {
            const std::int32_t v = std::invoke(get, c);
            if (def && v == *def)
              return std::nullopt;
            return std::to_string(v);
          },
          [=](TQRCode& c, const std::string& v, const THandlerTable&) {
            std::invoke(set, c, ParseInt(v));
          }};
}

// Follows Int, with the words True and False, whose case matters on reading.
template <typename Get, typename Set>
TStoredProperty Bool(std::string name, Get get, Set set, std::optional<bool> def) {
  return {std::move(name),
          [=](const TQRCode& c) -> std::optional<std::string> {
            const bool v = std::invoke(get, c);
            if (def && v == *def)
              return std::nullopt;
            return v ? "True" : "False";
          },
          [=](TQRCode& c, const std::string& v, const THandlerTable&) {
            std::invoke(set, c, ParseBool(v));
          }};
}

// names is indexed by ordinal, so its order has to follow the enum's: for Numbering, nbrTail is 2
// and names[2] is "nbrTail". A name out of place would store one value and load another.
template <typename E, typename Get, typename Set>
TStoredProperty Enum(std::string name, Get get, Set set, std::vector<std::string> names,
                     std::optional<E> def) {
  return {std::move(name),
          [=](const TQRCode& c) -> std::optional<std::string> {
            const E v = std::invoke(get, c);
            if (def && v == *def)
              return std::nullopt;
            return static_cast<size_t>(v) < names.size() ? names[static_cast<size_t>(v)]
                                                         : std::to_string(int(v));
          },
          [=](TQRCode& c, const std::string& v, const THandlerTable&) {
            // Names are tried first; a number is considered only when none of them matches.
            for (size_t i = 0; i < names.size(); ++i) {
              if (names[i] == v)
                return std::invoke(set, c, static_cast<E>(i));
            }
            // A value without a name is written as its ordinal; the setter
            // decides what it accepts, as for any other write.
            std::int32_t ordinal = -1;
            // The number error is dropped on purpose: ordinal stays -1, and the check below
            // reports an unknown value, which suits a misspelt name better.
            try {
              ordinal = ParseInt(v);
            } catch (const EStoredSettingsError&) {
            }
            // The upper bound matters for enums held in one byte, such as TLocation, where casting
            // 256 would wrap to 0 and pass for the first value.
            if (ordinal < 0 || ordinal > 255)
              Bad("unknown value: " + v);
            std::invoke(set, c, static_cast<E>(ordinal));
          }};
}

// An empty text gives no line. Any other is quoted, which keeps line breaks inside one line and
// protects leading and trailing blanks from Trim.
template <typename Get, typename Set> TStoredProperty Text(std::string name, Get get, Set set) {
  return {std::move(name),
          [=](const TQRCode& c) -> std::optional<std::string> {
            const std::string& v = std::invoke(get, c);
            if (v.empty())
              return std::nullopt;
            return QuoteText(v);
          },
          [=](TQRCode& c, const std::string& v, const THandlerTable&) {
            std::invoke(set, c, UnquoteText(v));
          }};
}

// Unlike Int, the default is required here, so a colour equal to it is never written.
template <typename Get, typename Set>
TStoredProperty Color(std::string name, Get get, Set set, TColor def) {
  return {std::move(name),
          [=](const TQRCode& c) -> std::optional<std::string> {
            const TColor v = std::invoke(get, c);
            if (v == def)
              return std::nullopt;
            return Hex(v);
          },
          [=](TQRCode& c, const std::string& v, const THandlerTable&) {
            std::invoke(set, c, ParseColor(v));
          }};
}

// Only the handler's name can be stored, not the function. Reading looks the name up in the
// caller's table, so a handler has to be entered there before the description is read; otherwise
// the line is refused. A handler that is unset or has no name gives no line.
template <typename Get, typename Set> TStoredProperty Event(std::string name, Get get, Set set) {
  return {std::move(name),
          [=](const TQRCode& c) -> std::optional<std::string> {
            const TNotifyWatchEvent& e = std::invoke(get, c);
            if (!e || e.Name.empty())
              return std::nullopt;
            return e.Name;
          },
          [=](TQRCode& c, const std::string& v, const THandlerTable& handlers) {
            const auto found = handlers.Watch.find(v);
            if (found == handlers.Watch.end())
              Bad("no handler named " + v);
            std::invoke(set, c, TNotifyWatchEvent{v, found->second});
          }};
}

// A font attribute, stored as ComFont.Attribute when it differs from a new font's.
template <typename T>
TStoredProperty FontAttr(std::string attribute, T TFont::*field,
                         std::function<std::string(const T&)> show,
                         std::function<T(const std::string&)> parse) {
  return {"ComFont." + attribute,
          [=](const TQRCode& c) -> std::optional<std::string> {
            if (c.ComFont().*field == TFont().*field)
              return std::nullopt;
            return show(c.ComFont().*field);
          },
          [=](TQRCode& c, const std::string& v, const THandlerTable&) {
            // Changes one attribute in a copy of the present font and sets the whole font, so the
            // ComFont lines add up instead of each resetting the others.
            TFont font = c.ComFont();
            font.*field = parse(v);
            c.SetComFont(&font);
          }};
}

TStoredProperty FontFlag(std::string attribute, bool TFont::*field) {
  return FontAttr<bool>(
      std::move(attribute), field, [](const bool& b) { return b ? "True" : "False"; }, ParseBool);
}

// A field of the drawing style, read and written through the whole style.
template <typename T> auto StyleGet(T TDrawingStyle::*field) {
  // Captures the member pointer by value and returns a callable that Int and Enum can use as their
  // get, just like a member function.
  return [field](const TQRCode& c) { return c.DrawingStyle().*field; };
}
template <typename T> auto StyleSet(T TDrawingStyle::*field) {
  return [field](TQRCode& c, T v) {
    // Starts from the present style, so a LogoMargin line leaves a ModuleShape read earlier as it
    // was.
    TDrawingStyle style = c.DrawingStyle();
    style.*field = v;
    c.SetDrawingStyle(style);
  };
}

// The finder patterns' own colour, stored only when one is given.
TStoredProperty FinderColor() {
  // Needs its own entry because the field is optional: absence itself is the default, and no
  // colour value could stand for it. Since a missing line does nothing on reading, it does not
  // clear a colour the control already has.
  return {"FinderColor",
          [](const TQRCode& c) -> std::optional<std::string> {
            const std::optional<TColor> v = c.DrawingStyle().FinderColor;
            return v ? std::optional<std::string>(Hex(*v)) : std::nullopt;
          },
          [](TQRCode& c, const std::string& v, const THandlerTable&) {
            StyleSet (&TDrawingStyle::FinderColor)(c, ParseColor(v));
          }};
}

const std::vector<TStoredProperty>& StoredProperties() {
  using C = TQRCode;
  // The order here is the order of the written lines, and therefore the order in which a written
  // description is applied again. A default given here has to match what a new control holds,
  // because a line left out sets nothing on reading. Entries with std::nullopt are written
  // whatever their value.
  static const std::vector<TStoredProperty> properties = {
      // The image control's own settings come first, as the control is laid out before its content.
      Int(
          "Width", &C::Width, [](C& c, std::int32_t v) { c.SetWidth(CheckedSide(v, c.Height())); },
          std::nullopt),
      Int(
          "Height", &C::Height,
          [](C& c, std::int32_t v) { c.SetHeight(CheckedSide(v, c.Width())); }, std::nullopt),
      Bool("AutoSize", &C::AutoSize, &C::SetAutoSize, false),
      Bool("Stretch", &C::Stretch, &C::SetStretch, false),
      Bool("Visible", &C::Visible, &C::SetVisible, true),
      // Before Code, so that the text is never drawn in the wrong character set.
      Enum<TCharset>("Charset", &C::Charset, &C::SetCharset, {"chsShiftJIS", "chsUTF8"},
                     chsShiftJIS),
      Text("Code", &C::Code, &C::SetCode),
      Bool("BinaryOperation", &C::BinaryOperation, &C::SetBinaryOperation, false),
      Enum<TQRMode>("Mode", &C::Mode, &C::SetMode, {"qrSingle", "qrConnect", "qrPlus"}, qrSingle),
      Int("Count", &C::Count, &C::SetCount, 1),
      // Stored whenever it differs from the initial 16, so that it reads back;
      // a description without the line keeps 16.
      Int("Column", &C::Column, &C::SetColumn, 16),
      Enum<TNumbering>("Numbering", &C::Numbering, &C::SetNumbering,
                       {"nbrNone", "nbrHead", "nbrTail", "nbrIfVoid"}, nbrIfVoid),
      Text("CommentUp", &C::CommentUp, &C::SetCommentUp),
      Enum<TLocation>("CommentUpLoc", &C::CommentUpLoc, &C::SetCommentUpLoc,
                      {"locLeft", "locCenter", "locRight"}, std::nullopt),
      Text("CommentDown", &C::CommentDown, &C::SetCommentDown),
      Enum<TLocation>("CommentDownLoc", &C::CommentDownLoc, &C::SetCommentDownLoc,
                      {"locLeft", "locCenter", "locRight"}, std::nullopt),
      Int("SymbolLeft", &C::SymbolLeft, &C::SetSymbolLeft, std::nullopt),
      Int("SymbolTop", &C::SymbolTop, &C::SetSymbolTop, std::nullopt),
      Int("SymbolSpaceUp", &C::SymbolSpaceUp, &C::SetSymbolSpaceUp, std::nullopt),
      Int("SymbolSpaceDown", &C::SymbolSpaceDown, &C::SetSymbolSpaceDown, std::nullopt),
      Int("SymbolSpaceLeft", &C::SymbolSpaceLeft, &C::SetSymbolSpaceLeft, std::nullopt),
      Int("SymbolSpaceRight", &C::SymbolSpaceRight, &C::SetSymbolSpaceRight, std::nullopt),
      Int("Version", &C::Version, &C::SetVersion, 1),
      Int("Emode", &C::Emode, &C::SetEmode, -1),
      Enum<TSegmentation>("Segmentation", &C::Segmentation, &C::SetSegmentation,
                          {"sgRule", "sgOptimal"}, sgRule),
      Int("Eclevel", &C::Eclevel, &C::SetEclevel, 0),
      Int("Masktype", &C::Masktype, &C::SetMasktype, -1),
      Int("Pxmag", &C::Pxmag, &C::SetPxmag, 1),
      Int("Angle", &C::Angle, &C::SetAngle, 0),
      Bool("Reverse", &C::Reverse, &C::SetReverse, false),
      Bool("Match", &C::Match, &C::SetMatch, std::nullopt),
      FontAttr<std::string>("Name", &TFont::Name, QuoteText, UnquoteText),
      FontAttr<int>(
          "Size", &TFont::Size, [](const int& v) { return std::to_string(v); }, ParseInt),
      FontAttr<TColor>(
          "Color", &TFont::Color, [](const TColor& v) { return Hex(v); }, ParseColor),
      FontFlag("Bold", &TFont::Bold),
      FontFlag("Italic", &TFont::Italic),
      FontFlag("Underline", &TFont::Underline),
      FontFlag("StrikeOut", &TFont::StrikeOut),
      Bool("Transparent", &C::Transparent, &C::SetTransparent, std::nullopt),
      Color("SymbolColor", &C::SymbolColor, &C::SetSymbolColor, clBlack),
      Color("BackColor", &C::BackColor, &C::SetBackColor, clWhite),
      // The style; the logo's picture is not a setting and is never stored.
      Enum<TModuleShape>("ModuleShape", StyleGet(&TDrawingStyle::ModuleShape),
                         StyleSet(&TDrawingStyle::ModuleShape), {"msSquare", "msDot", "msRounded"},
                         TModuleShape::Square),
      Enum<TFinderShape>("FinderShape", StyleGet(&TDrawingStyle::FinderShape),
                         StyleSet(&TDrawingStyle::FinderShape), {"fsSquare", "fsRounded", "fsDot"},
                         TFinderShape::Square),
      FinderColor(),
      Int("LogoPercent", StyleGet(&TDrawingStyle::LogoPercent),
          StyleSet(&TDrawingStyle::LogoPercent), 0),
      Int("LogoMargin", StyleGet(&TDrawingStyle::LogoMargin), StyleSet(&TDrawingStyle::LogoMargin),
          0),
      Enum<TPictures>("SymbolPicture", &C::SymbolPicture, &C::SetSymbolPicture,
                      {"picBMP", "picEMF", "picWMF"}, picBMP),
      Bool("SymbolEnabled", &C::SymbolEnabled, &C::SetSymbolEnabled, true),
      Bool("SymbolDebug", &C::SymbolDebug, &C::SetSymbolDebug, std::nullopt),
      Bool("ClearOption", &C::ClearOption, &C::SetClearOption, false),
      Bool("ClipWatch", &C::ClipWatch, &C::SetClipWatch, false),
      Event("OnChangeCode", &C::OnChangeCode, &C::SetOnChangeCode),
      Event("OnPaintSymbol", &C::OnPaintSymbol, &C::SetOnPaintSymbol),
      Event("OnPaintedSymbol", &C::OnPaintedSymbol, &C::SetOnPaintedSymbol),
      Event("OnChangedCode", &C::OnChangedCode, &C::SetOnChangedCode),
  };
  return properties;
}

// Includes the carriage return, so that text with CR LF line ends reads the same; getline removes
// only the LF.
std::string Trim(const std::string& s) {
  const size_t first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos)
    return "";
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

} // namespace

// Works on bytes, not characters. A Shift_JIS character whose second byte is 0x5C has that byte
// doubled like any backslash, and UnquoteText restores it. Bytes from 0x80 up pass unchanged.
std::string QuoteText(const std::string& bytes) {
  std::string out = "\"";
  for (const char ch : bytes) {
    // Where char is signed, a byte such as 0x83 is negative; it would count as below 0x20 and
    // index digits out of range.
    const auto b = static_cast<unsigned char>(ch);
    switch (ch) {
    case '"':
      out += "\\\"";
      break;
    case '\\':
      out += "\\\\";
      break;
    case '\n':
      out += "\\n";
      break;
    case '\r':
      out += "\\r";
      break;
    case '\t':
      out += "\\t";
      break;
    default:
      // Two digits every time, since UnquoteText takes exactly two: 0x1F gives \x1F, from 1 and
      // 15.
      if (b < 0x20 || b == 0x7F) {
        static const char digits[] = "0123456789ABCDEF";
        out += "\\x";
        out += digits[b >> 4];
        out += digits[b & 15];
      } else {
        out += ch;
      }
    }
  }
  return out + "\"";
}

// Undoes QuoteText and is strict about everything else: a missing quote, a bare quote inside or an
// unknown escape raises an error. The size check comes first because a single quote character
// would be both front and back.
std::string UnquoteText(const std::string& quoted) {
  if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"')
    Bad("not a quoted text: " + quoted);
  std::string out;
  // Stops before the closing quote, which is the last character.
  for (size_t i = 1; i + 1 < quoted.size(); ++i) {
    const char ch = quoted[i];
    if (ch == '"')
      Bad("unescaped quote in " + quoted);
    if (ch != '\\') {
      out += ch;
      continue;
    }
    // Steps on to the escaped character, which must not be the closing quote: in "\" the size is 3
    // and i becomes 2, so 3 >= 3 is refused.
    if (++i + 1 >= quoted.size())
      Bad("dangling escape in " + quoted);
    switch (quoted[i]) {
    case 'n':
      out += '\n';
      break;
    case 'r':
      out += '\r';
      break;
    case 't':
      out += '\t';
      break;
    case '"':
      out += '"';
      break;
    case '\\':
      out += '\\';
      break;
    case 'x': {
      // Both digits have to lie before the closing quote. With i on the x, "\x41" has size 6 and 2
      // + 3 passes; "\x4" has size 5 and fails.
      if (i + 3 >= quoted.size())
        Bad("short \\x escape in " + quoted);
      const std::string hex = quoted.substr(i + 1, 2);
      out += static_cast<char>(ParseInt("0x" + hex));
      // Leaves i on the second digit; the loop's own step moves past it.
      i += 2;
      break;
    }
    default:
      Bad(std::string("unknown escape \\") + quoted[i]);
    }
  }
  return out;
}

// Each line ends with a line feed, the last one too. Width and Height have no default, so the
// result is never empty.
std::string WriteStoredSettings(const TQRCode& code) {
  std::string out;
  for (const TStoredProperty& p : StoredProperties()) {
    if (const auto value = p.Write(code))
      out += p.Name + " = " + *value + "\n";
  }
  return out;
}

// Changes only the properties the text names; empty text changes nothing. A name given twice is
// set twice, in order. Since nothing is rolled back, a caller that needs all or nothing has to
// read into a separate control first.
void ReadStoredSettings(TQRCode& code, const std::string& text, const THandlerTable& handlers) {
  std::istringstream in(text);
  std::string line;
  // Blank and comment lines are counted too, so the number in an error matches the line in the
  // text.
  for (int number = 1; std::getline(in, line); ++number) {
    const std::string trimmed = Trim(line);
    // A # starts a comment only at the start of a line; further on it belongs to the value.
    if (trimmed.empty() || trimmed[0] == '#')
      continue;
    // Splits at the first equals sign, so the value may hold more: Code = "a=b" gives the name
    // Code and the value "a=b", quotes included.
    const size_t eq = trimmed.find('=');
    if (eq == std::string::npos)
      throw EStoredSettingsError("line " + std::to_string(number) + ": no '='");
    const std::string name = Trim(trimmed.substr(0, eq));
    const std::string value = Trim(trimmed.substr(eq + 1));
    const auto& all = StoredProperties();
    const auto p = std::find_if(all.begin(), all.end(),
                                [&](const TStoredProperty& s) { return s.Name == name; });
    if (p == all.end())
      throw EStoredSettingsError("line " + std::to_string(number) + ": unknown property " + name);
    try {
      p->Read(code, value, handlers);
    } catch (const EStoredSettingsError& e) {
      throw EStoredSettingsError("line " + std::to_string(number) + ": " + name + ": " + e.what());
    }
  }
}

} // namespace qr
