// An SVG logo, rendered into pixels by the SVG module (librsvg), loaded on
// first use. It is safe to render any document: librsvg reads it without a
// base address, and so loads nothing outside it (no file, nothing from the
// network); libxml2 bounds the growth of entities.
#pragma once

#include <cstdint>
#include <span>

#include "graphics.h"

namespace qrread {

// The longer side of a rendered SVG logo, in pixels: finer than a logo ever
// is in a picture, so that drawing it smaller loses nothing that shows.
inline constexpr int SvgLogoPixels = 512;

// Renders the document over white, its longer side SvgLogoPixels. Throws
// EReadError saying what is wrong: a document librsvg cannot read, or one
// without a usable size (none, no area, one side over 20 times the other).
qr::TPixelImage RenderSvgLogo(std::span<const std::uint8_t> svg);

} // namespace qrread
