// --check of label sheets: each page drawn at the print resolution and
// every label cut out of it and read back with the symbol's data.
#pragma once

#include <cstdint>

#include "cli_options.h"
#include "label_pages.h"
#include "sheet_layout.h"

namespace qrcli {

// The resolution pages are checked at: --dpi, else a common printer's.
int LabelCheckDpi(const TCliOptions& options);

// Throws EInputError when a page at that resolution would have more pixels
// than any picture may.
void CheckLabelCheckSize(const TCliOptions& options, const qrlayout::TSheetLayout& sheet);

// Reads every label the page holds back from the page drawn as it is
// written; report gets each one that does not read as made, named by page
// and label, with status exitCheckFailed.
void CheckLabelPage(const TCliOptions& options, const qrlayout::TSheetLayout& sheet,
                    const TLabelPages& pages, const qrmaker_label_page& page,
                    const TLabelReport& report);

} // namespace qrcli
