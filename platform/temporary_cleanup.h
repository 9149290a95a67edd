// Removing a temporary file when the process is interrupted.
#pragma once

#include <string>

namespace qr {

// While it lives, SIGINT and SIGTERM first remove the named file and then
// end the process as the signal would have. One at a time per process; the
// handlers that were installed before come back at the end of the scope.
class TRemoveOnSignal {
public:
  explicit TRemoveOnSignal(const std::string& path);
  ~TRemoveOnSignal();
  TRemoveOnSignal(const TRemoveOnSignal&) = delete;
  TRemoveOnSignal& operator=(const TRemoveOnSignal&) = delete;
};

} // namespace qr
