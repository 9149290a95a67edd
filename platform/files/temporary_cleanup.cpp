#include "temporary_cleanup.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>

namespace qr {

namespace {

// The handler may only touch what is ready before it is armed: each slot's
// path is written first, then its flag is set with release order, and the
// handler reads a path only under a set flag. Lock-free atomics are safe in
// a signal handler; the mutex is never taken there.
constexpr int SlotCount = 64;

// Every member is initialised, so the slots are constant-initialised zeros:
// nothing runs at start-up, and the pages are touched only when used.
struct TSlot {
  char Path[PATH_MAX] = {};
  std::atomic<int> Armed{0};
};
static_assert(std::atomic<int>::is_always_lock_free);

TSlot Slots[SlotCount];

// Which slots are taken, and the handlers from before the first one.
std::mutex Guard;
std::condition_variable SlotFreed;
bool Taken[SlotCount] = {};
int TakenCount = 0;
struct sigaction PreviousInt {};
struct sigaction PreviousTerm {};
struct sigaction PreviousHangup {};

extern "C" void RemoveAndRaise(int signal) {
  for (TSlot& slot : Slots) {
    if (slot.Armed.load(std::memory_order_acquire))
      unlink(slot.Path);
  }
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  raise(signal);
}

void InstallHandlers() {
  struct sigaction action {};
  action.sa_handler = RemoveAndRaise;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, &PreviousInt);
  sigaction(SIGTERM, &action, &PreviousTerm);
  sigaction(SIGHUP, &action, &PreviousHangup);
}

void RestoreHandlers() {
  sigaction(SIGINT, &PreviousInt, nullptr);
  sigaction(SIGTERM, &PreviousTerm, nullptr);
  sigaction(SIGHUP, &PreviousHangup, nullptr);
}

int TakeSlot() {
  std::unique_lock lock(Guard);
  SlotFreed.wait(lock, [] { return TakenCount < SlotCount; });
  const int slot = int(std::find(Taken, Taken + SlotCount, false) - Taken);
  Taken[slot] = true;
  if (TakenCount++ == 0)
    InstallHandlers();
  return slot;
}

} // namespace

TRemoveOnSignal::TRemoveOnSignal(const std::string& path) : FSlot(TakeSlot()) {
  TSlot& slot = Slots[FSlot];
  const std::size_t n = std::min(path.size(), sizeof slot.Path - 1);
  std::memcpy(slot.Path, path.data(), n);
  slot.Path[n] = '\0';
  slot.Armed.store(1, std::memory_order_release);
}

TRemoveOnSignal::~TRemoveOnSignal() {
  Slots[FSlot].Armed.store(0, std::memory_order_release);
  {
    const std::lock_guard lock(Guard);
    Taken[FSlot] = false;
    if (--TakenCount == 0)
      RestoreHandlers();
  }
  SlotFreed.notify_one();
}

} // namespace qr
