#include "face_cache.h"

namespace qr {

// FreeType starts with the first face: a program that draws no text never
// pays for its modules.
TFaceCache::TFaceCache() = default;

bool TFaceCache::StartLibrary() {
  if (!FLibraryTried) {
    FLibraryTried = true;
    if (FT_Init_FreeType(&FLibrary) != 0)
      FLibrary = nullptr;
  }
  return FLibrary != nullptr;
}

TFaceCache::~TFaceCache() {
  for (auto& [key, face] : FFaces)
    if (face != nullptr)
      FT_Done_Face(face);
  if (FLibrary != nullptr)
    FT_Done_FreeType(FLibrary);
}

FT_Face TFaceCache::Face(const std::string& file, int index, int pixelSize) {
  const auto key = std::make_tuple(file, index, pixelSize);
  if (auto it = FFaces.find(key); it != FFaces.end())
    return it->second;
  FT_Face face = nullptr;
  if (!StartLibrary() || FT_New_Face(FLibrary, file.c_str(), index, &face) != 0) {
    face = nullptr;
  } else if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize)) != 0) {
    FT_Done_Face(face);
    face = nullptr;
  }
  FFaces[key] = face;
  return face;
}

} // namespace qr
