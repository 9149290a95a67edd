// The lines of a --batch file from any bytes: the first byte sets the line
// limit, the rest is the file. Every line handed out holds no line feed and
// no carriage return (each ends a line), is within the limit (or marked too
// long and empty), is not empty, and comes in order; together with the empty
// lines skipped, they account for no more than the input, and the reader
// consumes all of it.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "batch_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1)
    return 0;
  const std::int64_t limit = data[0];
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  std::istringstream in(bytes);
  qrcli::TBatchReader reader("-", in, limit);
  std::int64_t lastNumber = 0;
  std::size_t rebuilt = 0; // bytes of the input the lines account for, at least
  while (const auto line = reader.Next()) {
    if (line->Number <= lastNumber || line->Text.find_first_of("\r\n") != std::string::npos ||
        std::int64_t(line->Text.size()) > limit || (line->TooLong && !line->Text.empty()) ||
        (!line->TooLong && line->Text.empty()))
      __builtin_trap();
    rebuilt += line->Text.size() + std::size_t(line->Number - lastNumber); // + its line ends
    lastNumber = line->Number;
  }
  if (reader.BytesConsumed() != std::int64_t(bytes.size()) || rebuilt > bytes.size() + 1)
    __builtin_trap();
  return 0;
}
