// Reading option values; each throws EUsageError naming the option, what it
// takes and what it was given.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "graphics.h"

namespace qrcli {

// A whole number low..high, written in decimal digits with an optional sign.
int IntegerIn(const std::string& option, const std::string& value, int low, int high);

// A decimal number low..high such as "0.5" or "2".
double DecimalIn(const std::string& option, const std::string& value, double low, double high);

// "auto" (case-insensitive) as -1, else a whole number low..high (low >= 0).
int AutoOrIntegerIn(const std::string& option, const std::string& value, int low, int high);

// One of the names (case-insensitive); returns the value paired with it.
using TChoices = std::vector<std::pair<std::string, int>>;
int ChoiceOf(const std::string& option, const std::string& value, const TChoices& choices);

// "RRGGBB" in hex, optionally after '#'.
qr::TColor ColourOf(const std::string& option, const std::string& value);

} // namespace qrcli
