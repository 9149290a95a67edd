// What --help and --version print.
#pragma once

#include <string>

namespace qrcli {

inline constexpr const char* ProgramName = "qrmaker-cli";

std::string UsageText();
std::string VersionText();

} // namespace qrcli
