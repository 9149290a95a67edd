// Vector files opened by the readers Debian users have: emf2svg-conv for
// EMF, wmf2svg (libwmf) for WMF, rsvg-convert for SVG. Each file becomes the
// SVG its reader makes of it, then pixels, then what zxing-cpp reads there.
#pragma once

#include <string>

#include "zxing_reader.h"

namespace qrtest {

// The SVG the reader for path's extension (.emf, .wmf, .svg) makes of the
// file, written beside it; for .svg the file itself. Fails the test when the
// reader fails.
std::string ReaderSvgPath(const std::string& path);

// Whether an SVG holds text as characters: escaped, in a CDATA section, or
// (libwmf) as they are.
bool SvgHasText(const std::string& svg, const std::string& utf8);

// The file as its reader shows it, over white, as grey: EMF through
// emf2svg-conv and rsvg-convert, WMF through wmf2gd (libwmf's SVG output
// writes non-ASCII text as raw bytes, which SVG readers refuse), SVG through
// rsvg-convert. EMF and SVG at one pixel per unit; WMF scaled to fit 800 x 800.
TGreyImage RasteriseWithReader(const std::string& path);

// A PNG file as grey, transparency laid over white.
TGreyImage GreyOfPngFile(const std::string& path);

// A text in single quotes for the shell (test files' names have none).
std::string ShellQuoted(const std::string& text);

// The command that renders a PDF (pdftoppm) or EPS (Ghostscript) at 96 dpi,
// one picture pixel a rendered pixel, as grey into png. With smoothText
// Ghostscript smooths glyph edges as poppler does; without, every pixel a
// glyph touches is inked.
std::string RenderAt96Command(const std::string& file, const std::string& png, bool smoothText);

// Opens the file with its reader and decodes what it shows.
TDecoded DecodeVectorFile(const std::string& path);

} // namespace qrtest
