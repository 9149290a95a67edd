/*
 * Builds the manual page and the bash completion script as strings, both by walking OptionTable,
 * so a new option reaches each without a change here. ManualPage writes the fixed parts and, for
 * each option, a heading when its section asks for one and then its entry. BashCompletion offers
 * the option names, with ChoiceCases supplying what may follow an option that takes a value. Help
 * and other free text goes through Roff first, so that it prints as written instead of acting as
 * markup.
 */
#include "reference_pages.h"

#include <cctype>
#include <sstream>

#include "option_table.h"
#include "usage_text.h"

#ifndef QRMAKER_VERSION
#error "QRMAKER_VERSION comes from the project version in CMakeLists.txt"
#endif

namespace qrcli {
namespace {

// Text as roff reads it: backslashes and hyphens escaped, line breaks
// folded into spaces, and no line that starts with a control character.
std::string Roff(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '\\')
      out += "\\e";
    else if (c == '-')
      out += "\\-";
    else if (c == '\n')
      out += ' ';
    else
      out += c;
  }
  // "\&" prints nothing but keeps a leading '.' or quote from being read as a request. Only the
  // first character needs it, since line breaks have already become spaces.
  if (!out.empty() && (out[0] == '.' || out[0] == '\''))
    out.insert(0, "\\&");
  return out;
}

// "Output (without --pbm ...):" -> heading "Output", note "without --pbm ...".
void WriteSection(std::ostringstream& out, std::string_view section) {
  std::string title(section);
  std::string note;
  if (const auto open = title.find(" ("); open != std::string::npos) {
    note = title.substr(open + 2);
    title.resize(open);
    // Cutting at the last ')' also drops the colon after it. A title without a note keeps its
    // colon until the test below removes it.
    if (const auto close = note.rfind(')'); close != std::string::npos)
      note.resize(close);
  }
  if (!title.empty() && title.back() == ':')
    title.pop_back();
  out << ".SS " << Roff(title) << '\n';
  if (!note.empty()) {
    // The note becomes a sentence of its own, so its first letter is raised; the check for an
    // empty note makes note[0] valid.
    note[0] = char(std::toupper(static_cast<unsigned char>(note[0])));
    out << Roff(note) << ".\n";
  }
}

void WriteOption(std::ostringstream& out, const TOptionSpec& option) {
  // .TP takes the next line as the tag and what follows as the indented text, so all the names
  // must stay on one line, with the help on the line after.
  out << ".TP\n";
  if (option.Short != 0)
    out << "\\fB\\-" << option.Short << "\\fR, ";
  out << "\\fB\\-\\-" << Roff(option.Long) << "\\fR";
  if (!option.Meta.empty())
    out << " \\fI" << Roff(option.Meta) << "\\fR";
  out << '\n' << Roff(OptionHelp(option)) << '\n';
}

// The words of the options that take one of a fixed list of values.
std::string ChoiceCases() {
  std::ostringstream out;
  for (const TOptionSpec& option : OptionTable()) {
    std::string names = "--" + std::string(option.Long);
    // Joined with '|', both forms share one case pattern, such as "-x|--example)".
    if (option.Short != 0)
      names = std::string("-") + option.Short + "|" + names;
    // A flag gets no case at all, because the word after it is not its value; completion then goes
    // on as for any other word.
    if (option.Kind == TValueKind::Choice) {
      out << "    " << names << ")\n      COMPREPLY=($(compgen -W \"";
      for (std::size_t i = 0; i < option.Choices.size(); ++i)
        out << (i ? " " : "") << option.Choices[i].first;
      out << "\" -- \"$cur\"))\n      return ;;\n";
    } else if (option.Meta == "FILE") {
      // "compopt -o filenames" makes bash treat the replies as file names, quoting special
      // characters and adding a slash to folders.
      out << "    " << names << ")\n      compopt -o filenames\n"
          << "      COMPREPLY=($(compgen -f -- \"$cur\"))\n      return ;;\n";
    } else if (option.Kind != TValueKind::Flag) {
      // Returning with no replies keeps option names from being offered where a value belongs.
      out << "    " << names << ")\n      return ;;\n"; // a number or a text of the user's
    }
  }
  return out.str();
}

} // namespace

std::string ManualPage() {
  std::ostringstream out;
  out << ".TH QRMAKER\\-CLI 1 \"\" \"qrmaker " << QRMAKER_VERSION << "\" \"User Commands\"\n"
      << ".SH NAME\n"
      << ProgramName << " \\- make QR Code symbols from text or bytes\n"
      << ".SH SYNOPSIS\n.B " << ProgramName << "\n[\\fIOPTIONS\\fR] [\\fITEXT\\fR]\n"
      << ".SH DESCRIPTION\n"
      << Roff(Summary) << "\n.PP\n"
      << "Without \\fB\\-\\-pbm\\fR or \\fB\\-\\-output\\fR the symbols are drawn in the "
         "terminal.\n"
      << ".TP\n\\fITEXT\\fR\n"
      << Roff(TextHelp) << ".\n"
      << ".SH OPTIONS\n";
  for (const TOptionSpec& option : OptionTable()) {
    // A section of one space stands for the heading "Other", and an empty one leaves the option
    // under the heading before it.
    if (!option.Section.empty() && option.Section != " ")
      WriteSection(out, option.Section);
    else if (option.Section == " ")
      out << ".SS Other\n";
    WriteOption(out, option);
  }
  out << ".SH LIMITS\nThe " << Roff(LimitsText()) << "\n.SH \"EXIT STATUS\"\n";
  for (const TExitStatus& status : ExitStatuses())
    out << ".TP\n.B " << status.Code << '\n' << Roff(status.Meaning) << '\n';
  out << ".SH EXAMPLES\n";
  // .nf and .fi turn line filling off and on again, so an example is not wrapped into a paragraph.
  for (std::string_view example : Examples())
    out << ".PP\n.nf\n" << Roff(example) << "\n.fi\n";
  out << ".SH \"SEE ALSO\"\n\\fBqrmaker\\fR(1), the maker window; "
         "\\fBqrmaker\\-clipwatch\\fR(1).\n";
  return out.str();
}

std::string BashCompletion() {
  std::ostringstream words;
  for (const TOptionSpec& option : OptionTable()) {
    // The position is above zero once a name has been written, so only the first goes without a
    // space before it.
    words << (words.tellp() > 0 ? " " : "") << "--" << option.Long;
    if (option.Short != 0)
      words << " -" << option.Short;
  }
  std::ostringstream out;
  // The case on the previous word comes first and returns for options that take a value; the
  // option names are offered only past it, and only when the current word starts with '-'.
  out << "# bash completion for " << ProgramName << ", made from its table of options.\n"
      << "_qrmaker_cli() {\n"
      << "  local cur=${COMP_WORDS[COMP_CWORD]}\n"
      << "  local prev=${COMP_WORDS[COMP_CWORD-1]}\n"
      << "  case $prev in\n"
      << ChoiceCases() << "  esac\n"
      << "  if [[ $cur == -* ]]; then\n"
      << "    COMPREPLY=($(compgen -W \"" << words.str() << "\" -- \"$cur\"))\n"
      << "  fi\n"
      << "}\n"
      << "complete -F _qrmaker_cli " << ProgramName << '\n';
  return out.str();
}

} // namespace qrcli
