#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "cli_run.h"
#include "fd_streams.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Standard input and output straight on their descriptors, so that read
  // and write errors carry their reason.
  qrcli::TFdInputBuffer inBuffer(0);
  qrcli::TFdOutputBuffer outBuffer(1);
  std::istream in(&inBuffer);
  std::ostream out(&outBuffer);
  return qrcli::RunCli(args, in, out, std::cerr, isatty(STDOUT_FILENO) == 1,
                       isatty(STDERR_FILENO) == 1);
}
