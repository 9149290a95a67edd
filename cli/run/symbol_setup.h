// Writes the user's settings into the component.
#pragma once

#include "cli_options.h"
#include "qrcode.h"

namespace qrcli {

// Writes every setting the options give; the others keep the component's
// values. Expects painting off (SymbolEnabled false), so that nothing regenerates yet.
// Comments and the font name are converted like TEXT (EInputError).
void ApplySettings(qr::TQRCode& code, const TCliOptions& options);

} // namespace qrcli
