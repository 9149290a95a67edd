// Shell commands a test runs: other programs as readers and oracles.
#pragma once

#include <stdio.h>
#include <sys/wait.h>

#include <array>
#include <cstdlib>
#include <string>

namespace qrtest {

// Runs a shell command; its exit status (-1 when it could not run or did not
// exit by itself).
inline int RunCommand(const std::string& command) {
  const int status = std::system(command.c_str());
  return status == -1 || !WIFEXITED(status) ? -1 : WEXITSTATUS(status);
}

struct TCommandOutput {
  bool Ok = false; // ran and exited with 0
  std::string Out; // standard output, every byte
};

// What a shell command printed on standard output, and whether it succeeded.
inline TCommandOutput CommandOutput(const std::string& command) {
  TCommandOutput result;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr)
    return result;
  std::array<char, 4096> buffer;
  for (std::size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
    result.Out.append(buffer.data(), n);
  result.Ok = pclose(pipe) == 0;
  return result;
}

} // namespace qrtest
