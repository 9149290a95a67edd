// The --logo picture, decoded once for a run or a whole batch.
#pragma once

#include "cli_options.h"

namespace qrcli {

// Reads options.LogoFile (PNG or JPEG, known by their first bytes) into
// options.Logo; nothing without a logo. Throws EInputError naming the file
// and what is wrong, also for a picture of more than MaxLogoPixels.
void LoadLogo(TCliOptions& options);

} // namespace qrcli
