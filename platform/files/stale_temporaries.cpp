/*
 * Builds temporary names that carry the writer's process id, and later uses that id to tell
 * leftovers from work in progress. A sweep parses each name in a folder, checks the file's type
 * and owner, and probes the process before unlinking. The set of visited folders is shared by all
 * threads, under a mutex.
 */
#include "stale_temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>

namespace qr {
namespace {

std::mutex CleanedLock;
std::set<std::string> CleanedFolders;

// Whether the folder is cleaned by this call (the first for it).
bool FirstVisit(const std::string& folder) {
  const std::lock_guard lock(CleanedLock);
  return CleanedFolders.insert(folder).second;
}

// The whole text must be digits: "42x", an empty text and an overflowing number all give nullopt.
std::optional<unsigned long> Number(std::string_view digits) {
  unsigned long value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
    return std::nullopt;
  return value;
}

// The process id in a temporary name: "<target>.qrmaker-tmp-<pid>-<n>".
std::optional<pid_t> WriterOf(std::string_view name) {
  // The last infix counts, as a target's own name may contain one; "a.qrmaker-tmp-4242-7" leaves
  // the tail "4242-7", hence pid 4242.
  const auto infix = name.rfind(TemporaryInfix);
  if (infix == std::string_view::npos || infix == 0)
    return std::nullopt;
  const std::string_view tail = name.substr(infix + std::string_view(TemporaryInfix).size());
  const auto dash = tail.find('-');
  const std::optional<unsigned long> pid = Number(tail.substr(0, dash));
  // To kill, 0 or a negative pid means a process group, so neither may get through.
  if (dash == std::string_view::npos || !Number(tail.substr(dash + 1)) || !pid || *pid == 0 ||
      *pid > 0x7FFFFFFF)
    return std::nullopt;
  return pid_t(*pid);
}

bool HasEnded(pid_t pid) {
  // Signal 0 only probes; EPERM means the process exists, so its file stays.
  return kill(pid, 0) != 0 && errno == ESRCH;
}

} // namespace

std::string TemporaryNameFor(const std::string& target, unsigned number) {
  return target + TemporaryInfix + std::to_string(getpid()) + "-" + std::to_string(number);
}

void RemoveStaleTemporaries(const std::string& folder) {
  if (!FirstVisit(folder))
    return;
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
  if (!dir)
    return; // the write itself reports what is wrong with the folder
  const int fd = dirfd(dir.get());
  while (const dirent* entry = readdir(dir.get())) {
    const std::optional<pid_t> writer = WriterOf(entry->d_name);
    struct stat status {};
    // Links are not followed, so a symbolic link is never taken for a regular file.
    if (!writer || fstatat(fd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(status.st_mode) || status.st_uid != geteuid() || !HasEnded(*writer))
      continue;
    unlinkat(fd, entry->d_name, 0);
  }
}

} // namespace qr
