// Removing a temporary file when the process is interrupted.
#pragma once

#include <string>

namespace qr {

// While it lives, SIGINT, SIGTERM and SIGHUP (its terminal closed) first
// remove the named file and then end the process as the signal would have. Several may live at
// once, in several threads (a batch writes its files in parallel); a new one waits while all the
// slots the handler reads are taken. The handlers that were installed before come back when the
// last one ends.
class TRemoveOnSignal {
public:
  explicit TRemoveOnSignal(const std::string& path);
  ~TRemoveOnSignal();
  TRemoveOnSignal(const TRemoveOnSignal&) = delete;
  TRemoveOnSignal& operator=(const TRemoveOnSignal&) = delete;

private:
  int FSlot;
};

} // namespace qr
