// The --logo picture, decoded once for a run or a whole batch.
#pragma once

#include "cli_options.h"

namespace qrcli {

// A logo file's bytes as its picture: PNG or JPEG (known by their first
// bytes, JPEG in colour) or SVG (rendered). Throws std::runtime_error saying
// what is wrong, also for a picture of more than MaxLogoPixels.
qr::TLogoPicture DecodeLogo(const std::vector<std::uint8_t>& bytes);

// Reads options.LogoFile (PNG, JPEG or SVG) into
// options.Logo; nothing without a logo. Throws EInputError naming the file
// and what is wrong, also for a picture of more than MaxLogoPixels.
void LoadLogo(TCliOptions& options);

} // namespace qrcli
