#include <iostream>
#include <string>
#include <vector>

#include "clipboard_watcher.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return qrcli::WatchClipboard(args, std::cout, std::cerr);
}
