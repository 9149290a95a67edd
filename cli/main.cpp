#include <iostream>
#include <string>
#include <vector>

#include "cli_run.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return qrcli::RunCli(args, std::cin, std::cout, std::cerr);
}
