/*
 * Deletes one file if SIGINT or SIGTERM arrives during a scope. The constructor copies the path
 * into a static buffer, installs the handler and arms it last, so the handler never reads a
 * half-written path; the destructor disarms before restoring the previous handlers.
 */
#include "temporary_cleanup.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace qr {

namespace {

// The handler may only touch what is ready before it is armed.
char PendingPath[PATH_MAX];
volatile sig_atomic_t Armed = 0;
struct sigaction PreviousInt {};
struct sigaction PreviousTerm {};

extern "C" void RemoveAndRaise(int signal) {
  if (Armed)
    unlink(PendingPath);
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  // The signal is blocked while its handler runs, so the raised one takes its default action once
  // the handler returns.
  raise(signal);
}

} // namespace

TRemoveOnSignal::TRemoveOnSignal(const std::string& path) {
  const std::size_t n = std::min(path.size(), sizeof PendingPath - 1);
  std::memcpy(PendingPath, path.data(), n);
  PendingPath[n] = '\0';
  struct sigaction action {};
  action.sa_handler = RemoveAndRaise;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, &PreviousInt);
  sigaction(SIGTERM, &action, &PreviousTerm);
  Armed = 1;
}

TRemoveOnSignal::~TRemoveOnSignal() {
  Armed = 0;
  sigaction(SIGINT, &PreviousInt, nullptr);
  sigaction(SIGTERM, &PreviousTerm, nullptr);
}

} // namespace qr
