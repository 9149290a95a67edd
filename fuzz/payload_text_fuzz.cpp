// Any decoded text through the payload reader: it never fails, and a
// payload it finds, written again from its fields, is read back as the same
// kind (or refused with an error that names a field); the fields read back
// then hold: written once more, they are read back value for value. (The
// first writing may put a value in its written form: a mail body's lone CR
// becomes a CR LF line end.)
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "payloads.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<qr::payload::TPayload> payload = qr::payload::ParsePayload(text);
  if (!payload)
    return 0;
  try {
    const std::string again = qr::payload::PayloadText(payload->Kind, payload->Fields);
    const std::optional<qr::payload::TPayload> reread = qr::payload::ParsePayload(again);
    if (!reread || reread->Kind != payload->Kind)
      __builtin_trap();
    const std::string third = qr::payload::PayloadText(reread->Kind, reread->Fields);
    const std::optional<qr::payload::TPayload> stable = qr::payload::ParsePayload(third);
    if (!stable || *stable != *reread)
      __builtin_trap();
  } catch (const qr::payload::EPayloadError& e) {
    if (e.Field().empty())
      __builtin_trap();
  }
  return 0;
}
