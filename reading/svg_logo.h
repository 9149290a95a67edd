// An SVG logo: screened for what a logo has no need of, then rendered into
// pixels by the SVG module (librsvg), loaded on first use.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "graphics.h"

namespace qrread {

// The longer side of a rendered SVG logo, in pixels: finer than a logo ever
// is in a picture, so that drawing it smaller loses nothing that shows.
inline constexpr int SvgLogoPixels = 512;

// Why the document is refused as a logo, empty when it is not: a reference
// to anything outside it (an href or url() other than "#..." or "data:", a
// style sheet import), or an entity declaration, which can name a file or
// grow without bound.
std::string SvgLogoProblem(std::string_view svg);

// Renders the document over white, its longer side SvgLogoPixels. Throws
// EReadError saying what is wrong, the screen's answer among it.
qr::TPixelImage RenderSvgLogo(std::span<const std::uint8_t> svg);

} // namespace qrread
