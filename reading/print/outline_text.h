// Lines of text on the print module's own pages: each glyph drawn from its
// outline (outline_fonts.h) where the picture's bitmap places it. A PDF
// shows the glyphs as text in Type 3 fonts, with each code's Unicode value,
// so that a viewer can select and search it; an EPS fills each glyph's
// procedure, defined before its first use.
#pragma once

#include <functional>
#include <string>

#include "outline_fonts.h"
#include "print_module.h"

namespace qrprint {

// The line's drawing, appended to out; false when a run gives no glyphs or
// its face cannot be drawn from outlines (nothing appended then).
bool AppendPdfText(std::string& out, const qrmaker_print_item& item, TOutlineFonts& fonts);
bool AppendEpsText(std::string& out, const qrmaker_print_item& item, TOutlineFonts& fonts);

// Writes the fonts the page used as PDF objects through addObject, which
// takes an object's body and gives its number; returns the page's
// resource dictionary naming them.
using TAddObject = std::function<int(const std::string& body)>;
std::string WriteType3Fonts(const TOutlineFonts& fonts, const TAddObject& addObject);

} // namespace qrprint
