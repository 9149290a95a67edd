// A private X display for tests that need a real clipboard: Xvfb started
// by the test itself and stopped when the object goes.
#pragma once

#include <string>
#include <sys/types.h>

namespace qrtest {

class TXvfbDisplay {
public:
  // Starts Xvfb on a free display number and sets DISPLAY to it (and
  // WAYLAND_DISPLAY unset), so child processes and Qt use it. Throws
  // std::runtime_error when Xvfb cannot start.
  TXvfbDisplay();
  ~TXvfbDisplay();
  TXvfbDisplay(const TXvfbDisplay&) = delete;
  TXvfbDisplay& operator=(const TXvfbDisplay&) = delete;

  const std::string& Name() const { return FName; } // ":N"

private:
  pid_t FPid = -1;
  std::string FName;
};

} // namespace qrtest
