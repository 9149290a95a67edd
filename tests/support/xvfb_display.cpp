/*
 * Starts Xvfb as a child process, learns its display number through a pipe and points the
 * environment at it; the destructor ends the child and reaps it.
 */
#include "xvfb_display.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace qrtest {

TXvfbDisplay::TXvfbDisplay() {
  int fds[2];
  if (pipe(fds) != 0)
    throw std::runtime_error("no pipe for Xvfb");
  FPid = fork();
  if (FPid < 0)
    throw std::runtime_error("cannot fork for Xvfb");
  if (FPid == 0) {
    close(fds[0]);
    // Xvfb writes the display number it chose to the descriptor, once it accepts connections.
    const std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
           "640x480x24", static_cast<char*>(nullptr));
    // Reached only if execlp fails; _exit skips the exit handlers and stdio buffers copied from
    // the parent.
    _exit(127);
  }
  // With the parent's write end open, the read below would never see end of file if Xvfb died
  // without writing a number.
  close(fds[1]);
  std::string number;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n')
    number += c;
  close(fds[0]);
  if (number.empty()) {
    kill(FPid, SIGTERM);
    waitpid(FPid, nullptr, 0);
    throw std::runtime_error("Xvfb did not start (is the xvfb package installed?)");
  }
  FName = ":" + number;
  setenv("DISPLAY", FName.c_str(), 1);
  unsetenv("WAYLAND_DISPLAY");
}

TXvfbDisplay::~TXvfbDisplay() {
  kill(FPid, SIGTERM);
  waitpid(FPid, nullptr, 0);
}

} // namespace qrtest
