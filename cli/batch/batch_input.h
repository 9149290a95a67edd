// The lines of a --batch file, read as a stream: one line in memory at a
// time, however large the file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "payloads.h"

namespace qrcli {

struct TBatchLine {
  std::int64_t Number = 0; // 1 for the first line of the file
  std::string Text;        // without its line end ("\n", "\r\n" or "\r")
  bool TooLong = false;    // longer than the reader's limit; Text is then empty

  // Set by the record reader (batch_records.h): Text is then UTF-8 and these
  // are the line's own settings.
  std::optional<std::string> Comment;   // drawn below the symbol
  std::optional<std::string> CommentUp; // drawn above it
  std::string Copies;                   // the copies column as written (label sheets read it)
  std::string OutputFile;               // the file the line writes
  std::string Error;                    // why the line cannot be made, when it cannot
  std::string Warning;                  // what the user should know of a line still made
  qr::payload::TFields PayloadFields;   // with --payload, the row's fields (Text is then empty)
};

// The bytes of a line longer than 3 bytes of UTF-8 for each data byte the
// symbols can hold cannot give data that fits; such lines are read to their
// end and dropped, not held.
std::int64_t BatchLineLimit(bool binary);

class TBatchReader {
public:
  // path "-" reads standardInput. Throws EInputError naming the file when it
  // cannot be opened. lineLimit: the longest line text kept, in bytes.
  TBatchReader(const std::string& path, std::istream& standardInput, std::int64_t lineLimit);
  ~TBatchReader();
  TBatchReader(const TBatchReader&) = delete;
  TBatchReader& operator=(const TBatchReader&) = delete;

  // The next line that holds anything: empty lines are skipped, though they
  // count in the line numbers. nullopt at the end of the input. Throws
  // EInputError naming the file on a read error.
  std::optional<TBatchLine> Next();

  // How far the lines handed out reach into the file, and the file's size
  // when it is a regular file (for a progress figure).
  std::int64_t BytesConsumed() const { return FConsumed; }
  std::optional<std::int64_t> Size() const { return FSize; }
  // The longest line text kept.
  std::int64_t Limit() const { return FLimit; }

private:
  bool Fill();
  std::size_t ReadSome(char* buffer, std::size_t size);

  std::string FName; // for messages: the path, or "standard input"
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> FFile;
  std::istream* FStandardInput = nullptr;
  std::int64_t FLimit;
  std::optional<std::int64_t> FSize;
  std::vector<char> FBuffer;
  std::size_t FPos = 0;
  std::size_t FEnd = 0;
  bool FAtEnd = false;
  bool FAfterCr = false; // the last line ended at a "\r", which a "\n" may follow
  std::int64_t FLineNumber = 0;
  std::int64_t FConsumed = 0;
};

} // namespace qrcli
