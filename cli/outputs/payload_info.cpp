/*
 * Parses a text as a payload and prints its kind and fields as key=value lines, with each value
 * escaped to stay on its own line.
 */
#include "payload_info.h"

#include "payloads.h"

namespace qrcli {
namespace {

// A value on one line.
std::string OneLine(std::string_view value) {
  std::string line;
  for (const char c : value) {
    // Backslashes are doubled as well, so that a real line end and a literal backslash followed by
    // n stay distinct.
    if (c == '\\')
      line += "\\\\";
    else if (c == '\n')
      line += "\\n";
    else if (c == '\r')
      line += "\\r";
    else
      line += c;
  }
  return line;
}

} // namespace

void WritePayloadInfo(std::ostream& out, std::string_view text) {
  const std::optional<qr::payload::TPayload> payload = qr::payload::ParsePayload(text);
  if (!payload)
    return;
  out << "Payload=" << payload->Kind << '\n';
  for (const qr::payload::TField& field : payload->Fields)
    out << "Payload." << field.Name << '=' << OneLine(field.Value) << '\n';
}

} // namespace qrcli
