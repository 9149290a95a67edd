// The one table of qrmaker-cli's options: each option's names, the values it
// takes and their range, where the value goes, how it sets the picture
// component, and its help line. The command-line scan, the component's
// settings and --help are all made from it.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "cli_options.h"
#include "option_values.h"
#include "qrcode.h"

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
  // For a setting of the picture component: writes what Store kept into it
  // (nothing when the option was not given). Run in table order, so a row
  // that moves another property's range (mode moves count) comes first.
  void (*Apply)(qr::TQRCode& code, const TCliOptions& options) = nullptr;
};

std::span<const TOptionSpec> OptionTable();

// "1..40", "auto|0..7", "L|M|Q|H" or "RRGGBB".
std::string AcceptedValues(const TOptionSpec& option);

// Reads value by the option's rule; throws EUsageError naming the option.
TOptionValue ReadOptionValue(const TOptionSpec& option, const std::string& value);

// Writes every component setting the options give, row by row; the others
// keep the component's values. Painting should be off (SymbolEnabled false),
// so that nothing regenerates yet. Comments and the font name are converted
// like TEXT (EInputError).
void ApplySettings(qr::TQRCode& code, const TCliOptions& options);

} // namespace qrcli
