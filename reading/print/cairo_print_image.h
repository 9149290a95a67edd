// An image item of a print page, painted through cairo.
#pragma once

#include <cairo.h>

#include "print_module.h"

namespace qrprint {

// Paints the item's image stretched over its box; the PDF and PostScript
// surfaces embed it as an image of its own, once per image however often
// it is painted.
void PaintImage(cairo_t* cr, const qrmaker_print_item& item);

} // namespace qrprint
