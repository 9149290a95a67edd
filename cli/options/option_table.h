// The one table of qrmaker-cli's options: each option's names, the values it
// takes and their range, where the value goes, and its help line. The
// command-line scan and --help are made from it; the symbols' job is made
// from what it stored (symbol_job.h).
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "cli_options.h"
#include "option_values.h"

namespace qrcli {

enum class TValueKind {
  Flag,          // no value
  Text,          // any text
  OptionalText,  // a text when the next word is not an option, else ""
  Integer,       // Low..High
  AutoOrInteger, // "auto" or Low..High
  Choice,        // one of Choices
  Colour,        // RRGGBB
};

// A value read by its option's rule: Number for numbers and choices, Text for texts.
struct TOptionValue {
  int Number = 0;
  std::string Text;
};

struct TOptionSpec {
  std::string_view Section; // a heading printed above the option in --help, or empty
  std::string_view Long;    // without "--"
  char Short;               // 0: no short form
  std::string_view Meta;    // the value's name in --help
  TValueKind Kind;
  int Low;
  int High;
  TChoices Choices;
  // Help lines, '\n' between them; "{}" stands for the accepted values.
  std::string_view Help;
  void (*Store)(TCliOptions& options, const TOptionValue& value);
};

std::span<const TOptionSpec> OptionTable();

// "1..40", "auto|0..7", "L|M|Q|H" or "RRGGBB".
std::string AcceptedValues(const TOptionSpec& option);

// Reads value by the option's rule; throws EUsageError naming the option.
TOptionValue ReadOptionValue(const TOptionSpec& option, const std::string& value);

} // namespace qrcli
