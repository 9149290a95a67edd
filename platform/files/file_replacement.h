// What a write finds at its path, whether it may replace it, and what the
// new file keeps of the old one.
#pragma once

#include <string>
#include <system_error>

namespace qr {

// How a write goes to what is at its path.
enum class TWriteWay {
  Replace,      // no file yet, or a regular file: a new file is renamed over it
  WriteThrough, // a pipe or a character device: written into as it is, never replaced
};

// The refusal of a read-only file: a std::system_error with EACCES (so that a
// caller that words the system's reasons says "permission denied"), whose
// message says that the file is read-only.
class EReadOnlyFile : public std::system_error {
public:
  explicit EReadOnlyFile(const std::string& path);
  const char* what() const noexcept override { return FMessage.c_str(); }

private:
  std::string FMessage;
};

// How a write to path goes (path's links followed). Throws
// std::runtime_error "cannot write <path>: ..." for a block device or a
// socket (never written over), and EReadOnlyFile for a regular file the
// user may not write (or whose owner may not: root writes any file) while
// no TReplaceReadOnly lives.
TWriteWay WayToWrite(const std::string& path);

// Gives the new file fd the owner, group and permissions of target when it
// exists. An owner or group the user may not give a file away to is left
// as it is (the system allows that only to root); 0 or an errno value.
int KeepOwnerAndMode(int fd, const std::string& target);

// While one made active lives (anywhere in the process), read-only files
// are replaced like others: a --force of the command line.
class TReplaceReadOnly {
public:
  explicit TReplaceReadOnly(bool active = true);
  ~TReplaceReadOnly();
  TReplaceReadOnly(const TReplaceReadOnly&) = delete;
  TReplaceReadOnly& operator=(const TReplaceReadOnly&) = delete;

private:
  bool FActive;
};

} // namespace qr
