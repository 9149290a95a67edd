// Finds font files with fontconfig: the face for a family and style, and the
// faces to fall back on for characters it lacks.
#pragma once

#include <fontconfig/fontconfig.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace qr {

struct TFaceChoice {
  std::string File;
  int Index = 0;         // face index inside a collection file
  bool Embolden = false; // bold was asked for but the face is not bold
  bool Oblique = false;  // italic was asked for but the face is upright
  std::shared_ptr<FcCharSet> Charset;
  bool HasChar(char32_t cp) const { return Charset && FcCharSetHasChar(Charset.get(), cp); }
};

// The best face first, then the faces that cover what it lacks.
using TFaceList = std::vector<TFaceChoice>;

class TFontMatcher {
public:
  // Takes ownership of config; nullptr means fontconfig's default setup.
  explicit TFontMatcher(FcConfig* config);
  ~TFontMatcher();
  TFontMatcher(const TFontMatcher&) = delete;
  TFontMatcher& operator=(const TFontMatcher&) = delete;

  // An empty family asks for the default face. Japanese is preferred, since
  // the texts are Shift_JIS. Empty when no font is installed at all.
  const TFaceList& Match(const std::string& family, bool bold, bool italic);

private:
  FcConfig* FConfig;
  std::map<std::tuple<std::string, bool, bool>, TFaceList> FCache;
};

} // namespace qr
