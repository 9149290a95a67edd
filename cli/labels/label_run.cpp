#include "label_run.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <unistd.h>

#include "batch_input.h"
#include "batch_progress.h"
#include "batch_records.h"
#include "batch_text.h"
#include "caption_fonts.h"
#include "cli_errors.h"
#include "label_output.h"
#include "label_pages.h"
#include "option_checks.h"
#include "template_catalog.h"

namespace qrcli {
namespace {

// A PDF for --print without --output, removed after.
class TPrintTemporary {
public:
  TPrintTemporary() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = (std::filesystem::path(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") /
                           "qrmaker-labels-XXXXXX.pdf")
                              .string();
    const int fd = mkstemps(pattern.data(), 4);
    if (fd < 0) {
      const int error = errno;
      throw EInputError("cannot make a temporary file for printing in " +
                        std::filesystem::path(pattern).parent_path().string() + ": " +
                        std::strerror(error) + " (TMPDIR names another folder)");
    }
    close(fd);
    FPath = pattern;
  }
  ~TPrintTemporary() {
    std::error_code ignored;
    std::filesystem::remove(FPath, ignored);
  }
  TPrintTemporary(const TPrintTemporary&) = delete;
  TPrintTemporary& operator=(const TPrintTemporary&) = delete;
  const std::string& Path() const { return FPath; }

private:
  std::string FPath;
};

// Messages of the rows, each with its line, between progress lines.
class TRowMessages {
public:
  TRowMessages(std::ostream& err, TBatchProgress& progress) : FErr(err), FProgress(progress) {}
  void Report(std::int64_t line, int status, const std::string& why) {
    FProgress.Clear();
    FErr << ProgramName << ": line " << line << ": " << why << '\n';
    FWorst = std::max(FWorst, status);
  }
  int Worst() const { return FWorst; }

private:
  std::ostream& FErr;
  TBatchProgress& FProgress;
  int FWorst = 0;
};

int WritePages(const TCliOptions& o, const qrlayout::TSheetLayout& sheet, TLabelJobs* jobs,
               TRowMessages& messages, const std::function<void(const TLabelPages&)>& progress) {
  TCaptionFonts fonts(o.FontName.value_or(""));
  TLabelPages pages(sheet, o, fonts, jobs,
                    [&](std::int64_t line, int status, const std::string& why) {
                      messages.Report(line, status, why);
                    });
  if (!pages.More())
    throw EInputError("the batch gives no labels: nothing written");
  std::optional<TPrintTemporary> temporary;
  if (!o.OutputFile)
    temporary.emplace();
  const std::string& path = o.OutputFile ? *o.OutputFile : temporary->Path();
  const qr::TFileFormat format = o.OutputFile ? o.OutputFormat : qr::TFileFormat::Pdf;
  WriteLabelPages(pages, sheet, format, path, DpiOf(o), [&] { progress(pages); });
  if (o.Labels.Printer)
    PrintPdf(path, *o.Labels.Printer);
  return messages.Worst();
}

} // namespace

int RunLabels(const TCliOptions& o, std::istream& standardInput, std::ostream& err,
              bool errIsTerminal) {
  const qrlayout::TSheetLayout sheet = SheetOf(o.Labels);
  if (o.Labels.Calibration && !o.BatchFile) {
    TBatchProgress progress(err, false, std::nullopt);
    TRowMessages messages(err, progress);
    return WritePages(o, sheet, nullptr, messages, [](const TLabelPages&) {});
  }
  const std::int64_t limit = BatchLineLimit(o.Binary);
  const std::optional<qr::TCharset> encoding = EncodingOfFile(*o.BatchFile, standardInput, limit);
  TBatchReader lines(*o.BatchFile, standardInput, limit);
  TBatchRecordReader records(lines, encoding, o.BatchFormat.value_or(TBatchFormat::Lines), "");
  TBatchProgress progress(err, errIsTerminal, lines.Size());
  TRowMessages messages(err, progress);
  TLabelJobs jobs(records, o, [&](std::int64_t line, int status, const std::string& why) {
    messages.Report(line, status, why);
  });
  int worst = 0;
  try {
    worst = WritePages(o, sheet, &jobs, messages, [&](const TLabelPages& pages) {
      progress.Update(pages.LabelsMade(), records.BytesConsumed());
    });
  } catch (...) {
    progress.Clear();
    throw;
  }
  progress.Clear();
  return worst;
}

int RunLabelsList(const TCliOptions& o, std::ostream& out, std::ostream& err) {
  std::vector<std::string> leftOut;
  out << SheetList(*o.Labels.ListWord, leftOut);
  for (const std::string& line : leftOut)
    err << ProgramName << ": " << line << '\n';
  return exitMade;
}

} // namespace qrcli
