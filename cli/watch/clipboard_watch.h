// qrmaker-cli --watch-clipboard: every text copied afterwards becomes symbols.
//
// The watch needs the desktop toolkit, so it runs in a program of its own,
// qrmaker-clipwatch, installed beside qrmaker-cli; qrmaker-cli itself never
// loads the toolkit, and every other run starts as fast as before.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli_options.h"

namespace qrcli {

inline constexpr const char* WatchProgramName = "qrmaker-clipwatch";

// Runs the watch program beside this one with the same arguments, in place of
// this process. Returns only when it cannot be started, after saying why.
int RunClipboardWatch(const std::vector<std::string>& args, std::ostream& err);

} // namespace qrcli
