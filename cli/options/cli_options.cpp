// The option table and the command-line scan.
#include "cli_options.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>

#include "cli_errors.h"
#include "compact_options.h"
#include "label_checks.h"
#include "option_checks.h"
#include "option_table.h"
#include "output_names.h"
#include "payload_options.h"

namespace qrcli {
namespace {

const TOptionSpec* FindLong(std::string_view name) {
  const auto table = OptionTable();
  const auto it = std::ranges::find(table, name, &TOptionSpec::Long);
  return it == table.end() ? nullptr : &*it;
}

const TOptionSpec* FindShort(char name) {
  const auto table = OptionTable();
  const auto it = std::ranges::find(table, name, &TOptionSpec::Short);
  return name == 0 || it == table.end() ? nullptr : &*it;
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

// --read takes pictures where a run takes TEXT, and no option of making.
TCliOptions& CheckRead(TCliOptions& o, const std::vector<std::string>& images) {
  if (images.empty())
    throw EUsageError("--read needs at least one IMAGE ('-' reads standard input)");
  if (o.InputFile || o.BatchFile || o.WatchClipboard || o.Pbm || o.Check)
    throw EUsageError("--read makes no symbols: no --input, --batch, --watch-clipboard, --pbm or "
                      "--check beside it");
  if (std::ranges::count(images, "-") > 1)
    throw EUsageError("--read takes standard input ('-') once");
  if (o.SplitFolder && o.OutputFile)
    throw EUsageError("give either --split or --output with --read, not both");
  o.Images = images;
  return o;
}

// A .csv or .tsv batch is read as the table it is unless --batch-format
// says otherwise.
void TakeBatchFormatFromName(TCliOptions& o) {
  if (o.BatchFormat || !o.BatchFile)
    return;
  std::string extension = std::filesystem::path(*o.BatchFile).extension().string();
  std::ranges::transform(extension, extension.begin(),
                         [](unsigned char c) { return char(std::tolower(c)); });
  if (extension == ".csv")
    o.BatchFormat = TBatchFormat::Csv;
  else if (extension == ".tsv")
    o.BatchFormat = TBatchFormat::Tsv;
}

// The pieces each mode allows, when both --mode and --count were given.
void CheckModeAndCount(const TCliOptions& o) {
  if (!o.Mode || !o.Count)
    return;
  const int c = *o.Count;
  const bool fits = *o.Mode == qr::qrSingle    ? c == 1
                    : *o.Mode == qr::qrConnect ? c >= 2 && c <= qr::MaxConnectCount
                                               : c >= 2;
  if (fits)
    return;
  static const char* const Allowed[] = {"--mode single takes --count 1",
                                        "--mode connect takes --count 2 to 16",
                                        "--mode plus takes --count 2 to 1024"};
  throw EUsageError(std::string(Allowed[*o.Mode]) + ", not " + std::to_string(c));
}

// The format the --output name asks for; a batch's name is a pattern.
void CheckOutput(TCliOptions& o) {
  CheckLabels(o);
  if (o.Labels.Active()) {
    if (o.OutputFile)
      o.OutputFormat = FormatOfName(*o.OutputFile);
    return;
  }
  if (o.BatchFile)
    return CheckBatch(o);
  if (o.Jobs)
    throw EUsageError("--jobs is for --batch");
  if (o.BatchFormat)
    throw EUsageError("--batch-format is for --batch");
  if (o.OutputFile)
    o.OutputFormat = FormatOfName(*o.OutputFile);
}

void CheckData(const TCliOptions& o) {
  if (o.PayloadKind)
    return; // the payload options make the data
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
  const TOptionSpec* option =
      isLong ? FindLong(std::string_view(arg).substr(2, equals - 2)) : FindShort(arg[1]);
  if (option == nullptr)
    throw EUsageError("unknown option '" + arg.substr(0, equals) + "'");

  const std::string name = "--" + std::string(option->Long);
  std::optional<std::string> attached;
  if (isLong && equals != std::string::npos)
    attached = arg.substr(equals + 1);
  if (!isLong && arg.size() > 2)
    attached = arg.substr(2);

  if (option->Kind == TValueKind::Flag) {
    if (attached)
      throw EUsageError(name + " takes no value");
    option->Store(o, {});
    return;
  }
  if (option->Kind == TValueKind::OptionalText) {
    // The value is the next word unless that is an option or there is none.
    const bool next = !attached && i + 1 < args.size() && !args[i + 1].starts_with('-');
    option->Store(o, {0, attached ? *attached : next ? args[++i] : ""});
    return;
  }
  if (!attached && i + 1 >= args.size())
    throw EUsageError(name + " needs a value");
  option->Store(o, ReadOptionValue(*option, attached ? *attached : args[++i]));
}

} // namespace

TCliOptions ParseOptions(const std::vector<std::string>& args) {
  TCliOptions o;
  std::vector<std::string> texts;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnded || arg == "-" || !arg.starts_with('-')) {
      texts.push_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else {
      ScanOption(o, args, i);
    }
  }
  if (o.Help || o.ShowVersion || o.Labels.ListWord)
    return o;
  if (o.Read)
    return CheckRead(o, texts);
  if (o.Partial && !o.SplitFolder && !o.ReadText && !o.Labels.Printer)
    throw EUsageError("--partial is for --read, or for --print of label sheets");
  if (o.SplitFolder || o.ReadText || o.RawTerminal)
    throw EUsageError(std::string(o.SplitFolder ? "--split"
                                  : o.ReadText  ? "--text"
                                                : "--raw") +
                      " is for --read");
  TakeText(o, texts);
  TakeBatchFormatFromName(o);
  CheckPayloadOptions(o);
  CheckOutput(o);
  if (!o.Labels.Active())
    ResolveModuleSize(o); // a label's module is exact, not whole pixels
  if (!o.BatchFile && !o.Labels.Active())
    o.WatchClipboard ? CheckClipboardWatch(o) : CheckData(o);
  CheckModeAndCount(o);
  CheckVectorOutput(o);
  CheckSymbology(o);
  CheckStyle(o);
  if (!o.Labels.Active()) {
    ChooseDefaultModuleSize(o);
    CheckFontPixels(o);
  }
  return o;
}

} // namespace qrcli
