#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "cli_errors.h"
#include "cli_run.h"
#include "fd_streams.h"

int main(int argc, char** argv) {
  // A reader that closes the pipe early is a write error like any other
  // (reported, exit 2), not a silent death by SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);
  // A file larger than the file size limit (ulimit -f) fails its write with
  // EFBIG, reported with its line like any write error, rather than killing
  // the run with SIGXFSZ and leaving its temporary behind.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::vector<std::string> args(argv + 1, argv + argc);
  // Standard input and output straight on their descriptors, so that read
  // and write errors carry their reason.
  qrcli::TFdInputBuffer inBuffer(0);
  qrcli::TFdOutputBuffer outBuffer(1);
  std::istream in(&inBuffer);
  std::ostream out(&outBuffer);
  const int status = qrcli::RunCli(args, in, out, std::cerr, isatty(STDOUT_FILENO) == 1,
                                   isatty(STDERR_FILENO) == 1);
  // Messages and --info that could not be written (a full or closed
  // standard error) fail the run as standard output would; there is nowhere
  // left to say so.
  std::cerr.flush();
  return std::cerr.bad() ? std::max(status, int(qrcli::exitBadInput)) : status;
}
