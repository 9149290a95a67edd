// Whole-file reads and writes with errors that name the file and the reason.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace qr {

// How the new content waits beside the file until it is complete.
enum class TTemporaryKind {
  Unnamed, // O_TMPFILE, named only at the end; falls back to Named where unsupported
  Named,   // a "NAME.qrmaker-tmp-PID-N" file, removed on failure, SIGINT and SIGTERM
};

// Writes bytes to a new temporary file beside path, flushes it to disk and
// only then renames it over path, so an existing file survives any failure;
// then syncs the folder, so that the new name survives a power cut. A path
// that is a symbolic link is written through to the link's target. On
// failure nothing is left behind and std::runtime_error says "cannot write
// <path>: <reason>"; where the system gave the reason it is a
// std::system_error holding its errno value. An existing file's owner,
// group and permissions are kept (as far as the system lets the user give
// them); a read-only file is refused unless a TReplaceReadOnly lives. A
// pipe or character device at path is written into as it is, never
// replaced; a block device or socket is refused (see file_replacement.h).
// The first write into a folder removes the temporary names that killed
// writers left there (see stale_temporaries.h).
void WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                         TTemporaryKind kind = TTemporaryKind::Unnamed);

// Like WriteFileAtomically, for content made as it is written: produce
// writes into the stream, which goes straight into the temporary file
// through a small buffer, so a large file is never whole in memory. The
// stream may seek back (to complete a header once the sizes are known). A
// failure to write, or an exception from produce, leaves nothing behind; an
// exception from produce propagates after the clean-up.
using TContentWriter = std::function<void(std::ostream& out)>;
void WriteStreamedFile(const std::string& path, const TContentWriter& produce,
                       TTemporaryKind kind = TTemporaryKind::Unnamed);

// WriteStreamedFile with produce's errors reported like write errors,
// naming the path: for encoders whose failures are the file's.
void WriteProducedFile(const std::string& path, const TContentWriter& produce);

// The bytes produce writes, in memory: the same content a writer streams
// into a file, for the clipboard and for tests.
std::vector<std::uint8_t> ProducedBytes(const TContentWriter& produce);

// For writing many new files at once (a batch): while one lives, a file
// that does not exist yet is written without waiting for the disk, and its
// folder is remembered; when the last one ends, each file system written to
// is synced once, so that at the end every file is on disk as if each had
// been synced. A file that exists is still replaced only once its new
// content is on disk. Until the end, a power cut may leave a new file
// incomplete, never an old one. Guards may live in several threads.
class TDeferredSync {
public:
  TDeferredSync();
  // Ends the guard (if Finish has not): a sync failure goes unreported here.
  ~TDeferredSync();
  TDeferredSync(const TDeferredSync&) = delete;
  TDeferredSync& operator=(const TDeferredSync&) = delete;

  // Ends the guard now. When it was the last, syncs and throws
  // std::runtime_error "cannot sync <folder>: <reason>" if a file system
  // could not write out what it was given.
  void Finish();

private:
  bool FFinished = false;
};

// Throws std::runtime_error "cannot read <path>: <reason>" (a std::system_error
// where the system gave the reason).
std::vector<std::uint8_t> ReadWholeFile(const std::string& path);

// Encodes with encode() and writes the bytes atomically; an encoding failure
// is reported like a write failure, naming the path.
template <typename Encode> void WriteEncodedFile(const std::string& path, Encode encode) {
  std::vector<std::uint8_t> bytes;
  try {
    bytes = encode();
  } catch (const std::exception& e) {
    throw std::runtime_error("cannot write " + path + ": " + e.what());
  }
  WriteFileAtomically(path, bytes);
}

// Reads the whole file and decodes it with decode(bytes); a decoding failure
// is reported like a read failure, naming the path.
template <typename Decode> auto ReadDecodedFile(const std::string& path, Decode decode) {
  const std::vector<std::uint8_t> bytes = ReadWholeFile(path);
  try {
    return decode(bytes);
  } catch (const std::exception& e) {
    throw std::runtime_error("cannot read " + path + ": " + e.what());
  }
}

} // namespace qr
