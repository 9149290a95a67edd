#include "atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace qr {

namespace {

[[noreturn]] void ThrowErrno(const char* action, const std::string& path, int error) {
  throw std::runtime_error(std::string(action) + " " + path + ": " + std::strerror(error));
}

// Opens a temporary file next to path that did not exist before.
int CreateTemporary(const std::string& path, std::string& temporary) {
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = path + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST)
      return fd;
  }
  errno = EEXIST;
  return -1;
}

// 0 when every byte reached the disk, an errno value otherwise.
int WriteAllAndSync(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      return errno;
    done += std::size_t(n);
  }
  return fsync(fd) == 0 ? 0 : errno;
}

} // namespace

void WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
  std::string temporary;
  const int fd = CreateTemporary(path, temporary);
  if (fd < 0)
    ThrowErrno("cannot write", path, errno);

  int error = WriteAllAndSync(fd, bytes);
  struct stat existing {};
  if (error == 0 && stat(path.c_str(), &existing) == 0 && fchmod(fd, existing.st_mode & 07777) != 0)
    error = errno;
  if (close(fd) != 0 && error == 0)
    error = errno;
  if (error == 0 && rename(temporary.c_str(), path.c_str()) != 0)
    error = errno;
  if (error != 0) {
    unlink(temporary.c_str());
    ThrowErrno("cannot write", path, error);
  }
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
