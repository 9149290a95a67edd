// Tilde escapes and the division on any text: the data holds no more bytes
// than the text, ends in four zero bytes, and every division passes the
// parameter check with pieces inside the data.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "encoder_work.h"
#include "qr_encoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2)
    return 0;
  auto encoder = std::make_unique<qr::TQREncoder>();
  encoder->SetCount(1 + (data[0] | (data[1] & 3) << 8)); // 1..1024
  encoder->SetMode(static_cast<qr::TQRMode>(data[1] >> 6 > 2 ? 2 : data[1] >> 6));
  encoder->SetCode({reinterpret_cast<const char*>(data + 2), size - 2});
  encoder->SetBinaryOperation(true);
  encoder->LoadCode();
  const auto length = static_cast<std::size_t>(encoder->Len());
  if (length > encoder->Code().size() || encoder->Work().Data.size() != length + 4)
    __builtin_trap();
  for (std::size_t i = length; i < length + 4; ++i)
    if (encoder->Work().Data[i] != 0)
      __builtin_trap();
  // A text without escapes, or with a malformed one, is taken as it is.
  if (!encoder->BinaryOperation() &&
      !std::equal(encoder->Code().begin(), encoder->Code().end(), encoder->Work().Data.begin(),
                  [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; }))
    __builtin_trap();
  encoder->DivideData();
  encoder->CheckParameters(); // throws on a division that breaks its own rules
  std::size_t total = 0;
  for (std::int32_t k = 1; k <= encoder->Count(); ++k)
    total += encoder->PieceBytes(k).size();
  if (total != length)
    __builtin_trap();
  return 0;
}
