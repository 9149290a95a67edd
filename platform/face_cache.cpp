#include "face_cache.h"

namespace qr {

// FreeType starts with the first face: a program that draws no text never
// pays for its modules.
TFaceCache::TFaceCache() = default;

bool TFaceCache::StartLibrary() {
  if (!libraryTried_) {
    libraryTried_ = true;
    if (FT_Init_FreeType(&library_) != 0)
      library_ = nullptr;
  }
  return library_ != nullptr;
}

TFaceCache::~TFaceCache() {
  for (auto& [key, face] : faces_)
    if (face != nullptr)
      FT_Done_Face(face);
  if (library_ != nullptr)
    FT_Done_FreeType(library_);
}

FT_Face TFaceCache::Face(const std::string& file, int index, int pixelSize) {
  const auto key = std::make_tuple(file, index, pixelSize);
  if (auto it = faces_.find(key); it != faces_.end())
    return it->second;
  FT_Face face = nullptr;
  if (!StartLibrary() || FT_New_Face(library_, file.c_str(), index, &face) != 0) {
    face = nullptr;
  } else if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize)) != 0) {
    FT_Done_Face(face);
    face = nullptr;
  }
  faces_[key] = face;
  return face;
}

} // namespace qr
