// The component's stored settings: a plain text description, one
// "Name = Value" line per stored property, in the order they are applied.
//
// Writing omits what equals its stored default (texts when empty, read-only
// properties always, events without a handler); reading applies each line in
// order through the normal property writes, so every line takes effect at once.
#pragma once

#include <functional>
#include <map>
#include <stdexcept>
#include <string>

#include "qrcode.h"

namespace qr {

// The largest control a description may ask for: its picture is made at that size.
inline constexpr std::int32_t MaxStoredSide = 100000;
inline constexpr std::int64_t MaxStoredArea = 100000000;

class EStoredSettingsError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Event handlers by the names a description refers to.
struct THandlerTable {
  std::map<std::string, std::function<void(TQRCode&, bool)>> Watch;
};

std::string WriteStoredSettings(const TQRCode& code);

// Throws EStoredSettingsError naming the line for an unknown property or a
// malformed value; lines before it have been applied.
void ReadStoredSettings(TQRCode& code, const std::string& text, const THandlerTable& handlers = {});

// Quoting of texts (any bytes) in a description.
std::string QuoteText(const std::string& bytes);
std::string UnquoteText(const std::string& quoted); // throws EStoredSettingsError

} // namespace qr
