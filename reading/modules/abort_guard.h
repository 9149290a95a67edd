// A reader library that checks itself with assertions can abort on a photo
// it was never meant to see, and that would end the whole program. While a
// TAbortGuard lives, an abort on its thread jumps back to the sigsetjmp of
// the read instead, which then ends as one that gave up; what the failed
// read allocated is lost. Each module holds its own copy.
#pragma once

#include <csetjmp>
#include <csignal>

namespace qrmodule {

inline thread_local sigjmp_buf* ReadInProgress = nullptr;

extern "C" inline void AbortedRead(int signal) {
  if (ReadInProgress != nullptr)
    siglongjmp(*ReadInProgress, 1);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

class TAbortGuard {
public:
  explicit TAbortGuard(sigjmp_buf& jump) {
    struct sigaction action {};
    action.sa_handler = AbortedRead;
    sigemptyset(&action.sa_mask);
    sigaction(SIGABRT, &action, &FPrevious);
    ReadInProgress = &jump;
  }
  ~TAbortGuard() {
    ReadInProgress = nullptr;
    sigaction(SIGABRT, &FPrevious, nullptr);
  }
  TAbortGuard(const TAbortGuard&) = delete;
  TAbortGuard& operator=(const TAbortGuard&) = delete;

private:
  struct sigaction FPrevious {};
};

} // namespace qrmodule
