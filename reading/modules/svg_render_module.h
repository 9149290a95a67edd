// The SVG logo renderer: librsvg behind a plain C entry point, loaded only
// when a logo is an SVG file, never at start. Nothing but C types crosses
// the boundary.
#pragma once

#include <cstddef>

extern "C" {

// Receives the rendered picture: red, green and blue bytes for each pixel,
// row by row from the top.
typedef void (*qrmaker_rgb_done)(void* context, const unsigned char* rgb, int width, int height);

// Renders the SVG document over white, its longer side longest pixels and
// its shape kept, and calls done once. A document without a size (width
// and height, or a view box), of no area or of one side more than 20 times
// the other is refused. The document is read without a base address, so
// librsvg loads nothing from outside it: no file, nothing from the network. 0 when rendered; -1
// with a message in error (error_size bytes, ended by a zero) when not.
int qrmaker_render_svg(const unsigned char* svg, std::size_t size, int longest,
                       qrmaker_rgb_done done, void* context, char* error, std::size_t error_size);
typedef int (*qrmaker_render_svg_function)(const unsigned char*, std::size_t, int, qrmaker_rgb_done,
                                           void*, char*, std::size_t);
}

inline constexpr const char* SvgModuleName = "qrmaker-svg-render.so";
inline constexpr const char* SvgEntryName = "qrmaker_render_svg";
