#include "svg_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <sstream>

#include "atomic_file.h"
#include "embedded_image.h"
#include "font_names.h"
#include "sjis.h"

namespace qr {

namespace {

// "#rgb" where each channel's two digits are the same, else "#rrggbb".
std::string HexColour(TColor c) {
  const std::uint8_t r = RedOf(c), g = GreenOf(c), b = BlueOf(c);
  char text[8];
  if (r % 17 == 0 && g % 17 == 0 && b % 17 == 0) {
    std::snprintf(text, sizeof text, "#%x%x%x", r / 17, g / 17, b / 17);
  } else {
    std::snprintf(text, sizeof text, "#%02x%02x%02x", r, g, b);
  }
  return text;
}

std::string EscapedXml(const std::string& utf8) {
  std::string out;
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

// Runs of one height are drawn as horizontal strokes of that width ("h7"),
// which is what keeps a symbol's path short; other areas as closed
// rectangles. Every move is relative to where the last one left off.
void WritePathData(std::ostream& out, const std::vector<TRect>& rects, const TAreaGrid& grid,
                   bool strokes) {
  const int height = (rects.front().Bottom - rects.front().Top) / grid.Step;
  int x = 0, y = 0; // the current point in grid units; strokes: at the top of the run
  bool first = true;
  for (const TRect& r : rects) {
    const int left = (r.Left - grid.Left) / grid.Step;
    const int top = (r.Top - grid.Top) / grid.Step;
    const int width = (r.Right - r.Left) / grid.Step;
    if (first && strokes) {
      // The stroke runs along the middle of the row.
      out << 'M' << left << ' ' << top + height / 2 << (height % 2 ? ".5" : "");
    } else {
      out << (first ? 'M' : 'm') << left - x << ' ' << top - y;
    }
    first = false;
    if (strokes) {
      out << 'h' << width;
      x = left + width;
    } else {
      out << 'h' << width << 'v' << (r.Bottom - r.Top) / grid.Step << 'h' << -width << 'z';
      x = left; // a closed path leaves the point where it began
    }
    y = top;
  }
}

void WriteArea(std::ostream& out, const TFilledArea& area) {
  const TAreaGrid grid = GridOf(area.Rects);
  const int height = area.Rects.front().Bottom - area.Rects.front().Top;
  const bool strokes = IsOneRowHigh(area);
  std::ostringstream transform;
  if (grid.Left != 0 || grid.Top != 0)
    transform << "translate(" << grid.Left << ' ' << grid.Top << ')';
  if (grid.Step != 1)
    transform << (transform.tellp() > 0 ? " " : "") << "scale(" << grid.Step << ')';
  out << "<path";
  if (transform.tellp() > 0)
    out << " transform=\"" << transform.str() << '"';
  if (strokes) {
    // The strokes enclose no area, so the default fill paints nothing.
    out << " stroke=\"" << HexColour(area.Color) << '"';
    if (height != grid.Step)
      out << " stroke-width=\"" << height / grid.Step << '"';
  } else {
    out << " fill=\"" << HexColour(area.Color) << '"';
  }
  out << " d=\"";
  WritePathData(out, area.Rects, grid, strokes);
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

// A length on paper, rounded down to the nanometre and a little under the
// picture's pixels: renderers that round a size up to whole pixels (rsvg,
// which parses it in single precision) then draw exactly the picture's
// pixels, never a last unpainted column.
std::string Millimetres(TResolution resolution, int pixels) {
  constexpr double decimals = 1e6;
  const double under = std::max(1e-4, pixels * 2.5e-7); // beyond single precision's error
  const double mm = std::floor(resolution.Millimetres(pixels - under) * decimals) / decimals;
  return DecimalText(mm, 6) + "mm";
}

void WriteText(std::ostream& out, const TTextLine& line) {
  const TFont& f = line.Font;
  out << "<text xml:space=\"preserve\" x=\"" << line.X << "\" y=\"" << line.Y + line.Ascent
      << "\" font-family=\"" << FontFamilies(f) << "\" font-size=\"" << FontPixelHeight(f)
      << "\" fill=\"" << HexColour(f.Color) << '"';
  if (f.Bold)
    out << " font-weight=\"bold\"";
  if (f.Italic)
    out << " font-style=\"italic\"";
  if (f.Underline || f.StrikeOut) {
    out << " text-decoration=\"" << (f.Underline ? "underline" : "")
        << (f.Underline && f.StrikeOut ? " " : "") << (f.StrikeOut ? "line-through" : "") << '"';
  }
  out << '>' << XmlText(line.Text) << "</text>\n";
}

// The image as a PNG inside the file, stretched over its box; readers draw
// a stretched image smoothed, as they do any photograph.
void WriteImage(std::ostream& out, const TImageItem& image) {
  const TRect& b = image.Box;
  out << "<image x=\"" << b.Left << "\" y=\"" << b.Top << "\" width=\"" << b.Right - b.Left
      << "\" height=\"" << b.Bottom - b.Top << "\" preserveAspectRatio=\"none\" href=\""
      << PngDataAddress(*image.Pixels) << "\"/>\n";
}

} // namespace

void WriteSvg(std::ostream& out, const TRecordedMetafile& metafile, TBackground background,
              TResolution resolution) {
  const TVectorPage page = VectorPageOf(metafile);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << Millimetres(resolution, page.Width)
      << "\" height=\"" << Millimetres(resolution, page.Height) << "\" viewBox=\"0 0 " << page.Width
      << ' ' << page.Height << "\" shape-rendering=\"crispEdges\">\n";
  ForEachVectorItem(metafile, background, [&out](const TVectorItem& item) {
    if (item.IsText) {
      WriteText(out, item.Line);
    } else if (item.IsImage()) {
      WriteImage(out, item.Image);
    } else {
      WriteArea(out, item.Area);
    }
  });
  out << "</svg>\n";
}

std::vector<std::uint8_t> EncodeSvg(const TRecordedMetafile& metafile, TBackground background,
                                    TResolution resolution) {
  return ProducedBytes([&](std::ostream& out) { WriteSvg(out, metafile, background, resolution); });
}

void WriteSvgFile(const TRecordedMetafile& metafile, const std::string& path,
                  TBackground background, TResolution resolution) {
  WriteProducedFile(path,
                    [&](std::ostream& out) { WriteSvg(out, metafile, background, resolution); });
}

} // namespace qr
