// The glyphs a page's texts use, drawn from their font files' outlines
// (FreeType) for the print module's own writer: each glyph once, in font
// units, as a path of PDF or PostScript operators. A PDF shows them through
// Type 3 fonts of at most 256 glyphs each, numbered per face in the order of
// first use.
#pragma once

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "print_module.h"

namespace qrprint {

// The path operators of one page language.
struct TPathWords {
  const char* Move;
  const char* Line;
  const char* Curve;
  const char* Close;
};
inline constexpr TPathWords PdfPathWords{" m\n", " l\n", " c\n", "h\n"};
inline constexpr TPathWords PsPathWords{" moveto\n", " lineto\n", " curveto\n", "closepath\n"};

struct TGlyphBox {
  double Left = 0, Bottom = 0, Right = 0, Top = 0;
};

// One glyph as used on the page.
struct TUsedGlyph {
  int Face = 0;           // in TOutlineFonts' faces
  unsigned CodePoint = 0; // what it stands for in extracted text
  std::string Path;       // font units, y up; empty for a blank glyph
  bool EvenOdd = false;   // filled with the even-odd rule
  double Advance = 0;     // font units
  TGlyphBox Box;
  int Font = 0; // a PDF's font for it, counted over all faces
  int Code = 0; // its one-byte code in that font
};

// A PDF Type 3 font: the glyphs of one face it holds, by code.
struct TType3Font {
  int Face = 0;
  std::vector<int> Glyphs; // ids in TOutlineFonts, code k at k
};

class TOutlineFonts {
public:
  explicit TOutlineFonts(const TPathWords& words);
  ~TOutlineFonts();
  TOutlineFonts(const TOutlineFonts&) = delete;
  TOutlineFonts& operator=(const TOutlineFonts&) = delete;

  // The face of the run, loaded once; -1 when the file cannot be loaded or
  // the face has no outlines.
  int FaceOf(const qrmaker_print_run& run);
  double UnitsPerEm(int face) const { return FFaces[std::size_t(face)].UnitsPerEm; }
  // The face's PostScript name ("IPAGothic"), or the file's name.
  const std::string& Name(int face) const { return FFaces[std::size_t(face)].Name; }

  // The glyph's id, made from its outline on first use (isNew then true).
  int Use(int face, const qrmaker_print_glyph& glyph, bool& isNew);
  const TUsedGlyph& Glyph(int id) const { return FGlyphs[std::size_t(id)]; }
  const std::vector<TType3Font>& Fonts() const { return FFonts; }

  static constexpr int GlyphsPerFont = 256;

private:
  struct TFace {
    void* Handle = nullptr; // FT_Face
    double UnitsPerEm = 1000;
    bool Embolden = false, Oblique = false;
    int CurrentFont = -1; // the PDF font new glyphs of this face go into
    std::string Name;
  };
  void MakeShape(const TFace& face, unsigned index, TUsedGlyph& glyph) const;
  void AssignFont(TUsedGlyph& glyph, int id);
  int LoadFace(const qrmaker_print_run& run);

  const TPathWords& FWords;
  void* FLibrary = nullptr; // FT_Library, started with the first face
  std::vector<TFace> FFaces;
  std::map<std::tuple<std::string, int, bool, bool>, int> FFaceIds; // -1: cannot be used
  std::map<std::tuple<int, unsigned, unsigned>, int> FGlyphIds;     // face, index, code point
  std::vector<TUsedGlyph> FGlyphs;
  std::vector<TType3Font> FFonts;
};

} // namespace qrprint
