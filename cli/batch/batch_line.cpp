#include "batch_line.h"

#include <sstream>
#include <system_error>
#include <tuple>

#include "cli_errors.h"
#include "data_input.h"
#include "payload_options.h"
#include "symbol_run.h"
#include "usage_text.h"

namespace qrcli {
namespace {

// "qrmaker-cli: line 12: "
std::string Prefix(const TBatchLine& line) {
  return std::string(ProgramName) + ": line " + std::to_string(line.Number) + ": ";
}

int MakeLine(const TCliOptions& options, const TBatchLine& line, qr::TGraphicsFactory& graphics,
             std::ostream& err) {
  if (line.TooLong) {
    throw EInputError("the line is longer than " + std::to_string(BatchLineLimit(options.Binary)) +
                      " bytes; its data could not fit in " + std::to_string(qr::MaxCount) +
                      " symbols");
  }
  if (!line.Error.empty())
    throw EInputError(line.Error);
  if (!line.Warning.empty())
    err << Prefix(line) << "warning: " << line.Warning << '\n';
  TTextNeeds needs = TextNeedsOf(options);
  needs.Utf8Only = options.BatchPayload && PayloadNeedsUtf8(options, line.PayloadFields);
  TSymbolData data =
      TextData(options.BatchPayload ? PayloadOfColumns(options, line.PayloadFields) : line.Text,
               options.Charset, "text", needs);
  if (options.BatchPayload)
    std::tie(data.LongestField, data.LongestFieldBytes) =
        LongestPayloadField(options, line.PayloadFields);
  TCliOptions lineOptions = options;
  lineOptions.OutputFile = line.OutputFile;
  if (line.Comment)
    lineOptions.CommentDown = line.Comment;
  if (line.CommentUp)
    lineOptions.CommentUp = line.CommentUp;
  // A batch line writes only its file: nothing goes to out.
  return MakeSymbols(lineOptions, data, graphics, err,
                     {err, Prefix(line), "Line=" + std::to_string(line.Number) + "\n"});
}

} // namespace

TLineOutcome MakeBatchLine(const TCliOptions& options, const TBatchLine& line,
                           qr::TGraphicsFactory& graphics) {
  std::ostringstream err;
  // The errors a single run reports with exit 2, here for this line alone.
  int status = exitBadInput;
  try {
    status =
        ReportingErrors(err, Prefix(line), [&] { return MakeLine(options, line, graphics, err); });
  } catch (const std::system_error& e) {
    // A line writes nothing to standard output, so this is no write error of it.
    err << Prefix(line) << "internal error: " << e.what() << '\n';
  }
  return {status, err.str()};
}

} // namespace qrcli
