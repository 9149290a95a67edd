#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "clipboard_watcher.h"

int main(int argc, char** argv) {
  // An --output file over the file size limit (ulimit -f) fails its write
  // with EFBIG and the watch goes on, as qrmaker-cli's own runs do.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::vector<std::string> args(argv + 1, argv + argc);
  return qrcli::WatchClipboard(args, std::cout, std::cerr);
}
