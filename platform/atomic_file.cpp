#include "atomic_file.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>

#include "stale_temporaries.h"
#include "temporary_cleanup.h"

namespace qr {

namespace {

// A std::system_error, so that a caller can tell the reason by its errno value
// (to say it in its own language) while the message stays the same text.
[[noreturn]] void ThrowErrno(const char* action, const std::string& path, int error) {
  throw std::system_error(error, std::generic_category(), std::string(action) + " " + path);
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos)
    return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a write to path lands in: a symbolic link is followed to its
// target (also a target that does not exist yet), so the link stays a link.
std::string ResolveLinks(const std::string& path) {
  std::string current = path;
  for (int depth = 0; depth < 40; ++depth) {
    char target[PATH_MAX];
    const ssize_t n = readlink(current.c_str(), target, sizeof target - 1);
    if (n < 0)
      return current; // not a link (or nothing there yet)
    const std::string next(target, std::size_t(n));
    current = next.starts_with('/') ? next : FolderOf(current) + "/" + next;
  }
  ThrowErrno("cannot write", path, ELOOP);
}

// The guards alive, and the folders of the new files written meanwhile.
std::mutex DeferredLock;
int DeferredGuards = 0;
std::set<std::string> DeferredFolders;

// Whether target is a new file whose syncs wait for the end of the guards;
// remembers its folder if so.
bool DeferSyncOf(const std::string& target, const std::string& folder) {
  const std::lock_guard lock(DeferredLock);
  struct stat existing {};
  if (DeferredGuards == 0 || lstat(target.c_str(), &existing) == 0 || errno != ENOENT)
    return false;
  DeferredFolders.insert(folder);
  return true;
}

// 0 when every byte was written (and, with sync, reached the disk), an errno value otherwise.
int WriteAll(int fd, std::span<const std::uint8_t> bytes, bool sync) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      return errno;
    done += std::size_t(n);
  }
  return !sync || fsync(fd) == 0 ? 0 : errno;
}

// Gives the new file the permissions of the file it replaces.
int KeepPermissions(int fd, const std::string& target) {
  struct stat existing {};
  if (stat(target.c_str(), &existing) == 0 && fchmod(fd, existing.st_mode & 07777) != 0)
    return errno;
  return 0;
}

// A rename is durable only once the folder that holds the names is synced.
void SyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
}

std::string TemporaryName(const std::string& target, unsigned attempt) {
  static std::atomic<unsigned> counter = 0; // files are written from several threads at once
  return TemporaryNameFor(target, ++counter + attempt);
}

// Gives the complete unnamed file (open with O_TMPFILE) a temporary name and
// renames it over target. Only between the two steps does a name exist that
// a kill could leave behind, and a signal handler removes it there.
int LinkAndRename(int fd, const std::string& target) {
  const std::string fdPath = "/proc/self/fd/" + std::to_string(fd);
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    const std::string temporary = TemporaryName(target, attempt);
    const TRemoveOnSignal cleanup(temporary);
    if (linkat(AT_FDCWD, fdPath.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) != 0) {
      if (errno == EEXIST)
        continue;
      return errno;
    }
    if (rename(temporary.c_str(), target.c_str()) != 0) {
      const int error = errno;
      unlink(temporary.c_str());
      return error;
    }
    return 0;
  }
  return EEXIST;
}

// The fallback where the file system has no unnamed files: a named
// temporary file that a signal handler removes on SIGINT and SIGTERM.
int WriteThroughNamedTemporary(const std::string& target, std::span<const std::uint8_t> bytes,
                               bool sync) {
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    const std::string temporary = TemporaryName(target, attempt);
    const TRemoveOnSignal cleanup(temporary);
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST)
      continue;
    if (fd < 0)
      return errno;
    int error = WriteAll(fd, bytes, sync);
    if (error == 0)
      error = KeepPermissions(fd, target);
    if (close(fd) != 0 && error == 0)
      error = errno;
    if (error == 0 && rename(temporary.c_str(), target.c_str()) != 0)
      error = errno;
    if (error != 0)
      unlink(temporary.c_str());
    return error;
  }
  return EEXIST;
}

// The process's umask, read without changing it (umask() can only be read
// by setting it, which would race with other threads creating files).
mode_t CurrentUmask() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("Umask:"))
      return mode_t(std::stoul(line.substr(6), nullptr, 8));
  }
  const mode_t mask = umask(022);
  umask(mask);
  return mask;
}

// -1 when the file system cannot make unnamed files, else 0 or an errno value.
int WriteThroughUnnamedFile(const std::string& target, std::span<const std::uint8_t> bytes,
                            bool sync) {
  const int fd = open(FolderOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0)
    return errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL ? -1 : errno;
  // Give the file the mode an ordinary creation would have had.
  int error = fchmod(fd, 0666 & ~CurrentUmask()) == 0 ? 0 : errno;
  if (error == 0)
    error = WriteAll(fd, bytes, sync);
  if (error == 0)
    error = KeepPermissions(fd, target);
  if (error == 0)
    error = LinkAndRename(fd, target);
  close(fd);
  return error;
}

} // namespace

void WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                         TTemporaryKind kind) {
  const std::string target = ResolveLinks(path);
  const std::string folder = FolderOf(target);
  RemoveStaleTemporaries(folder);
  const bool sync = !DeferSyncOf(target, folder);
  int error = kind == TTemporaryKind::Unnamed ? WriteThroughUnnamedFile(target, bytes, sync) : -1;
  if (error == -1)
    error = WriteThroughNamedTemporary(target, bytes, sync);
  if (error != 0)
    ThrowErrno("cannot write", path, error);
  if (sync)
    SyncFolder(folder);
}

TDeferredSync::TDeferredSync() {
  const std::lock_guard lock(DeferredLock);
  ++DeferredGuards;
}

TDeferredSync::~TDeferredSync() {
  if (FFinished)
    return;
  try {
    Finish();
  } catch (const std::runtime_error&) {
    // The caller is leaving on another error already.
  }
}

void TDeferredSync::Finish() {
  if (FFinished)
    return;
  FFinished = true;
  std::set<std::string> folders;
  {
    const std::lock_guard lock(DeferredLock);
    if (--DeferredGuards == 0)
      folders.swap(DeferredFolders);
  }
  // syncfs writes out the whole file system of the folder: the files'
  // contents, their names and the folders' entries, in one call per folder.
  // It reports a write-back error that happened since the folder was opened
  // as well as its own; the first failure is thrown once all are synced.
  std::string failure;
  for (const std::string& folder : folders) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int error = fd < 0 ? errno : syncfs(fd) == 0 ? 0 : errno;
    if (fd >= 0)
      close(fd);
    if (error != 0 && failure.empty())
      failure = "cannot sync " + folder + ": " + std::strerror(error);
  }
  if (!failure.empty())
    throw std::runtime_error(failure);
}

std::vector<std::uint8_t> ReadWholeFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    ThrowErrno("cannot read", path, errno);
  std::vector<std::uint8_t> bytes;
  std::uint8_t buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0) {
      const int error = errno;
      close(fd);
      ThrowErrno("cannot read", path, error);
    }
    if (n == 0)
      break;
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  close(fd);
  return bytes;
}

} // namespace qr
