// Maps the face names of Japanese Windows to faces found on this system.
#pragma once

#include <string>
#include <string_view>

namespace qr {

// The fontconfig family to ask for, in UTF-8. The Windows gothic and mincho
// faces ("ＭＳ Ｐゴシック", "MS PGothic", ...) map to the IPA faces of the
// same design; any other name is passed on as it is. Empty stays empty,
// which means the default face.
std::string FamilyForFontName(std::u32string_view name);

} // namespace qr
