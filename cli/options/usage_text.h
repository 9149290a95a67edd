// What --help and --version print, and the prose the manual page shares
// with them. The options themselves come from option_table.h.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "cli_errors.h"
#include "option_table.h"

namespace qrcli {

inline constexpr std::string_view Summary =
    "Makes QR Code symbols from TEXT or from the bytes of a file.";
// Help for the TEXT argument, lines separated by '\n'.
inline constexpr std::string_view TextHelp =
    "UTF-8 text, written as Shift_JIS (code page 932)\nwhen every character has a Shift_JIS form, "
    "else as\n"
    "UTF-8 (see --charset; with --charset sjis such a\ncharacter is an error)";

struct TExitStatus {
  int Code;
  std::string_view Meaning; // lines separated by '\n'
};
std::span<const TExitStatus> ExitStatuses();
std::span<const std::string_view> Examples();

// "the data is at most ... bytes (...); a picture at most N pixels."
std::string LimitsText();
// An option's help with "{}" replaced by the values it accepts; lines separated by '\n'.
std::string OptionHelp(const TOptionSpec& option);

std::string UsageText();
std::string VersionText();

} // namespace qrcli
