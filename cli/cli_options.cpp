// The option table and the command-line scan.
#include "cli_options.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "cli_errors.h"
#include "clipboard_watch.h"
#include "option_values.h"
#include "vector_output.h"

namespace qrcli {
namespace {

using TApply = void (*)(TCliOptions&, const std::string& option, const std::string& value);

// One row of OptionTable: how an option is spelled, whether it takes a value, and the function
// that stores it. ScanOption looks at TakesValue before it calls Apply, so a flag's function gets
// an empty value. The option name passed to Apply is the long one with its dashes, even when the
// short form was typed.
struct TOptionSpec {
  std::string_view Long; // without "--"
  char Short;            // 0: no short form
  bool TakesValue;
  TApply Apply;
};

const TChoices LocationNames = {
    {"left", qr::locLeft}, {"center", qr::locCenter}, {"right", qr::locRight}};

// Picks the format from the last dot onwards, in lower case: 'Label.PNG' becomes '.png' and gives
// Png. A name with no dot, or with an ending not tested below, throws EUsageError.
TPictureFormat FormatOfName(const std::string& option, const std::string& path) {
  const auto dot = path.find_last_of('.');
  std::string extension = dot == std::string::npos ? "" : path.substr(dot);
  // The lambda takes unsigned char because std::tolower is undefined for negative values other
  // than EOF, which bytes above 0x7F become where char is signed.
  std::ranges::transform(extension, extension.begin(),
                         [](unsigned char c) { return std::tolower(c); });
  if (extension == ".bmp")
    return TPictureFormat::Bmp;
  if (extension == ".png")
    return TPictureFormat::Png;
  if (const auto vector = VectorFormatOfExtension(extension))
    return *vector;
  throw EUsageError(option + " needs a file name ending in .bmp, .png, .emf, .wmf or .svg, not '" +
                    path + "'");
}

// Sizes in pixels: large enough for any sheet, small enough that sums stay in int.
constexpr int MaxPixels = 100000;

// These functions just store values, so an option given twice keeps the last one. Rules that join
// two options, such as --mode with --count, cannot be checked here because the other option may
// still follow; ParseOptions checks them after the scan.
const TOptionSpec OptionTable[] = {
    {"help", 'h', false,
     [](TCliOptions& o, const std::string&, const std::string&) { o.Help = true; }},
    {"version", 0, false,
     [](TCliOptions& o, const std::string&, const std::string&) { o.ShowVersion = true; }},
    {"input", 'i', true,
     [](TCliOptions& o, const std::string&, const std::string& v) { o.InputFile = v; }},
    {"binary", 0, false,
     [](TCliOptions& o, const std::string&, const std::string&) { o.Binary = true; }},
    {"symversion", 'v', true,
     [](TCliOptions& o, const std::string& n, const std::string& v) {
       o.Version = IntegerIn(n, v, 1, 40);
     }},
    {"eclevel", 'l', true,
     [](TCliOptions& o, const std::string& n, const std::string& v) {
       o.Eclevel = ChoiceOf(n, v, {{"L", 0}, {"M", 1}, {"Q", 2}, {"H", 3}});
     }},
    {"emode", 0, true,
     [](TCliOptions& o, const std::string& n, const std::string& v) {
       // TextNeedsOf compares this number with qr::miByte, so the numbers here must agree with the
       // component's constants.
       o.Emode =
           ChoiceOf(n, v, {{"auto", -1}, {"numeric", 0}, {"alnum", 1}, {"byte", 2}, {"kanji", 3}});
     }},
    {"masktype", 0, true,
     [](TCliOptions& o, const std::string& n, const std::string& v) {
       o.Masktype = AutoOrIntegerIn(n, v, 0, 7);
     }},
    {"mode", 0, true,
     [](TCliOptions& o, const std::string& n, const std::string& v) {
       o.Mode = static_cast<qr::TQRMode>(ChoiceOf(
           n, v, {{"single", qr::qrSingle}, {"connect", qr::qrConnect}, {"plus", qr::qrPlus}}));
     }},
    {"count", 0, true,
     [](TCliOptions& o, const std::string& n, const std::string& v) {
       o.Count = IntegerIn(n, v, 1, qr::MaxCount);
     }},
    {"pxmag", 0, true,
     [](TCliOptions& o, const std::string& n, const std::string& v) {
       o.Pxmag = IntegerIn(n, v, 1, 10);
     }},
    {"pbm", 0, false, [](TCliOptions& o, const std::string&, const std::string&) { o.Pbm = true; }},
    {"info", 0, false,
     [](TCliOptions& o, const std::string&, const std::string&) { o.Info = true; }},
    {"watch-clipboard", 0, false,
     [](TCliOptions& o, const std::string&, const std::string&) { o.WatchClipboard = true; }},
    {"output", 'o', true,
     [](TCliOptions& o, const std::string& n, const std::string& v) {
       // The format comes first: an unknown ending throws, so OutputFile is not set here without
       // its OutputFormat.
       o.OutputFormat = FormatOfName(n, v);
       o.OutputFile = v;
     }},
    {"angle", 0, true,
     [](TCliOptions& o, const std::string& n, const std::string& v) {
       o.Angle = ChoiceOf(n, v, {{"0", 0}, {"90", 90}, {"180", 180}, {"270", 270}});
     }},
    {"reverse", 0, false,
     [](TCliOptions& o, const std::string&, const std::string&) { o.Reverse = true; }},
    {"column", 0, true,
     [](TCliOptions& o, const std::string& n, const std::string& v) {
       o.Column = IntegerIn(n, v, 1, qr::MaxColumn);
     }},
    {"comment-up", 0, true,
     [](TCliOptions& o, const std::string&, const std::string& v) { o.CommentUp = v; }},
    {"comment-down", 0, true,
     [](TCliOptions& o, const std::string&, const std::string& v) { o.CommentDown = v; }},
    {"comment-up-loc", 0, true,
     [](TCliOptions& o, const std::string& n, const std::string& v) {
       o.CommentUpLoc = static_cast<qr::TLocation>(ChoiceOf(n, v, LocationNames));
     }},
    {"comment-down-loc", 0, true,
     [](TCliOptions& o, const std::string& n, const std::string& v) {
       o.CommentDownLoc = static_cast<qr::TLocation>(ChoiceOf(n, v, LocationNames));
     }},
    {"numbering", 0, true,
     [](TCliOptions& o, const std::string& n, const std::string& v) {
       o.Numbering = static_cast<qr::TNumbering>(ChoiceOf(n, v,
                                                          {{"none", qr::nbrNone},
                                                           {"head", qr::nbrHead},
                                                           {"tail", qr::nbrTail},
                                                           {"ifvoid", qr::nbrIfVoid}}));
     }},
    {"color", 0, true,
     [](TCliOptions& o, const std::string& n, const std::string& v) {
       o.SymbolColor = ColourOf(n, v);
     }},
    {"back", 0, true,
     [](TCliOptions& o, const std::string& n, const std::string& v) {
       o.BackColor = ColourOf(n, v);
     }},
    {"transparent", 0, false,
     [](TCliOptions& o, const std::string&, const std::string&) { o.Transparent = true; }},
    {"space-up", 0, true,
     [](TCliOptions& o, const std::string& n, const std::string& v) {
       o.SpaceUp = IntegerIn(n, v, 0, MaxPixels);
     }},
    {"space-down", 0, true,
     [](TCliOptions& o, const std::string& n, const std::string& v) {
       o.SpaceDown = IntegerIn(n, v, 0, MaxPixels);
     }},
    {"space-left", 0, true,
     [](TCliOptions& o, const std::string& n, const std::string& v) {
       o.SpaceLeft = IntegerIn(n, v, 0, MaxPixels);
     }},
    {"space-right", 0, true,
     [](TCliOptions& o, const std::string& n, const std::string& v) {
       o.SpaceRight = IntegerIn(n, v, 0, MaxPixels);
     }},
    {"left", 0, true,
     [](TCliOptions& o, const std::string& n, const std::string& v) {
       o.Left = IntegerIn(n, v, 0, MaxPixels);
     }},
    {"top", 0, true,
     [](TCliOptions& o, const std::string& n, const std::string& v) {
       o.Top = IntegerIn(n, v, 0, MaxPixels);
     }},
    {"font", 0, true,
     [](TCliOptions& o, const std::string&, const std::string& v) { o.FontName = v; }},
    {"font-size", 0, true,
     [](TCliOptions& o, const std::string& n, const std::string& v) {
       o.FontSize = IntegerIn(n, v, 1, 500);
     }},
};

// Matches the whole name only: 'symv' does not find 'symversion'. Returns nullptr when no row
// matches.
const TOptionSpec* FindLong(std::string_view name) {
  const auto it = std::ranges::find(OptionTable, name, &TOptionSpec::Long);
  return it == std::end(OptionTable) ? nullptr : &*it;
}

// Rows without a short form hold 0, so a search for 0 would stop at the first of them, 'version'.
// The test of name turns that into no match.
const TOptionSpec* FindShort(char name) {
  const auto it = std::ranges::find(OptionTable, name, &TOptionSpec::Short);
  return name == 0 || it == std::end(OptionTable) ? nullptr : &*it;
}

// One TEXT at most; more usually means a text with spaces was not quoted.
void TakeText(TCliOptions& o, const std::vector<std::string>& texts) {
  if (texts.size() > 1) {
    throw EUsageError("more than one TEXT ('" + texts[0] + "', '" + texts[1] +
                      "'): quote a text that holds spaces");
  }
  if (!texts.empty())
    o.Text = texts[0];
}

// The pieces each mode allows, when both --mode and --count were given.
void CheckModeAndCount(const TCliOptions& o) {
  if (!o.Mode || !o.Count)
    return;
  const int c = *o.Count;
  // The last case, plus, has no upper limit of its own because the --count row already passes the
  // range 1 to qr::MaxCount.
  const bool fits = *o.Mode == qr::qrSingle    ? c == 1
                    : *o.Mode == qr::qrConnect ? c >= 2 && c <= 16
                                               : c >= 2;
  if (fits)
    return;
  // Indexed by the mode's numeric value, so the order must follow qr::TQRMode: single, connect,
  // plus. With --mode single and --count 3 the message reads '--mode single takes --count 1, not
  // 3'.
  static const char* const Allowed[] = {"--mode single takes --count 1",
                                        "--mode connect takes --count 2 to 16",
                                        "--mode plus takes --count 2 to 1024"};
  throw EUsageError(std::string(Allowed[*o.Mode]) + ", not " + std::to_string(c));
}

void CheckData(const TCliOptions& o) {
  // These tests ask whether a source was given, not whether it holds anything: an empty TEXT ("")
  // counts as data.
  if (o.Text && o.InputFile)
    throw EUsageError("give either TEXT or --input, not both");
  if (!o.Text && !o.InputFile)
    throw EUsageError("no data: give a TEXT or --input FILE");
}

// Scans one option at args[i]; advances i past a value taken from the next argument.
void ScanOption(TCliOptions& o, const std::vector<std::string>& args, std::size_t& i) {
  const std::string& arg = args[i];
  const bool isLong = arg.starts_with("--");
  const auto equals = isLong ? arg.find('=') : std::string::npos;
  // For '--count=3' equals is 7, and substr(2, 5) gives 'count'. Without a '=' equals is npos, and
  // npos - 2 is still large enough for substr to take the rest. A short option always has an
  // arg[1], since ParseOptions keeps a lone '-' as text.
  const TOptionSpec* option =
      isLong ? FindLong(std::string_view(arg).substr(2, equals - 2)) : FindShort(arg[1]);
  if (option == nullptr)
    throw EUsageError("unknown option '" + arg.substr(0, equals) + "'");

  const std::string name = "--" + std::string(option->Long);
  std::optional<std::string> attached;
  // '--comment-up=' attaches an empty string, which still counts as a value; only an option with
  // nothing attached looks to the next argument.
  if (isLong && equals != std::string::npos)
    attached = arg.substr(equals + 1);
  // Whatever follows the letter is the value: '-v5' gives '5', but '-v=5' gives '=5'.
  if (!isLong && arg.size() > 2)
    attached = arg.substr(2);

  if (!option->TakesValue) {
    // Short flags therefore cannot be run together: '-hv' is read as -h with the value 'v' and
    // refused.
    if (attached)
      throw EUsageError(name + " takes no value");
    option->Apply(o, name, "");
    return;
  }
  if (!attached && i + 1 >= args.size())
    throw EUsageError(name + " needs a value");
  // The next argument is taken as it stands, even if it begins with '-'. Only then does i advance,
  // so that the loop in ParseOptions does not read the value again as an option or a TEXT.
  option->Apply(o, name, attached ? *attached : args[++i]);
}

} // namespace

TCliOptions ParseOptions(const std::vector<std::string>& args) {
  TCliOptions o;
  std::vector<std::string> texts;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone '-' is a text here; the one in '--input -' does not reach this test, because
    // ScanOption has already taken it as the value.
    if (optionsEnded || arg == "-" || !arg.starts_with('-')) {
      texts.push_back(arg);
    } else if (arg == "--") {
      // From here on everything is text, so a TEXT that starts with a dash can be given, as in '--
      // -5'.
      optionsEnded = true;
    } else {
      ScanOption(o, args, i);
    }
  }
  // Returning before the checks lets --help work without any data. The scan has still run to its
  // end, so an unknown option is refused even beside --help.
  if (o.Help || o.ShowVersion)
    return o;
  TakeText(o, texts);
  // TakeText must come first, since CheckData looks at o.Text. A clipboard watch has its own
  // check, as CheckData would refuse it for naming no data.
  o.WatchClipboard ? CheckClipboardWatch(o) : CheckData(o);
  CheckModeAndCount(o);
  CheckVectorOutput(o);
  return o;
}

} // namespace qrcli
