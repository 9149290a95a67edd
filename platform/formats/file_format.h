// The kinds of file a symbol is written to, one for each file name ending
// the command line and the window know.
#pragma once

#include <cstdint>

namespace qr {

enum class TFileFormat : std::uint8_t { Bmp, Png, Emf, Wmf, Svg, Pdf, Eps, Pbm };

} // namespace qr
