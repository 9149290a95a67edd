// The common A4 label sheets, named by their layout ("A4-24": 24 labels a
// sheet), so that labels can be printed with no template package installed.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "sheet_layout.h"

namespace qrlayout {

// Every built-in sheet, in the order of their label counts.
std::vector<TSheetLayout> BuiltinSheets();

// The built-in sheet of that name (compared without case), or nothing.
std::optional<TSheetLayout> BuiltinSheet(std::string_view name);

} // namespace qrlayout
