// The colours of every symbol a run draws, plain or styled, judged by the
// symbol contrast a scanner sees (the light colour's reflectance less the
// dark one's): refused below MinSymbolContrast, a warning below
// LowSymbolContrast. Messages name the colours as the user gave them.
#pragma once

#include <string>
#include <vector>

#include "cli_options.h"
#include "graphics.h"

namespace qrcli {

// Throws EInputError for colours below the floor, and for light modules on
// a dark ground in a styled symbol; the warnings for the rest (low contrast,
// a plain symbol drawn light on dark).
// symbolColour and backColour: those drawn (the options' or the defaults).
std::vector<std::string> CheckSymbolColours(qr::TColor symbolColour, qr::TColor backColour,
                                            const TCliOptions& options);

} // namespace qrcli
