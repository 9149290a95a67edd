// FreeType faces, loaded once per file, face index and pixel size.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <string>
#include <tuple>

namespace qr {

class TFaceCache {
public:
  TFaceCache();
  ~TFaceCache();
  TFaceCache(const TFaceCache&) = delete;
  TFaceCache& operator=(const TFaceCache&) = delete;

  // A face sized to pixelSize pixels per em; nullptr when it cannot be
  // loaded (the failure is remembered too).
  FT_Face Face(const std::string& file, int index, int pixelSize);

private:
  bool StartLibrary(); // false when FreeType cannot start
  FT_Library FLibrary = nullptr;
  bool FLibraryTried = false;
  std::map<std::tuple<std::string, int, int>, FT_Face> FFaces;
};

} // namespace qr
