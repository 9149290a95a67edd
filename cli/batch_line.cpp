#include "batch_line.h"

#include <memory>
#include <sstream>

#include "cli_errors.h"
#include "data_input.h"
#include "info_output.h"
#include "netpbm_output.h"
#include "output_names.h"
#include "picture_output.h"
#include "symbol_check.h"
#include "symbol_generation.h"
#include "usage_text.h"

namespace qrcli {
namespace {

// "qrmaker-cli: line 12: "
std::string Prefix(const TBatchLine& line) {
  return std::string(ProgramName) + ": line " + std::to_string(line.Number) + ": ";
}

// --info: the line's Name=value block, headed by its number.
void WriteLineInfo(const TCliOptions& options, const TBatchLine& line, const qr::TQRCode& code,
                   std::ostream& err) {
  if (!options.Info)
    return;
  err << "Line=" << line.Number << '\n';
  WriteInfo(err, code);
}

int MakeSymbols(const TCliOptions& options, const TBatchLine& line, const std::string& data,
                qr::TGraphicsFactory& graphics, std::ostream& err) {
  // A new component for every line, so that nothing one line sets carries
  // over to the next: the files do not depend on which thread made them.
  const auto code = std::make_unique<qr::TQRCode>(graphics); // too large for the stack
  const TGenerationResult result = GenerateSymbols(*code, options, data);
  if (options.Binary && !code->BinaryOperation())
    err << Prefix(line)
        << "warning: the data has a malformed tilde escape; it is encoded as it is\n";
  if (!result.Made) {
    WriteLineInfo(options, line, *code, err);
    err << Prefix(line) << result.Failure << '\n';
    return exitNotMade;
  }
  if (options.OutputFormat == TPictureFormat::Pbm)
    WriteNetpbmSymbols(*code, options);
  else
    WritePicture(*code, options);
  WriteLineInfo(options, line, *code, err); // the output built the symbols: the mask is known
  if (!options.Check)
    return exitMade;
  const std::string difference = CheckWrittenSymbols(options, *code);
  if (difference.empty())
    return exitMade;
  err << Prefix(line) << "check failed: " << difference << '\n';
  return exitCheckFailed;
}

int MakeLine(const TCliOptions& options, const TBatchLine& line, qr::TGraphicsFactory& graphics,
             std::ostream& err) {
  if (line.TooLong) {
    throw EInputError("the line is longer than " + std::to_string(BatchLineLimit(options.Binary)) +
                      " bytes; its data could not fit in " + std::to_string(qr::MaxCount) +
                      " symbols");
  }
  const std::string data = ToShiftJis(line.Text, "text");
  TCliOptions lineOptions = options;
  lineOptions.OutputFile = NameOfLine(*options.OutputFile, line.Number);
  return MakeSymbols(lineOptions, line, data, graphics, err);
}

} // namespace

TLineOutcome MakeBatchLine(const TCliOptions& options, const TBatchLine& line,
                           qr::TGraphicsFactory& graphics) {
  std::ostringstream err;
  int status = exitMade;
  // The errors a single run reports with exit 2, here for this line alone.
  try {
    status = MakeLine(options, line, graphics, err);
  } catch (const EInputError& e) {
    err << Prefix(line) << e.what() << '\n';
    status = exitBadInput;
  } catch (const qr::EQRSheetSizeError& e) {
    err << Prefix(line) << e.what() << '\n';
    status = exitBadInput;
  } catch (const std::bad_alloc&) {
    err << Prefix(line) << "out of memory\n";
    status = exitBadInput;
  } catch (const std::length_error& e) {
    err << Prefix(line) << e.what() << '\n'; // a bitmap larger than the platform makes
    status = exitBadInput;
  } catch (const std::exception& e) {
    err << Prefix(line) << "internal error: " << e.what() << '\n';
    status = exitBadInput;
  }
  return {status, err.str()};
}

} // namespace qrcli
