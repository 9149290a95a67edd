/*
 * Turns a recorded metafile into an SVG 1.1 document, as bytes or as a file. EncodeSvg has
 * MakeVectorPicture reduce the recording to filled areas and text lines, then writes an element
 * for each item in list order, so that later items paint over earlier ones. WriteSvgFile passes
 * that encoding as a callback to WriteEncodedFile.
 */
#include "svg_file.h"

#include <cstdio>
#include <sstream>

#include "atomic_file.h"
#include "font_names.h"
#include "sjis.h"

namespace qr {

namespace {

std::string HexColour(TColor c) {
  char text[8];
  // Seven characters and the terminating null fill the buffer exactly; red 255, green 128, blue 0
  // gives #ff8000.
  std::snprintf(text, sizeof text, "#%02x%02x%02x", RedOf(c), GreenOf(c), BlueOf(c));
  return text;
}

std::string EscapedXml(const std::string& utf8) {
  std::string out;
  // Going byte by byte suits UTF-8, because the bytes of a multi-byte character are 0x80 or above
  // and match no case here.
  for (char c : utf8) {
    switch (c) {
    case '&':
      out += "&amp;";
      break;
    case '<':
      out += "&lt;";
      break;
    case '>':
      out += "&gt;";
      break;
    case '"':
      out += "&quot;";
      break;
    default:
      out += c;
    }
  }
  return out;
}

// Control characters other than tab are not allowed in XML 1.0.
std::string XmlText(const std::u32string& text) {
  std::u32string clean = text;
  for (char32_t& c : clean)
    if (c < 0x20 && c != '\t')
      c = 0xFFFD;
  return EscapedXml(CodePointsToUtf8(clean));
}

void WriteArea(std::ostream& out, const TFilledArea& area) {
  out << "<path fill=\"" << HexColour(area.Color) << "\" d=\"";
  for (const TRect& r : area.Rects) {
    const int w = r.Right - r.Left;
    // Each rectangle is a closed subpath of relative steps: left 10, top 20, right 15, bottom 23
    // gives M10 20h5v3h-5z.
    out << 'M' << r.Left << ' ' << r.Top << 'h' << w << 'v' << r.Bottom - r.Top << 'h' << -w << 'z';
  }
  out << "\"/>\n";
}

// A CSS string inside the attribute: its own quote and backslash are escaped.
std::string CssString(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'' || c == '\\')
      quoted += '\\';
    quoted += c;
  }
  quoted += '\'';
  // XML escaping comes last because an XML reader undoes it first, leaving the backslashes for the
  // CSS parser.
  return EscapedXml(quoted);
}

// The face as named, then the face of the same design this system has for a
// Windows name, then any sans-serif face.
std::string FontFamilies(const TFont& font) {
  const std::string family = FontFamilyUtf8(font);
  if (family.empty())
    return "sans-serif";
  std::string families = CssString(family);
  const std::string local = FamilyForFontName(ShiftJisToCodePoints(font.Name));
  if (local != family)
    families.append(", ").append(CssString(local));
  families.append(", sans-serif");
  return families;
}

void WriteText(std::ostream& out, const TTextLine& line) {
  const TFont& f = line.Font;
  // SVG places text by its baseline, so a box top of 40 with an ascent of 12 gives y 52. xml:space
  // keeps runs of spaces from collapsing.
  out << "<text xml:space=\"preserve\" x=\"" << line.X << "\" y=\"" << line.Y + line.Ascent
      << "\" font-family=\"" << FontFamilies(f) << "\" font-size=\"" << FontPixelHeight(f)
      << "\" fill=\"" << HexColour(f.Color) << '"';
  if (f.Bold)
    out << " font-weight=\"bold\"";
  if (f.Italic)
    out << " font-style=\"italic\"";
  if (f.Underline || f.StrikeOut) {
    // Both decorations share one attribute, as XML forbids repeating an attribute in an element.
    out << " text-decoration=\"" << (f.Underline ? "underline" : "")
        << (f.Underline && f.StrikeOut ? " " : "") << (f.StrikeOut ? "line-through" : "") << '"';
  }
  out << '>' << XmlText(line.Text) << "</text>\n";
}

} // namespace

std::vector<std::uint8_t> EncodeSvg(const TRecordedMetafile& metafile, TBackground background) {
  const TVectorPicture picture = MakeVectorPicture(metafile, background);
  std::ostringstream out;
  // The viewBox repeats the width and height, so one user unit is one pixel and coordinates need
  // no scaling.
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" << picture.Width
      << "\" height=\"" << picture.Height << "\" viewBox=\"0 0 " << picture.Width << ' '
      << picture.Height << "\" shape-rendering=\"crispEdges\">\n";
  for (const TVectorItem& item : picture.Items) {
    if (item.IsText) {
      WriteText(out, item.Line);
    } else {
      WriteArea(out, item.Area);
    }
  }
  out << "</svg>\n";
  const std::string text = out.str();
  return {text.begin(), text.end()};
}

void WriteSvgFile(const TRecordedMetafile& metafile, const std::string& path,
                  TBackground background) {
  WriteEncodedFile(path, [&] { return EncodeSvg(metafile, background); });
}

} // namespace qr
