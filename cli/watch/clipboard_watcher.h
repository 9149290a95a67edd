// The clipboard watch: a watching component takes each copied text, and the
// symbols are made from it with the command line's settings.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace qrcli {

// args as qrmaker-cli had them (with --watch-clipboard). Runs until the
// process is ended (Ctrl+C); returns an exit code when it cannot start.
int WatchClipboard(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace qrcli
