#include "file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <stdexcept>

namespace qr {

namespace {

std::atomic<int> ReadOnlyReplacers = 0;

// Root may write any file, so the permissions speak for the owner: a file
// whose owner may not write it is read-only for everyone, as editors take it.
bool IsReadOnly(const struct stat& info, const std::string& path) {
  if ((info.st_mode & S_IWUSR) == 0)
    return true;
  return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES;
}

// What a file that is neither regular nor a folder is, for the refusal.
const char* KindOf(mode_t mode) {
  return S_ISBLK(mode) ? "a block device" : S_ISSOCK(mode) ? "a socket" : "not a regular file";
}

} // namespace

EReadOnlyFile::EReadOnlyFile(const std::string& path)
    : std::system_error(EACCES, std::generic_category(), "cannot write " + path),
      FMessage("cannot write " + path + ": the file is read-only") {}

TWriteWay WayToWrite(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode))
    return TWriteWay::Replace; // nothing there yet, or what the rename itself refuses
  if (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode))
    return TWriteWay::WriteThrough;
  if (!S_ISREG(info.st_mode))
    throw std::runtime_error("cannot write " + path + ": it is " + KindOf(info.st_mode) +
                             ", which is never written over");
  if (ReadOnlyReplacers.load() == 0 && IsReadOnly(info, path))
    throw EReadOnlyFile(path);
  return TWriteWay::Replace;
}

int KeepOwnerAndMode(int fd, const std::string& target) {
  struct stat old {};
  struct stat made {};
  if (stat(target.c_str(), &old) != 0 || fstat(fd, &made) != 0)
    return 0; // a new file: the owner and mode of its making
  // The owner first: a change of owner clears the set-user-ID bits.
  if ((old.st_uid != made.st_uid || old.st_gid != made.st_gid) &&
      fchown(fd, old.st_uid, old.st_gid) != 0) {
    if (errno != EPERM)
      return errno;
    // A user may still give the file a group of their own.
    if (old.st_gid != made.st_gid && fchown(fd, uid_t(-1), old.st_gid) != 0 && errno != EPERM)
      return errno;
  }
  return fchmod(fd, old.st_mode & 07777) == 0 ? 0 : errno;
}

TReplaceReadOnly::TReplaceReadOnly(bool active) : FActive(active) {
  if (FActive)
    ++ReadOnlyReplacers;
}

TReplaceReadOnly::~TReplaceReadOnly() {
  if (FActive)
    --ReadOnlyReplacers;
}

} // namespace qr
