#include "font_engine.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstdint>
#include <map>
#include <tuple>
#include <unordered_map>

#include "face_cache.h"
#include "font_matcher.h"
#include "font_names.h"
#include "sjis.h"

namespace qr {

namespace {

// Vertical positions in pixels, downwards from the baseline.
struct TLineMetrics {
  int Ascent = 0;
  int Descent = 0;
  int UnderlineTop = 0;
  int UnderlineThickness = 1;
  int StrikeTop = 0;
  int StrikeThickness = 1;
};

struct TGlyphRef {
  std::size_t Face = 0; // index into the font's face list
  FT_UInt Index = 0;
  int Advance = 0;
};

// One font at one pixel size, with its glyphs found so far.
struct TSizedFont {
  const TFaceList* Faces = nullptr;
  int PixelSize = 0;
  std::size_t Primary = 0;
  TLineMetrics Line;
  std::unordered_map<char32_t, TGlyphRef> Glyphs;
};

// Points at 96 pixels per inch, rounded like Windows' MulDiv(size, 96, 72).
int PixelSizeOf(int points, int dpi) {
  return int((std::int64_t(points) * dpi + 36) / 72);
}

int RoundPixels(FT_Long units, FT_Fixed scale) {
  return int((FT_MulFix(units, scale) + 32) >> 6);
}
int CeilPixels(FT_Long units, FT_Fixed scale) {
  return int((FT_MulFix(units, scale) + 63) >> 6);
}

// Windows lays a line out with the OS/2 table's Windows ascent and descent,
// so glyphs of the whole face fit; other faces use their general metrics.
TLineMetrics LineMetricsOf(FT_Face face, int pixelSize) {
  TLineMetrics line;
  const FT_Fixed scale = face->size->metrics.y_scale;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 != nullptr && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
    line.Ascent = CeilPixels(os2->usWinAscent, scale);
    line.Descent = CeilPixels(os2->usWinDescent, scale);
  } else {
    line.Ascent = int((face->size->metrics.ascender + 63) >> 6);
    line.Descent = int((-face->size->metrics.descender + 63) >> 6);
  }
  line.UnderlineThickness = std::max(1, RoundPixels(face->underline_thickness, scale));
  line.UnderlineTop =
      std::max(1, RoundPixels(-face->underline_position, scale)) - line.UnderlineThickness / 2;
  if (os2 != nullptr && os2->version != 0xFFFF && os2->yStrikeoutSize > 0) {
    line.StrikeTop = -RoundPixels(os2->yStrikeoutPosition, scale);
    line.StrikeThickness = std::max(1, RoundPixels(os2->yStrikeoutSize, scale));
  } else {
    line.StrikeTop = -(pixelSize * 3 + 5) / 10;
    line.StrikeThickness = line.UnderlineThickness;
  }
  return line;
}

// Copies a rendered glyph into the mask at (left, top), keeping the larger
// coverage where glyphs overlap. Ink outside the mask is dropped.
void Blit(TTextMask& mask, const FT_Bitmap& bitmap, int left, int top) {
  for (unsigned row = 0; row < bitmap.rows; ++row) {
    const int y = top + int(row);
    if (y < 0 || y >= mask.Height)
      continue;
    const int pitch = bitmap.pitch;
    const unsigned char* src = pitch >= 0
                                   ? bitmap.buffer + row * unsigned(pitch)
                                   : bitmap.buffer + (bitmap.rows - 1 - row) * unsigned(-pitch);
    for (unsigned col = 0; col < bitmap.width; ++col) {
      const int x = left + int(col);
      if (x < 0 || x >= mask.Width)
        continue;
      std::uint8_t value = 0;
      if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY)
        value = std::uint8_t(src[col] * 255u / std::max(1u, unsigned(bitmap.num_grays - 1)));
      else if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
        value = (src[col >> 3] & (0x80 >> (col & 7))) ? 255 : 0;
      std::uint8_t& dst = mask.Coverage[std::size_t(y) * std::size_t(mask.Width) + std::size_t(x)];
      dst = std::max(dst, value);
    }
  }
}

void FillBar(TTextMask& mask, int top, int thickness) {
  top -= mask.Top;
  for (int y = std::max(0, top); y < std::min(mask.Height, top + thickness); ++y)
    std::fill_n(mask.Coverage.begin() + std::ptrdiff_t(y) * mask.Width, mask.Width,
                std::uint8_t(255));
}

// A text laid out in one font: its code points and the pen position before
// each of them (the last entry is the whole advance).
struct TLayout {
  std::tuple<std::string, int, bool, bool> FontKey;
  std::string Sjis;
  std::u32string Text;
  std::vector<std::int64_t> Pen;
  TTextExtent Extent;
};

// Enough for the comment above and the comment below, numbered and not.
constexpr std::size_t LayoutCacheSize = 4;

// fontconfig makes the system configuration and the lock that guards it on
// first use, and several threads' engines may first use them at once;
// taking a reference once, under the guard of a static, makes them before.
void LoadSystemConfiguration() {
  static const bool loaded = [] {
    FcConfig* config = FcConfigReference(nullptr);
    FcConfigDestroy(config); // gives the reference back; the configuration stays
    return config != nullptr;
  }();
  (void)loaded;
}

} // namespace

struct TFontEngine::TImpl {
  explicit TImpl(FcConfig* config) : SystemFonts(config == nullptr), Matcher(config) {}

  bool SystemFonts; // fontconfig's own configuration
  TFontMatcher Matcher;
  TFaceCache FaceCache;
  std::map<std::tuple<std::string, int, bool, bool>, TSizedFont> Fonts;

  FT_Face FaceAt(const TSizedFont& font, std::size_t i) {
    const TFaceChoice& choice = (*font.Faces)[i];
    return FaceCache.Face(choice.File, choice.Index, font.PixelSize);
  }

  // nullptr when the size is not positive or no face can be loaded.
  TSizedFont* Resolve(const TFont& font) {
    if (font.Size <= 0 || font.Dpi <= 0)
      return nullptr;
    const int pixelSize = PixelSizeOf(font.Size, font.Dpi);
    const auto key = std::make_tuple(font.Name, pixelSize, font.Bold, font.Italic);
    auto it = Fonts.find(key);
    if (it == Fonts.end()) {
      if (SystemFonts)
        LoadSystemConfiguration();
      TSizedFont sized;
      sized.Faces = &Matcher.Match(FamilyForFontName(ShiftJisToCodePoints(font.Name)), font.Bold,
                                   font.Italic);
      sized.PixelSize = pixelSize;
      sized.Primary = sized.Faces->size();
      for (std::size_t i = 0; i < sized.Faces->size() && sized.Primary == sized.Faces->size(); ++i)
        if (FT_Face face = FaceAt(sized, i)) {
          sized.Primary = i;
          sized.Line = LineMetricsOf(face, pixelSize);
        }
      it = Fonts.emplace(key, std::move(sized)).first;
    }
    return it->second.Primary < it->second.Faces->size() ? &it->second : nullptr;
  }

  // Loads the glyph outline and applies the synthetic bold or slant the face needs.
  FT_GlyphSlot LoadGlyph(const TSizedFont& font, const TGlyphRef& glyph) {
    FT_Face face = FaceAt(font, glyph.Face);
    if (face == nullptr ||
        FT_Load_Glyph(face, glyph.Index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0)
      return nullptr;
    const TFaceChoice& choice = (*font.Faces)[glyph.Face];
    if (choice.Embolden)
      FT_GlyphSlot_Embolden(face->glyph);
    if (choice.Oblique)
      FT_GlyphSlot_Oblique(face->glyph);
    return face->glyph;
  }

  // The first face that has cp draws it; with none, the main face's
  // missing-glyph box does.
  TGlyphRef FindGlyph(const TSizedFont& font, char32_t cp) {
    for (std::size_t i = 0; i < font.Faces->size(); ++i) {
      if (i != font.Primary && !(*font.Faces)[i].HasChar(cp))
        continue;
      FT_Face face = FaceAt(font, i);
      if (face == nullptr)
        continue;
      if (const FT_UInt index = FT_Get_Char_Index(face, cp); index != 0)
        return {i, index, 0};
    }
    return {font.Primary, 0, 0};
  }

  const TGlyphRef& Glyph(TSizedFont& font, char32_t cp) {
    auto it = font.Glyphs.find(cp);
    if (it != font.Glyphs.end())
      return it->second;
    TGlyphRef glyph = FindGlyph(font, cp);
    if (FT_GlyphSlot slot = LoadGlyph(font, glyph))
      glyph.Advance = int((slot->advance.x + 32) >> 6);
    return font.Glyphs.emplace(cp, glyph).first->second;
  }

  std::vector<TLayout> Layouts; // most recent first

  const TLayout& Layout(TSizedFont& font, const TFont& attributes, std::string_view sjis) {
    const auto key =
        std::make_tuple(attributes.Name, font.PixelSize, attributes.Bold, attributes.Italic);
    for (std::size_t i = 0; i < Layouts.size(); ++i) {
      if (Layouts[i].FontKey == key && Layouts[i].Sjis == sjis) {
        std::rotate(Layouts.begin(), Layouts.begin() + std::ptrdiff_t(i),
                    Layouts.begin() + std::ptrdiff_t(i) + 1);
        return Layouts.front();
      }
    }
    TLayout layout{key, std::string(sjis), ShiftJisToCodePoints(sjis), {}, {}};
    layout.Pen.reserve(layout.Text.size() + 1);
    std::int64_t pen = 0;
    for (char32_t cp : layout.Text) {
      layout.Pen.push_back(pen);
      pen += Glyph(font, cp).Advance;
    }
    layout.Pen.push_back(pen);
    layout.Extent = {int(std::min<std::int64_t>(pen, INT_MAX)),
                     font.Line.Ascent + font.Line.Descent, font.Line.Ascent};
    if (Layouts.size() == LayoutCacheSize)
      Layouts.pop_back();
    Layouts.insert(Layouts.begin(), std::move(layout));
    return Layouts.front();
  }
};

TFontEngine::TFontEngine(std::unique_ptr<TImpl> impl) : FImpl(std::move(impl)) {}
TFontEngine::~TFontEngine() = default;

TFontEngine& TFontEngine::Default() {
  // nullptr: fontconfig's own configuration, loaded on first use.
  static TFontEngine engine(std::make_unique<TImpl>(nullptr));
  return engine;
}

std::unique_ptr<TFontEngine> TFontEngine::ForSystemFonts() {
  return std::unique_ptr<TFontEngine>(new TFontEngine(std::make_unique<TImpl>(nullptr)));
}

std::unique_ptr<TFontEngine>
TFontEngine::FromFontDirectories(const std::vector<std::string>& directories) {
  FcConfig* config = FcConfigCreate();
  // The usual cache places, so scanning the directories can reuse and keep
  // a cache like the system configuration does.
  static const char kCacheDirs[] = "<fontconfig><cachedir>/var/cache/fontconfig</cachedir>"
                                   "<cachedir prefix=\"xdg\">fontconfig</cachedir></fontconfig>";
  FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kCacheDirs), FcFalse);
  for (const std::string& dir : directories)
    FcConfigAppFontAddDir(config, reinterpret_cast<const FcChar8*>(dir.c_str()));
  return std::unique_ptr<TFontEngine>(new TFontEngine(std::make_unique<TImpl>(config)));
}

TTextExtent TFontEngine::Measure(const TFont& font, std::string_view sjisText) {
  TSizedFont* sized = FImpl->Resolve(font);
  if (sized == nullptr)
    return {};
  return FImpl->Layout(*sized, font, sjisText).Extent;
}

int TFontEngine::LineHeight(const TFont& font) {
  TSizedFont* sized = FImpl->Resolve(font);
  return sized == nullptr ? 0 : sized->Line.Ascent + sized->Line.Descent;
}

TTextMask TFontEngine::Render(const TFont& font, std::string_view sjisText) {
  return Render(font, sjisText, {0, 0, INT_MAX, INT_MAX});
}

TTextMask TFontEngine::Render(const TFont& font, std::string_view sjisText,
                              const TTextWindow& window) {
  TSizedFont* sized = FImpl->Resolve(font);
  if (sized == nullptr)
    return {};
  const TLayout& layout = FImpl->Layout(*sized, font, sjisText);
  // The window inside the box, in 64 bits so that no edge overflows.
  const std::int64_t left = std::max(window.Left, 0);
  const std::int64_t top = std::max(window.Top, 0);
  const std::int64_t right =
      std::min<std::int64_t>(std::int64_t(window.Left) + window.Width, layout.Extent.Width);
  const std::int64_t bottom =
      std::min<std::int64_t>(std::int64_t(window.Top) + window.Height, layout.Extent.Height);
  if (left >= right || top >= bottom)
    return {};
  TTextMask mask{int(left), int(top), int(right - left), int(bottom - top), {}};
  mask.Coverage.resize(std::size_t(mask.Width) * std::size_t(mask.Height));

  // Glyphs may ink a little beyond their advance (slanted or bold faces).
  const std::int64_t reach = 2 * std::int64_t(sized->PixelSize) + 2;
  const auto first = std::upper_bound(layout.Pen.begin(), layout.Pen.end() - 1, left - reach);
  std::size_t i = first == layout.Pen.begin() ? 0 : std::size_t(first - layout.Pen.begin()) - 1;
  for (; i < layout.Text.size() && layout.Pen[i] < right + reach; ++i) {
    const TGlyphRef& glyph = FImpl->Glyph(*sized, layout.Text[i]);
    FT_GlyphSlot slot = FImpl->LoadGlyph(*sized, glyph);
    if (slot != nullptr && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0)
      Blit(mask, slot->bitmap, int(layout.Pen[i] - left) + slot->bitmap_left,
           sized->Line.Ascent - slot->bitmap_top - mask.Top);
  }
  const int baseline = sized->Line.Ascent;
  if (font.Underline)
    FillBar(mask, baseline + sized->Line.UnderlineTop, sized->Line.UnderlineThickness);
  if (font.StrikeOut)
    FillBar(mask, baseline + sized->Line.StrikeTop, sized->Line.StrikeThickness);
  return mask;
}

std::string TFontEngine::PrimaryFaceFile(const TFont& font) {
  TSizedFont* sized = FImpl->Resolve(font);
  return sized == nullptr ? std::string() : (*sized->Faces)[sized->Primary].File;
}

std::string TFontEngine::FaceFileFor(const TFont& font, char32_t cp) {
  TSizedFont* sized = FImpl->Resolve(font);
  return sized == nullptr ? std::string() : (*sized->Faces)[FImpl->Glyph(*sized, cp).Face].File;
}

std::vector<TPlacedGlyph> TFontEngine::PlaceGlyphs(const TFont& font, std::string_view sjisText) {
  TSizedFont* sized = FImpl->Resolve(font);
  if (sized == nullptr)
    return {};
  const TLayout& layout = FImpl->Layout(*sized, font, sjisText);
  std::vector<TPlacedGlyph> placed;
  placed.reserve(layout.Text.size());
  for (std::size_t i = 0; i < layout.Text.size(); ++i) {
    const TGlyphRef& glyph = FImpl->Glyph(*sized, layout.Text[i]);
    const TFaceChoice& choice = (*sized->Faces)[glyph.Face];
    const FT_Face face = FImpl->FaceAt(*sized, glyph.Face);
    placed.push_back({layout.Text[i], choice.File, choice.Index, choice.Embolden, choice.Oblique,
                      glyph.Index, layout.Pen[i], face != nullptr && FT_IS_SCALABLE(face)});
  }
  return placed;
}

} // namespace qr
