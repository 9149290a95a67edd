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
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <system_error>

#include "file_replacement.h"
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

// 0 when every byte was written, an errno value otherwise.
int WriteAll(int fd, const std::uint8_t* bytes, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = write(fd, bytes + done, size - done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      return errno;
    done += std::size_t(n);
  }
  return 0;
}

// A stream buffer over a file descriptor that keeps the first write error
// (the stream then fails, so the producer's further writes are dropped).
// Seeking writes out what is buffered first.
class TFileStreamBuf : public std::streambuf {
public:
  explicit TFileStreamBuf(int fd) : FFd(fd) { setp(FBuffer, FBuffer + sizeof FBuffer); }
  // 0 once everything given has been written out, else the first errno value.
  int Finish() {
    Flush();
    return FError;
  }
  int Error() const { return FError; }

protected:
  int_type overflow(int_type ch) override {
    if (!Flush())
      return traits_type::eof();
    if (!traits_type::eq_int_type(ch, traits_type::eof()))
      sputc(traits_type::to_char_type(ch));
    return traits_type::not_eof(ch);
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    if (n > std::streamsize(sizeof FBuffer)) {
      if (!Flush() ||
          (FError = WriteAll(FFd, reinterpret_cast<const std::uint8_t*>(s), std::size_t(n))) != 0)
        return 0;
      return n;
    }
    return std::streambuf::xsputn(s, n);
  }
  int sync() override { return Flush() ? 0 : -1; }
  pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode) override {
    if (!Flush())
      return pos_type(off_type(-1));
    const int whence = dir == std::ios_base::beg   ? SEEK_SET
                       : dir == std::ios_base::cur ? SEEK_CUR
                                                   : SEEK_END;
    const off_t at = lseek(FFd, off_t(off), whence);
    if (at < 0)
      FError = errno;
    return pos_type(off_type(at));
  }
  pos_type seekpos(pos_type pos, std::ios_base::openmode which) override {
    return seekoff(off_type(pos), std::ios_base::beg, which);
  }

private:
  bool Flush() {
    if (FError == 0)
      FError = WriteAll(FFd, reinterpret_cast<const std::uint8_t*>(pbase()),
                        std::size_t(pptr() - pbase()));
    setp(FBuffer, FBuffer + sizeof FBuffer);
    return FError == 0;
  }

  int FFd;
  int FError = 0;
  char FBuffer[1 << 16];
};

// Writes the content into fd: 0 when all of it reached the file (and, with
// sync, the disk), else an errno value. An exception from produce passes,
// unless a failed write came first: then that is the reason (a producer
// that gave up because the stream failed would only hide it).
int WriteContent(int fd, const TContentWriter& produce, bool sync) {
  TFileStreamBuf buffer(fd);
  std::ostream out(&buffer);
  try {
    produce(out);
  } catch (...) {
    if (const int error = buffer.Error(); error != 0)
      return error;
    throw;
  }
  const int error = buffer.Finish();
  if (error != 0)
    return error;
  return !sync || fsync(fd) == 0 ? 0 : errno;
}

// Closes a descriptor on every path out, an exception included.
class TOpenFile {
public:
  explicit TOpenFile(int fd) : FFd(fd) {}
  ~TOpenFile() {
    if (FFd >= 0)
      close(FFd);
  }
  TOpenFile(const TOpenFile&) = delete;
  TOpenFile& operator=(const TOpenFile&) = delete;
  int Fd() const { return FFd; }
  // 0, or the errno value of a failed close.
  int Close() {
    const int result = close(FFd) == 0 ? 0 : errno;
    FFd = -1;
    return result;
  }

private:
  int FFd;
};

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
int WriteThroughNamedTemporary(const std::string& target, const TContentWriter& produce,
                               bool sync) {
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    const std::string temporary = TemporaryName(target, attempt);
    const TRemoveOnSignal cleanup(temporary);
    TOpenFile file(open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (file.Fd() < 0 && errno == EEXIST)
      continue;
    if (file.Fd() < 0)
      return errno;
    int error = 0;
    try {
      error = WriteContent(file.Fd(), produce, sync);
    } catch (...) {
      unlink(temporary.c_str());
      throw;
    }
    if (error == 0)
      error = KeepOwnerAndMode(file.Fd(), target);
    const int closed = file.Close();
    if (error == 0)
      error = closed;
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
int WriteThroughUnnamedFile(const std::string& target, const TContentWriter& produce, bool sync) {
  const TOpenFile file(open(FolderOf(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
  if (file.Fd() < 0)
    return errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL ? -1 : errno;
  // Give the file the mode an ordinary creation would have had.
  int error = fchmod(file.Fd(), 0666 & ~CurrentUmask()) == 0 ? 0 : errno;
  if (error == 0)
    error = WriteContent(file.Fd(), produce, sync);
  if (error == 0)
    error = KeepOwnerAndMode(file.Fd(), target);
  if (error == 0)
    error = LinkAndRename(file.Fd(), target);
  return error;
}

// A pipe or a device takes the content as it comes, in place: it is never
// replaced by a file. It cannot seek back, so the content is made first.
void WriteThrough(const std::string& path, const TContentWriter& produce) {
  const std::vector<std::uint8_t> bytes = ProducedBytes(produce);
  TOpenFile file(open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
  if (file.Fd() < 0)
    ThrowErrno("cannot write", path, errno);
  int error = WriteAll(file.Fd(), bytes.data(), bytes.size());
  const int closed = file.Close();
  if (error == 0)
    error = closed;
  if (error != 0)
    ThrowErrno("cannot write", path, error);
}

} // namespace

void WriteStreamedFile(const std::string& path, const TContentWriter& produce,
                       TTemporaryKind kind) {
  if (WayToWrite(path) == TWriteWay::WriteThrough) {
    WriteThrough(path, produce);
    return;
  }
  const std::string target = ResolveLinks(path);
  const std::string folder = FolderOf(target);
  RemoveStaleTemporaries(folder);
  const bool sync = !DeferSyncOf(target, folder);
  int error = kind == TTemporaryKind::Unnamed ? WriteThroughUnnamedFile(target, produce, sync) : -1;
  if (error == -1)
    error = WriteThroughNamedTemporary(target, produce, sync);
  if (error != 0)
    ThrowErrno("cannot write", path, error);
  if (sync)
    SyncFolder(folder);
}

void WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                         TTemporaryKind kind) {
  WriteStreamedFile(
      path,
      [bytes](std::ostream& out) {
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
      },
      kind);
}

std::vector<std::uint8_t> ProducedBytes(const TContentWriter& produce) {
  std::ostringstream out;
  produce(out);
  const std::string bytes = out.str();
  return {bytes.begin(), bytes.end()};
}

void WriteProducedFile(const std::string& path, const TContentWriter& produce) {
  try {
    WriteStreamedFile(path, produce);
  } catch (const std::system_error&) {
    throw; // already names the path
  } catch (const std::exception& e) {
    throw std::runtime_error("cannot write " + path + ": " + e.what());
  }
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
