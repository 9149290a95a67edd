// qrmaker-cli-reference man|bash: prints qrmaker-cli's manual page or its
// bash completion. Run by the build; not installed.
#include <cstring>
#include <iostream>

#include "reference_pages.h"

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "man") == 0) {
    std::cout << qrcli::ManualPage();
  } else if (argc == 2 && std::strcmp(argv[1], "bash") == 0) {
    std::cout << qrcli::BashCompletion();
  } else {
    std::cerr << "usage: qrmaker-cli-reference man|bash\n";
    return 2;
  }
  std::cout.flush();
  return std::cout ? 0 : 2;
}
