/*
 * Builds the text of the usage screen and the version line, along with the prose that the screen
 * is put together from. UsageText walks the option table in order and passes each entry to
 * WriteOption, which takes its help from OptionHelp; the limits, exit statuses and examples
 * follow. The statuses and examples sit in constant tables that are also handed out as spans, so a
 * caller can lay out the same entries in another form. Nothing is printed here: the texts are
 * returned as strings.
 */
#include "usage_text.h"

#include <sstream>

#include "cli_limits.h"
#include "option_table.h"

#ifndef QRMAKER_VERSION
#error "QRMAKER_VERSION comes from the project version in CMakeLists.txt"
#endif

namespace qrcli {
namespace {

constexpr std::size_t HelpColumn = 26;

// "  -v, --symversion N" or "      --binary", padded to the help column.
std::string OptionNames(const TOptionSpec& option) {
  std::ostringstream names;
  if (option.Short != 0)
    names << "  -" << option.Short << ", ";
  else
    names << "      ";
  names << "--" << option.Long;
  if (!option.Meta.empty())
    names << ' ' << option.Meta;
  return names.str();
}

// The help is split at its line breaks, and the names are written along with its first line, so an
// option with empty help would not be listed at all.
void WriteOption(std::ostringstream& out, const TOptionSpec& option) {
  std::string names = OptionNames(option);
  std::istringstream lines(OptionHelp(option));
  std::string line;
  bool first = true;
  while (std::getline(lines, line)) {
    // Names of up to 24 characters share a line with the help and keep at least two spaces before
    // it: "  -v, --symversion N" has 20 and gets 6. Longer names take a line of their own.
    if (first && names.size() + 1 < HelpColumn) {
      out << names << std::string(HelpColumn - names.size(), ' ') << line << '\n';
    } else {
      if (first)
        out << names << '\n';
      out << std::string(HelpColumn, ' ') << line << '\n';
    }
    first = false;
  }
}

// Lines of text, each indented; continuation lines of an entry deeper.
void WriteIndented(std::ostringstream& out, std::string_view first, std::string_view text,
                   std::size_t indent) {
  // For the columns to line up, first must be exactly indent characters wide, as "  0  " is for an
  // indent of 5.
  std::istringstream lines{std::string(text)};
  std::string line;
  for (bool isFirst = true; std::getline(lines, line); isFirst = false)
    out << (isFirst ? std::string(first) : std::string(indent, ' ')) << line << '\n';
}

constexpr TExitStatus Statuses[] = {
    {0, "every symbol was made"},
    {1, "the data does not fit the version and level, or the fixed mode cannot\n"
        "represent it (the message names the piece and the reason)"},
    {2, "usage error, unreadable input, data over the limits, text with no\n"
        "Shift_JIS form, a picture too large or that cannot be written, or\n"
        "output that cannot be written"},
    {3, "--check read a symbol back differently from how it was made, or\n"
        "not at all; --read found no symbol in a picture or a series with\n"
        "pieces missing"},
};

// Raw strings, so that quotes and the \001 for printf appear just as they are typed in a shell.
constexpr std::string_view ExampleLines[] = {
    R"(qrmaker-cli "Hello, world")",
    R"(qrmaker-cli -l H --info "01234567")",
    R"(qrmaker-cli --count 3 --comment-down part --numbering tail -o parts.png "text")",
    R"(printf 'raw\001bytes' | qrmaker-cli -i - --pbm)",
    R"(qrmaker-cli -l M --pxmag 4 --comment-down "Invoice 42" -o invoice.svg "INV-42")",
    R"(qrmaker-cli --watch-clipboard -o latest.png)",
    R"(qrmaker-cli --batch labels.txt -l M --pxmag 4 -o 'label-{n}.png')",
};

} // namespace

std::string VersionText() {
  return std::string(ProgramName) + " " + QRMAKER_VERSION + "\n";
}

std::span<const TExitStatus> ExitStatuses() {
  return Statuses;
}
std::span<const std::string_view> Examples() {
  return ExampleLines;
}

std::string LimitsText() {
  return "the data is at most " + std::to_string(MaxDataBytes) + " bytes (" +
         std::to_string(qr::MaxCount) + " symbols of " + std::to_string(qr::MaxPieceBytes) +
         ");\na picture at most " + std::to_string(MaxPicturePixels) +
         " pixels, a bitmap at most " + std::to_string(MaxBitmapPixels) +
         " (a half of that turned or mirrored, a third transparent, a quarter both).";
}

std::string OptionHelp(const TOptionSpec& option) {
  std::string text(option.Help);
  // Only the first "{}" is filled in; help without one is returned unchanged.
  if (const auto at = text.find("{}"); at != std::string::npos)
    text.replace(at, 2, AcceptedValues(option));
  return text;
}

std::string UsageText() {
  std::ostringstream out;
  out << "Usage: " << ProgramName << " [OPTIONS] [TEXT]\n" << Summary << '\n';
  for (const TOptionSpec& option : OptionTable()) {
    // An empty section continues the group above, while a single space starts a new group with a
    // blank line but no heading.
    if (!option.Section.empty())
      out << '\n' << (option.Section == " " ? "" : std::string(option.Section) + "\n");
    // TEXT is an argument and not an option, so its entry is slipped in just ahead of --input.
    if (option.Long == "input")
      WriteIndented(out, "  TEXT" + std::string(HelpColumn - 6, ' '), TextHelp, HelpColumn);
    WriteOption(out, option);
  }
  out << "\nLimits: " << LimitsText() << "\n\nExit status:\n";
  for (const TExitStatus& status : Statuses)
    WriteIndented(out, "  " + std::to_string(status.Code) + "  ", status.Meaning, 5);
  out << "\nExamples:\n";
  for (std::string_view example : ExampleLines)
    out << "  " << example << '\n';
  return out.str();
}

} // namespace qrcli
