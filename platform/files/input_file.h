// Files that come from outside the program (logos, templates, pictures,
// data, settings): never read past a limit set for their kind, and never
// waited on without end. A FIFO opens without waiting for a writer; a pipe
// or device that gives nothing (a FIFO no writer opens) for a while is
// given up on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qr {

// A kind of input file: what messages call it, the most of it that is read,
// and whether a pipe or character device may stand in for it (read with the
// same cap, and given up on after InputIdleSeconds without a byte).
struct TInputKind {
  std::string_view What; // "logo file"
  std::uint64_t MaxBytes = 0;
  bool Streams = false;
};

inline constexpr int InputIdleSeconds = 30;

// "cannot read PATH: a KIND of more than N MB": a reader with a message of
// its own for the limit tells it apart.
class EInputTooLarge : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The file's type in words ("a FIFO", "a character device", "a folder"), or
// empty for a regular file; for messages.
std::string FileTypeName(unsigned mode);

// One input file, open for reading. Throws std::runtime_error "cannot read
// PATH: REASON" when it cannot be opened, is a folder, or is anything but a
// regular file (following links) when the kind takes no streams; a regular
// file larger than kind.MaxBytes is refused before it is read.
class TInputFile {
public:
  TInputFile(const std::string& path, const TInputKind& kind);
  ~TInputFile();
  TInputFile(const TInputFile&) = delete;
  TInputFile& operator=(const TInputFile&) = delete;

  bool Regular() const { return FRegular; }
  // Up to size bytes, 0 at the end. Throws "cannot read PATH: ..." on a read
  // error, or when a pipe or device gave nothing for InputIdleSeconds.
  std::size_t Read(void* to, std::size_t size);
  // Throws EInputTooLarge.
  [[noreturn]] void ThrowTooLarge() const;

private:
  void WaitForBytes() const;

  std::string FPath;
  TInputKind FKind;
  int FFd = -1;
  bool FRegular = false;
};

// The whole file, at most kind.MaxBytes; throws as TInputFile does, and
// "cannot read PATH: a KIND of more than N MB" for a longer one.
std::vector<std::uint8_t> ReadInputFile(const std::string& path, const TInputKind& kind);

// What ReadInputFile would refuse, found without reading: for readers that
// open the file themselves (Qt's picture reader, the settings file). Only a
// regular file passes; a path that does not exist passes too when
// missingIsFine (a settings file not written yet). Throws like TInputFile.
void CheckInputFile(const std::string& path, const TInputKind& kind, bool missingIsFine = false);

// Whether path names a regular file (following links), without opening it:
// folder scans skip the rest.
bool IsRegularFile(const std::string& path);

} // namespace qr
