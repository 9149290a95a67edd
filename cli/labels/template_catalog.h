// The label sheets a user can name: the built-in A4 sheets, the templates
// of the installed gLabels data, the user's own template files, a template
// file named by its path, and grids given as text.
#pragma once

#include <string>
#include <vector>

#include "label_options.h"
#include "label_templates.h"
#include "sheet_layout.h"

namespace qrcli {

// Where the installed template package keeps its files.
std::vector<std::string> SystemTemplateFolders();
// Where the user keeps template files ($XDG_CONFIG_HOME/libglabels/templates).
std::string UserTemplateFolder();

// Every named sheet: the built-in ones first (brand empty), then the
// installed and the user's templates. Throws EInputError naming the file
// of a template file that cannot be read or is not valid. The user's
// templates left out (a value that is not a length) go to dropped, if given.
std::vector<qrlayout::TLabelTemplate>
AllSheets(std::vector<qrlayout::TDroppedTemplate>* dropped = nullptr);

// The sheet the options name: a built-in sheet, a file, "BRAND PART", or a
// part alone when one brand has it. Throws EInputError for a name no sheet
// has (with the way to list them and the nearest names), a part several
// brands have (naming them), a file that is not a valid template, or a
// grid that does not fit its page.
qrlayout::TSheetLayout SheetOf(const TLabelOptions& options);

// The lines of --labels-list for sheets whose brand, part or description
// holds word (without case; every sheet for ""), their control characters
// escaped, a sheet that cannot be used saying why. Each of the user's
// templates that is left out adds a line to leftOut: its file, line and
// why. Throws EInputError, with the names nearest to word, when no sheet
// does.
std::string SheetList(const std::string& word, std::vector<std::string>& leftOut);

} // namespace qrcli
