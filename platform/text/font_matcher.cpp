/*
 * Asks fontconfig for an ordered list of faces for a family and style, and caches it for each
 * combination. Match builds a pattern, lets the configuration and the defaults fill it in, sorts
 * the fonts against it and turns each result into a TFaceChoice.
 */
#include "font_matcher.h"

namespace qr {

namespace {

using TPatternPtr = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;
using TFontSetPtr = std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)>;

TPatternPtr MakePattern(const std::string& family, bool bold, bool italic) {
  TPatternPtr pattern(FcPatternCreate(), &FcPatternDestroy);
  const std::string name = family.empty() ? "sans-serif" : family;
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  return pattern;
}

bool ToChoice(FcPattern* font, bool bold, bool italic, TFaceChoice& choice) {
  FcChar8* file = nullptr;
  if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || file == nullptr)
    return false;
  choice.File = reinterpret_cast<const char*>(file);
  if (FcPatternGetInteger(font, FC_INDEX, 0, &choice.Index) != FcResultMatch)
    choice.Index = 0;
  // These defaults stay in place when the font pattern has no weight or slant, so such a face
  // counts as regular and upright.
  int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
  FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
  FcPatternGetInteger(font, FC_SLANT, 0, &slant);
  // A medium face is emboldened when bold is asked for, while a demibold one is heavy enough as it
  // is. Likewise, a face that is already oblique is not slanted again.
  choice.Embolden = bold && weight < FC_WEIGHT_DEMIBOLD;
  choice.Oblique = italic && slant == FC_SLANT_ROMAN;
  FcCharSet* charset = nullptr;
  if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) == FcResultMatch && charset != nullptr)
    choice.Charset.reset(FcCharSetCopy(charset), &FcCharSetDestroy);
  return true;
}

} // namespace

TFontMatcher::TFontMatcher(FcConfig* config) : FConfig(config) {}

TFontMatcher::~TFontMatcher() {
  if (FConfig != nullptr)
    FcConfigDestroy(FConfig);
}

const TFaceList& TFontMatcher::Match(const std::string& family, bool bold, bool italic) {
  const auto key = std::make_tuple(family, bold, italic);
  if (auto it = FCache.find(key); it != FCache.end())
    return it->second;

  // The entry exists before the search, so an empty result is cached too. Map nodes do not move,
  // so returned references survive later insertions.
  TFaceList& faces = FCache[key];
  TPatternPtr pattern = MakePattern(family, bold, italic);
  // Both substitutions must run before FcFontSort, which expects a completed pattern.
  FcConfigSubstitute(FConfig, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  // Trimmed: each face after the first adds characters the earlier ones lack.
  TFontSetPtr sorted(FcFontSort(FConfig, pattern.get(), FcTrue, nullptr, &result),
                     &FcFontSetDestroy);
  if (!sorted)
    return faces;
  // The sorted fonts themselves, not render-prepared copies: preparing
  // merges in the asked weight and slant, hiding what the face really is.
  for (int i = 0; i < sorted->nfont; ++i) {
    TFaceChoice choice;
    if (ToChoice(sorted->fonts[i], bold, italic, choice))
      faces.push_back(std::move(choice));
  }
  return faces;
}

} // namespace qr
