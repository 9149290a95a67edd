/*
 * Turns font glyphs into path text through FreeType and gives each one an id, a font and a
 * one-byte code. FaceOf comes first: the face number it returns, when not negative, is what Use
 * takes. Use looks the glyph up and, on a first request, has MakeShape trace the outline through
 * TPathMaker's callbacks and AssignFont choose its place. Faces, glyphs and fonts sit in vectors
 * that only grow, so their indexes stay valid as ids for the object's life.
 */
#include "outline_fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>

#include "area_path.h"

namespace qrprint {
namespace {

FT_Face FaceHandle(void* handle) {
  return static_cast<FT_Face>(handle);
}

// Writes an outline's contours as path operators. Quadratic (TrueType)
// segments become the cubic curves both languages know.
struct TPathMaker {
  const TPathWords& Words;
  std::string& Out;
  // The end of the last segment. FreeType's callbacks don't pass a segment's start, which ConicTo
  // needs, so each callback stores its end point here.
  FT_Vector Current{};
  bool Open = false;

  void Point(const FT_Vector& p) {
    AppendInt(Out, p.x);
    Out += ' ';
    AppendInt(Out, p.y);
  }
  void RealPoint(double x, double y) {
    AppendReal(Out, x);
    Out += ' ';
    AppendReal(Out, y);
  }

  // FreeType reports no contour end, so each new contour first closes the one before it. Like the
  // other callbacks it returns 0, as any other value stops the decomposition.
  static int MoveTo(const FT_Vector* to, void* user) {
    auto& maker = *static_cast<TPathMaker*>(user);
    if (maker.Open)
      maker.Out += maker.Words.Close;
    maker.Point(*to);
    maker.Out += maker.Words.Move;
    maker.Current = *to;
    maker.Open = true;
    return 0;
  }
  static int LineTo(const FT_Vector* to, void* user) {
    auto& maker = *static_cast<TPathMaker*>(user);
    maker.Point(*to);
    maker.Out += maker.Words.Line;
    maker.Current = *to;
    return 0;
  }
  static int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto& maker = *static_cast<TPathMaker*>(user);
    const FT_Vector& p = maker.Current;
    const double cx = double(control->x), cy = double(control->y);
    // Each cubic control point lies two thirds of the way from an end point to the quadratic's
    // control point. From (0, 0) by (30, 60) to (60, 0) this gives (20, 40) and (40, 40).
    maker.RealPoint(double(p.x) + (cx - double(p.x)) * 2 / 3,
                    double(p.y) + (cy - double(p.y)) * 2 / 3);
    maker.Out += ' ';
    maker.RealPoint(double(to->x) + (cx - double(to->x)) * 2 / 3,
                    double(to->y) + (cy - double(to->y)) * 2 / 3);
    maker.Out += ' ';
    maker.Point(*to);
    maker.Out += maker.Words.Curve;
    maker.Current = *to;
    return 0;
  }
  static int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto& maker = *static_cast<TPathMaker*>(user);
    maker.Point(*c1);
    maker.Out += ' ';
    maker.Point(*c2);
    maker.Out += ' ';
    maker.Point(*to);
    maker.Out += maker.Words.Curve;
    maker.Current = *to;
    return 0;
  }
};

// The slant FreeType gives an upright face asked for italic.
constexpr FT_Matrix ObliqueShear{0x10000, 0x0366A, 0, 0x10000};

} // namespace

TOutlineFonts::TOutlineFonts(const TPathWords& words) : FWords(words) {}

TOutlineFonts::~TOutlineFonts() {
  // Faces go before the library, which frees what they still depend on.
  for (TFace& face : FFaces)
    FT_Done_Face(FaceHandle(face.Handle));
  if (FLibrary != nullptr)
    FT_Done_FreeType(static_cast<FT_Library>(FLibrary));
}

int TOutlineFonts::FaceOf(const qrmaker_print_run& run) {
  // Bold and slant belong to the key because they change the shapes: one file used upright and
  // slanted gives two faces with separate glyphs.
  const auto key = std::make_tuple(std::string(run.font_file), run.face_index, run.embolden != 0,
                                   run.oblique != 0);
  if (const auto it = FFaceIds.find(key); it != FFaceIds.end())
    return it->second;
  // A failure is stored as -1 too, so a file that cannot be used is tried only once.
  return FFaceIds[key] = LoadFace(run);
}

int TOutlineFonts::LoadFace(const qrmaker_print_run& run) {
  if (FLibrary == nullptr) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
      return -1;
    FLibrary = library;
  }
  FT_Face handle = nullptr;
  if (FT_New_Face(static_cast<FT_Library>(FLibrary), run.font_file, run.face_index, &handle) != 0)
    return -1;
  // The em size is a divisor wherever font units become pixels, so a face with zero is refused
  // along with bitmap-only ones.
  if (!FT_IS_SCALABLE(handle) || handle->units_per_EM == 0) {
    FT_Done_Face(handle);
    return -1;
  }
  const char* name = FT_Get_Postscript_Name(handle);
  FFaces.push_back({handle, double(handle->units_per_EM), run.embolden != 0, run.oblique != 0, -1,
                    name != nullptr ? name : run.font_file});
  return int(FFaces.size()) - 1;
}

// The glyph unscaled and unhinted, in font units, with the bold and slant
// made as the bitmap's glyphs are; a glyph that cannot be loaded stays blank.
void TOutlineFonts::MakeShape(const TFace& face, unsigned index, TUsedGlyph& glyph) const {
  FT_Face handle = FaceHandle(face.Handle);
  // On failure the glyph keeps its empty path and zero advance, yet Use still gives it an id and a
  // code.
  if (FT_Load_Glyph(handle, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) != 0 ||
      handle->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
    return;
  FT_Outline& outline = handle->glyph->outline;
  glyph.Advance = double(handle->glyph->metrics.horiAdvance);
  if (face.Embolden) {
    // Whole font units: an em of 2048 gives 85, which also widens the advance.
    const FT_Pos strength = FT_Pos(handle->units_per_EM) / 24;
    FT_Outline_Embolden(&outline, strength);
    glyph.Advance += double(strength);
  }
  if (face.Oblique)
    FT_Outline_Transform(&outline, &ObliqueShear);
  // A space ends here with its advance set and its path and box empty.
  if (outline.n_points == 0)
    return;
  FT_BBox box;
  // Taken after bold and slant so that it covers the final shape. It bounds the control points
  // too, so it may be larger than the ink.
  FT_Outline_Get_CBox(&outline, &box);
  glyph.Box = {double(box.xMin), double(box.yMin), double(box.xMax), double(box.yMax)};
  glyph.EvenOdd = (outline.flags & FT_OUTLINE_EVEN_ODD_FILL) != 0;
  TPathMaker maker{FWords, glyph.Path, {}, false};
  const FT_Outline_Funcs funcs{
      TPathMaker::MoveTo, TPathMaker::LineTo, TPathMaker::ConicTo, TPathMaker::CubicTo, 0, 0};
  FT_Outline_Decompose(&outline, &funcs, &maker);
  // No further MoveTo comes to close the last contour.
  if (maker.Open)
    glyph.Path += FWords.Close;
}

// Codes in order of first use; a face's 257th glyph starts a new font.
void TOutlineFonts::AssignFont(TUsedGlyph& glyph, int id) {
  TFace& face = FFaces[std::size_t(glyph.Face)];
  // Fonts are numbered over all faces: if face 0 fills font 0 while face 1 has opened font 1, the
  // next new glyph of face 0 gets font 2, code 0.
  if (face.CurrentFont < 0 ||
      FFonts[std::size_t(face.CurrentFont)].Glyphs.size() == std::size_t(GlyphsPerFont)) {
    FFonts.push_back({glyph.Face, {}});
    face.CurrentFont = int(FFonts.size()) - 1;
  }
  TType3Font& font = FFonts[std::size_t(face.CurrentFont)];
  glyph.Font = face.CurrentFont;
  glyph.Code = int(font.Glyphs.size());
  font.Glyphs.push_back(id);
}

int TOutlineFonts::Use(int face, const qrmaker_print_glyph& glyph, bool& isNew) {
  // The code point is part of the key: one shape standing for two characters gets two codes, so
  // each keeps its own text value.
  const auto key = std::make_tuple(face, glyph.index, glyph.code_point);
  isNew = false;
  if (const auto it = FGlyphIds.find(key); it != FGlyphIds.end())
    return it->second;
  isNew = true;
  TUsedGlyph used;
  used.Face = face;
  used.CodePoint = glyph.code_point;
  MakeShape(FFaces[std::size_t(face)], glyph.index, used);
  // The id is the index the glyph is about to take, so nothing may be added to FGlyphs before the
  // push below. That push can move the vector's storage, which ends references got earlier from
  // Glyph.
  const int id = int(FGlyphs.size());
  AssignFont(used, id);
  FGlyphs.push_back(std::move(used));
  return FGlyphIds[key] = id;
}

} // namespace qrprint
