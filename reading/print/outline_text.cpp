#include "outline_text.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "area_path.h"

namespace qrprint {
namespace {

// A font's scale: 1/2048 to six decimals would drift a long line by a
// fraction of a pixel, so enough digits for any em.
void AppendScale(std::string& out, double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.12g", value);
  out += text;
}

void AppendHexByte(std::string& out, int value) {
  constexpr char digits[] = "0123456789ABCDEF";
  out += digits[(value >> 4) & 0xF];
  out += digits[value & 0xF];
}

// The faces of every run, or false when one cannot be drawn.
bool FacesOf(const qrmaker_print_item& item, TOutlineFonts& fonts, std::vector<int>& faces) {
  faces.clear();
  for (std::size_t r = 0; r < item.run_count; ++r) {
    const qrmaker_print_run& run = item.runs[r];
    const int face = fonts.FaceOf(run);
    if (face < 0 || (run.glyphs == nullptr && run.utf8[0] != '\0'))
      return false;
    faces.push_back(face);
  }
  return true;
}

// Shows the glyph with the pen first moved from where the last glyph's
// advance left it to where the bitmap puts this one.
struct TPdfLine {
  std::string& Out;
  double Size;
  int Font = -1;
  double Pen = 0; // where the text position is, pixels from the line's start

  void Show(const TUsedGlyph& glyph, double pen, double unitsPerEm) {
    if (glyph.Font != Font) {
      if (Font >= 0)
        Out += "] TJ\n";
      Font = glyph.Font;
      Out += "/F";
      AppendInt(Out, Font);
      Out += ' ';
      AppendReal(Out, Size);
      Out += " Tf [";
    }
    const double shift = (Pen - pen) * 1000 / Size;
    if (std::fabs(shift) > 1e-6) {
      AppendReal(Out, shift);
      Out += ' ';
    }
    Out += '<';
    AppendHexByte(Out, glyph.Code);
    Out += "> ";
    Pen = pen + glyph.Advance / unitsPerEm * Size;
  }
};

// A name as a comment of printable ASCII: a file name may hold anything,
// a line end included.
std::string CommentText(const std::string& text) {
  std::string comment;
  for (unsigned char c : text)
    comment += c >= 0x20 && c < 0x7F ? char(c) : '?';
  return comment;
}

// The first font of a face: a face's glyphs start there.
int FirstFontOf(const TOutlineFonts& fonts, int face) {
  for (std::size_t f = 0; f < fonts.Fonts().size(); ++f)
    if (fonts.Fonts()[f].Face == face)
      return int(f);
  return -1;
}

} // namespace

bool AppendPdfText(std::string& out, const qrmaker_print_item& item, TOutlineFonts& fonts) {
  std::vector<int> faces;
  if (!FacesOf(item, fonts, faces))
    return false;
  if (item.em_pixels <= 0) // a size of nothing draws nothing
    return true;
  out += "q ";
  AppendColour(out, item.rgb, "rg\nBT 1 0 0 -1 ");
  AppendInt(out, item.x);
  out += ' ';
  AppendInt(out, item.baseline);
  out += " Tm\n";
  TPdfLine line{out, item.em_pixels};
  for (std::size_t r = 0; r < item.run_count; ++r) {
    const qrmaker_print_run& run = item.runs[r];
    for (std::size_t g = 0; g < run.glyph_count; ++g) {
      bool isNew = false;
      const int id = fonts.Use(faces[r], run.glyphs[g], isNew);
      line.Show(fonts.Glyph(id), run.glyphs[g].pen, fonts.UnitsPerEm(faces[r]));
    }
  }
  if (line.Font >= 0)
    out += "] TJ\n";
  out += "ET Q\n";
  return true;
}

bool AppendEpsText(std::string& out, const qrmaker_print_item& item, TOutlineFonts& fonts) {
  std::vector<int> faces;
  if (!FacesOf(item, fonts, faces))
    return false;
  AppendColour(out, item.rgb, "setrgbcolor\n");
  for (std::size_t r = 0; r < item.run_count; ++r) {
    const qrmaker_print_run& run = item.runs[r];
    const double scale = item.em_pixels / fonts.UnitsPerEm(faces[r]);
    for (std::size_t g = 0; g < run.glyph_count; ++g) {
      bool isNew = false;
      const int id = fonts.Use(faces[r], run.glyphs[g], isNew);
      const TUsedGlyph& glyph = fonts.Glyph(id);
      if (glyph.Path.empty())
        continue;
      if (isNew) {
        if (glyph.Code == 0 && glyph.Font == FirstFontOf(fonts, faces[r]))
          out += "% glyphs of " + CommentText(fonts.Name(faces[r])) + "\n";
        out += "/G";
        AppendInt(out, id);
        out += " {\n" + glyph.Path + (glyph.EvenOdd ? "eofill" : "fill") + " } bind def\n";
      }
      // x y s P: a glyph's font units at (x, y), s pixels each, y up.
      AppendReal(out, item.x + run.glyphs[g].pen);
      out += ' ';
      AppendInt(out, item.baseline);
      out += ' ';
      AppendScale(out, scale);
      out += " P G";
      AppendInt(out, id);
      out += " grestore\n";
    }
  }
  return true;
}

namespace {

void AppendUtf16(std::string& out, unsigned cp) {
  auto unit = [&out](unsigned u) {
    AppendHexByte(out, int(u >> 8));
    AppendHexByte(out, int(u & 0xFF));
  };
  if (cp >= 0x10000 && cp <= 0x10FFFF) {
    unit(0xD800 + ((cp - 0x10000) >> 10));
    unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
  } else {
    unit(cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000) ? 0xFFFD : cp);
  }
}

std::string Stream(const std::string& content) {
  return "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream";
}

// The map from each code to the character it stands for, which text
// extraction reads; at most 100 entries a block.
std::string ToUnicode(const TOutlineFonts& fonts, const TType3Font& font) {
  std::string map = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                    "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                    "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                    "1 begincodespacerange\n<00> <FF>\nendcodespacerange\n";
  for (std::size_t first = 0; first < font.Glyphs.size(); first += 100) {
    const std::size_t end = std::min(font.Glyphs.size(), first + 100);
    AppendInt(map, long(end - first));
    map += " beginbfchar\n";
    for (std::size_t code = first; code < end; ++code) {
      map += '<';
      AppendHexByte(map, int(code));
      map += "> <";
      AppendUtf16(map, fonts.Glyph(font.Glyphs[code]).CodePoint);
      map += ">\n";
    }
    map += "endbfchar\n";
  }
  map += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend";
  return map;
}

void AppendBox(std::string& out, const TGlyphBox& box) {
  for (double v : {box.Left, box.Bottom, box.Right, box.Top}) {
    AppendReal(out, v);
    out += ' ';
  }
}

// A glyph's procedure: its advance and box (d1: the colour is the text's),
// then its outline filled.
std::string GlyphProcedure(const TUsedGlyph& glyph) {
  std::string proc;
  AppendReal(proc, glyph.Advance);
  proc += " 0 ";
  AppendBox(proc, glyph.Box);
  proc += "d1\n" + glyph.Path;
  if (!glyph.Path.empty())
    proc += glyph.EvenOdd ? "f*" : "f";
  return proc;
}

// A name as a PDF name object: characters other than letters, digits and
// a few marks as #xx.
std::string PdfName(const std::string& text) {
  std::string name = "/";
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '+') {
      name += char(c);
    } else {
      name += '#';
      AppendHexByte(name, c);
    }
  }
  return name;
}

// The face's name with the tag that marks a subset, different for each font.
std::string SubsetName(const TOutlineFonts& fonts, const TType3Font& font, int number) {
  std::string tag = "QRAAAA+";
  for (int k = 5; k >= 2 && number > 0; --k, number /= 26)
    tag[std::size_t(k)] = char('A' + number % 26);
  return tag + fonts.Name(font.Face);
}

std::string Type3Font(const TOutlineFonts& fonts, const TType3Font& font, int number,
                      const TAddObject& addObject) {
  std::string procs, names, widths;
  TGlyphBox all;
  for (std::size_t code = 0; code < font.Glyphs.size(); ++code) {
    const TUsedGlyph& glyph = fonts.Glyph(font.Glyphs[code]);
    const std::string name = "/g" + std::to_string(code);
    procs += name + ' ' + std::to_string(addObject(Stream(GlyphProcedure(glyph)))) + " 0 R ";
    names += name + ' ';
    AppendReal(widths, glyph.Advance);
    widths += ' ';
    all = {std::min(all.Left, glyph.Box.Left), std::min(all.Bottom, glyph.Box.Bottom),
           std::max(all.Right, glyph.Box.Right), std::max(all.Top, glyph.Box.Top)};
  }
  const int toUnicode = addObject(Stream(ToUnicode(fonts, font)));
  const std::string name = PdfName(SubsetName(fonts, font, number));
  // Symbolic (4): the codes are ours, not a standard encoding's.
  const int descriptor =
      addObject("<< /Type /FontDescriptor /FontName " + name + " /Flags 4 /ItalicAngle 0 >>");
  std::string dict = "<< /Type /Font /Subtype /Type3 /Name " + name + " /FontBBox [";
  AppendBox(dict, all);
  dict += "] /FontMatrix [";
  const double unit = 1 / fonts.UnitsPerEm(font.Face);
  AppendScale(dict, unit);
  dict += " 0 0 ";
  AppendScale(dict, unit);
  dict += " 0 0] /CharProcs << " + procs + ">> /Encoding << /Type /Encoding /Differences [0 " +
          names + "] >> /FirstChar 0 /LastChar " + std::to_string(font.Glyphs.size() - 1) +
          " /Widths [" + widths + "] /ToUnicode " + std::to_string(toUnicode) +
          " 0 R /FontDescriptor " + std::to_string(descriptor) + " 0 R /Resources << >> >>";
  return dict;
}

} // namespace

std::string WriteType3Fonts(const TOutlineFonts& fonts, const TAddObject& addObject) {
  std::string resources = "<< /Font << ";
  for (std::size_t f = 0; f < fonts.Fonts().size(); ++f) {
    const int number = addObject(Type3Font(fonts, fonts.Fonts()[f], int(f), addObject));
    resources += "/F" + std::to_string(f) + ' ' + std::to_string(number) + " 0 R ";
  }
  return resources + ">> >>";
}

} // namespace qrprint
