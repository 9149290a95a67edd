// What goes with label sheets on a command line; run by the parser.
#pragma once

#include <string>

#include "cli_options.h"

namespace qrcli {

// The largest printer offset taken, in millimetres either way.
inline constexpr double MaxOffsetMm = 50;

// Reads --offset-mm X,Y into options (EUsageError when not two numbers in range).
void StoreLabelOffset(TCliOptions& options, const std::string& value);

// The smallest module a label's symbol may have: --min-module-mm (or its
// default), and at least MinModuleDots dots at --dpi when a --dpi is given
// or the pages are pictures.
double ModuleFloorMm(const TCliOptions& options);

// Throws EUsageError for a label option without a sheet, a sheet without
// a --batch (unless --calibration), an output that is not .pdf, .png, .svg
// or .eps, --print with another file than a PDF, and symbol options that
// make more than one symbol a label, or a --module-mm under the floor.
void CheckLabels(const TCliOptions& options);

} // namespace qrcli
