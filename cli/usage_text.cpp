/*
 * Builds the --help and --version texts as strings; nothing is printed here. UsageText walks the
 * option table in order, so the table decides the sequence and grouping of the help, and
 * WriteOption lays each entry out in two columns. Accepted values and limits are filled in from
 * the table and the limit constants, while the exit statuses and examples are fixed text to be
 * kept in step by hand.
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

// Only the first {} is replaced; help without one comes back unchanged and values goes unused.
std::string WithValues(std::string_view help, const std::string& values) {
  std::string text(help);
  if (const auto at = text.find("{}"); at != std::string::npos)
    text.replace(at, 2, values);
  return text;
}

// Each line of the help is indented to HelpColumn. Names of up to 24 characters share the first
// line, which leaves at least two spaces: "  -v, --symversion N" has 20 and gets 6. Longer names
// take a line of their own. An option with empty help writes nothing, not even its names.
void WriteOption(std::ostringstream& out, const TOptionSpec& option) {
  std::string names = OptionNames(option);
  std::istringstream lines(WithValues(option.Help, AcceptedValues(option)));
  std::string line;
  bool first = true;
  while (std::getline(lines, line)) {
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

constexpr const char* Head = R"(Usage: qrmaker-cli [OPTIONS] [TEXT]
Makes QR Code symbols from TEXT or from the bytes of a file.
)";

// Padded by hand to HelpColumn, so it must change along with it.
constexpr const char* TextLine = R"(  TEXT                    UTF-8 text, converted to Shift_JIS (code page 932);
                          a character with no Shift_JIS form is an error
)";

constexpr const char* Tail = R"(
Exit status:
  0  every symbol was made
  1  the data does not fit the version and level, or the fixed mode cannot
     represent it (the message names the piece and the reason)
  2  usage error, unreadable input, data over the limits, text with no
     Shift_JIS form, a picture too large or that cannot be written, or
     output that cannot be written

Examples:
  qrmaker-cli "Hello, world"
  qrmaker-cli -l H --info "01234567"
  qrmaker-cli --count 3 -o series.png --comment-down "part" --numbering tail "a longer text"
  printf 'raw\001bytes' | qrmaker-cli -i - --pbm
)";

} // namespace

std::string VersionText() {
  return std::string(ProgramName) + " " + QRMAKER_VERSION + "\n";
}

std::string UsageText() {
  std::ostringstream out;
  out << Head;
  for (const TOptionSpec& option : OptionTable()) {
    // An empty section continues the current group; a single space sets off a new one with a blank
    // line but no heading.
    if (!option.Section.empty())
      out << '\n' << (option.Section == " " ? "" : std::string(option.Section) + "\n");
    // TEXT goes just ahead of --input, below any heading that entry opens.
    if (option.Long == "input")
      out << TextLine;
    WriteOption(out, option);
  }
  out << "\nLimits: the data is at most " << MaxDataBytes << " bytes (" << qr::MaxCount
      << " symbols of " << qr::MaxPieceBytes << "); a picture at most\n"
      << MaxPicturePixels << " pixels.\n";
  out << Tail;
  return out.str();
}

} // namespace qrcli
