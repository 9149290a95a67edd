// Starting a Qt application on a display that is not there.
//
// Qt ends such a start with qFatal: an abort (exit 134) after English lines
// about reinstalling the application. A program that knows what it needs
// says so in one line of its own and ends with its own exit status.
#pragma once

#include <functional>
#include <string>

namespace qr {

// While it lives, Qt's messages are held back; a fatal one (the platform
// could not start) writes failureLine and a newline to standard error and
// ends the process with status, without Qt's own lines. When it goes, the
// messages held back are passed on as usual and Qt's handler is back.
// Meant around the construction of the application object, on one thread.
class TDisplayStart {
public:
  TDisplayStart(std::string failureLine, int status);
  ~TDisplayStart();
  TDisplayStart(const TDisplayStart&) = delete;
  TDisplayStart& operator=(const TDisplayStart&) = delete;
};

// The display Qt will try to use, for the failure line: DISPLAY, else
// WAYLAND_DISPLAY, else an empty text.
std::string DisplayName();

} // namespace qr
