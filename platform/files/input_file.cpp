#include "input_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace qr {
namespace {

[[noreturn]] void ThrowCannotRead(const std::string& path, const std::string& why) {
  throw std::runtime_error("cannot read " + path + ": " + why);
}

[[noreturn]] void ThrowErrno(const std::string& path, int error) {
  throw std::system_error(error, std::generic_category(), "cannot read " + path);
}

std::string Amount(std::uint64_t bytes) {
  if (bytes % (1u << 20) == 0)
    return std::to_string(bytes >> 20) + " MB";
  return std::to_string(bytes) + " bytes";
}

[[noreturn]] void ThrowTooLargeFile(const std::string& path, const TInputKind& kind) {
  throw EInputTooLarge("cannot read " + path + ": a " + std::string(kind.What) + " of more than " +
                       Amount(kind.MaxBytes));
}

// Refuses what the kind does not take, from the file's status.
void CheckType(const std::string& path, const struct stat& status, const TInputKind& kind) {
  if (S_ISREG(status.st_mode)) {
    if (std::uint64_t(status.st_size) > kind.MaxBytes)
      ThrowTooLargeFile(path, kind);
    return;
  }
  if (S_ISDIR(status.st_mode))
    ThrowErrno(path, EISDIR);
  const bool stream = S_ISFIFO(status.st_mode) || S_ISCHR(status.st_mode);
  if (!kind.Streams || !stream)
    ThrowCannotRead(path, FileTypeName(status.st_mode) + ", not a regular file");
}

} // namespace

std::string FileTypeName(unsigned mode) {
  switch (mode & S_IFMT) {
  case S_IFREG:
    return "";
  case S_IFDIR:
    return "a folder";
  case S_IFIFO:
    return "a FIFO";
  case S_IFCHR:
    return "a character device";
  case S_IFBLK:
    return "a block device";
  case S_IFSOCK:
    return "a socket";
  default:
    return "a special file";
  }
}

TInputFile::TInputFile(const std::string& path, const TInputKind& kind) : FPath(path), FKind(kind) {
  // The type is looked at before the open: opening a device can do things.
  struct stat status {};
  if (stat(path.c_str(), &status) != 0)
    ThrowErrno(path, errno);
  CheckType(path, status, kind);
  // Without O_NONBLOCK a FIFO's open waits for a writer, for ever if none comes.
  FFd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (FFd < 0)
    ThrowErrno(path, errno);
  // The file may have been swapped since the stat: its open self decides.
  if (fstat(FFd, &status) != 0) {
    const int error = errno;
    close(FFd);
    ThrowErrno(path, error);
  }
  try {
    CheckType(path, status, kind);
  } catch (...) {
    close(FFd);
    throw;
  }
  FRegular = S_ISREG(status.st_mode);
}

TInputFile::~TInputFile() {
  close(FFd);
}

std::size_t TInputFile::Read(void* to, std::size_t size) {
  for (;;) {
    if (!FRegular)
      WaitForBytes();
    const ssize_t n = read(FFd, to, size);
    if (n >= 0)
      return std::size_t(n);
    if (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)
      ThrowErrno(FPath, errno);
  }
}

// A pipe or device is waited on, a while: a FIFO's writer may come after the
// open (until one has come, the FIFO is neither readable nor ended).
void TInputFile::WaitForBytes() const {
  pollfd wait{FFd, POLLIN, 0};
  int ready = 0;
  do {
    ready = poll(&wait, 1, InputIdleSeconds * 1000);
  } while (ready < 0 && errno == EINTR);
  if (ready < 0)
    ThrowErrno(FPath, errno);
  if (ready == 0)
    ThrowCannotRead(FPath, "nothing came for " + std::to_string(InputIdleSeconds) + " seconds");
}

void TInputFile::ThrowTooLarge() const {
  ThrowTooLargeFile(FPath, FKind);
}

std::vector<std::uint8_t> ReadInputFile(const std::string& path, const TInputKind& kind) {
  TInputFile file(path, kind);
  std::vector<std::uint8_t> bytes;
  std::uint8_t buffer[65536];
  for (;;) {
    const std::size_t n = file.Read(buffer, sizeof buffer);
    if (n == 0)
      return bytes;
    if (bytes.size() + n > kind.MaxBytes)
      file.ThrowTooLarge();
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
}

void CheckInputFile(const std::string& path, const TInputKind& kind, bool missingIsFine) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) {
    if (errno == ENOENT && missingIsFine)
      return;
    ThrowErrno(path, errno);
  }
  CheckType(path, status, {kind.What, kind.MaxBytes, false});
}

bool IsRegularFile(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

} // namespace qr
