/*
 * Runs a label batch in two passes over the same input. The first makes and fits the labels
 * without writing anything, so bad rows are known before a file or a printer is touched; the
 * second reads the batch again from its start and writes the pages, then prints them if asked.
 * TBatchSource gives both passes a path that can be opened twice, and TPass chains the line
 * reader, the record reader and the label jobs over it. TRowMessages gathers the count and the
 * worst status, which decide on printing and on the exit status.
 */
#include "label_run.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>
#include <utility>

#include "batch_input.h"
#include "batch_progress.h"
#include "batch_records.h"
#include "batch_text.h"
#include "caption_fonts.h"
#include "cli_errors.h"
#include "cli_limits.h"
#include "label_check.h"
#include "label_output.h"
#include "label_pages.h"
#include "option_checks.h"
#include "print_resolution.h"
#include "template_catalog.h"
#include "temporary_cleanup.h"

namespace qrcli {
namespace {

// A temporary file of the run (the PDF for --print without --output, or a
// batch read from a pipe), removed after, and on SIGINT, SIGTERM and SIGHUP.
class TLabelTemporary {
public:
  // FPath is declared before FCleanup, so the file exists and its name is final before the signal
  // cleanup is given it.
  explicit TLabelTemporary(const std::string& suffix) : FPath(MakeFile(suffix)), FCleanup(FPath) {}
  // The error_code overload keeps the destructor from throwing when the file is already gone.
  ~TLabelTemporary() {
    std::error_code ignored;
    std::filesystem::remove(FPath, ignored);
  }
  // A copy would be a second owner, and the first of the two to end would remove the file under
  // the other.
  TLabelTemporary(const TLabelTemporary&) = delete;
  TLabelTemporary& operator=(const TLabelTemporary&) = delete;
  const std::string& Path() const { return FPath; }

private:
  // mkstemps replaces the XXXXXX in pattern itself and needs the length of what follows it: 4 for
  // ".pdf", 6 for ".batch". An empty TMPDIR counts as unset.
  static std::string MakeFile(const std::string& suffix) {
    const char* tmp = std::getenv("TMPDIR");
    const std::filesystem::path folder(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp");
    std::string pattern = (folder / ("qrmaker-labels-XXXXXX" + suffix)).string();
    const int fd = mkstemps(pattern.data(), int(suffix.size()));
    if (fd < 0) {
      // Saved first, as building the message may change errno.
      const int error = errno;
      throw EInputError("cannot make a temporary file for the labels in " + folder.string() + ": " +
                        std::strerror(error) + " (TMPDIR names another folder)");
    }
    // The empty file stays and holds the name; later steps open it again by its path.
    close(fd);
    return pattern;
  }

  std::string FPath;
  qr::TRemoveOnSignal FCleanup;
};

// Messages of the rows, each with its line, between progress lines.
class TRowMessages {
public:
  TRowMessages(std::ostream& err, TBatchProgress& progress) : FErr(err), FProgress(progress) {}
  void Report(std::int64_t line, int status, const std::string& why) {
    // A progress line may stand on the terminal; it is cleared so that the message starts on a
    // line of its own.
    FProgress.Clear();
    FErr << ProgramName << ": line " << line << ": " << why << '\n';
    // The highest status wins whatever the order of rows: 2 followed by 1 stays 2.
    FWorst = std::max(FWorst, status);
    ++FCount;
  }
  int Worst() const { return FWorst; }
  std::int64_t Count() const { return FCount; }

private:
  std::ostream& FErr;
  TBatchProgress& FProgress;
  int FWorst = 0;
  std::int64_t FCount = 0;
};

// The batch read from its start, once for each pass over its labels. A
// pipe is read once into a temporary file.
class TBatchSource {
public:
  TBatchSource(const TCliOptions& o, std::istream& standardInput)
      : FOptions(o), FIn(standardInput), FLimit(BatchLineLimit(o.Binary)) {
    const std::string& path = *o.BatchFile;
    std::error_code error;
    // A path that is missing is not a regular file either, so it goes on to Spool, which reports
    // that it cannot be read.
    if (path != "-" && std::filesystem::is_regular_file(path, error)) {
      FPath = path;
    } else {
      FSpool.emplace(".batch");
      FPath = FSpool->Path();
      Spool(path);
    }
    // Found once here and handed to each pass, so both read the rows in the same encoding.
    FEncoding = EncodingOfFile(FPath, FIn, FLimit);
  }

  // The labels of one pass over the batch (or, without one, over the
  // TEXT of --labels-count); report hears of the rows that give none.
  class TPass {
  public:
    TPass(const TBatchSource* source, const TCliOptions& o, TLabelReport report) {
      if (source == nullptr) {
        FJobs.emplace(
            [&o, given = false]() mutable -> std::optional<TBatchLine> {
              // The first call finds false and leaves true behind, so TEXT is handed over once and
              // the second call ends the input.
              if (std::exchange(given, true))
                return std::nullopt;
              TBatchLine line;
              line.Number = 1;
              line.Text = *o.Text;
              return line;
            },
            o, std::move(report));
        return;
      }
      // Each stage is built on the one before: lines, then records, then jobs.
      FLines.emplace(source->FPath, source->FIn, source->FLimit);
      FRecords.emplace(*FLines, source->FEncoding, o.BatchFormat.value_or(TBatchFormat::Lines), "");
      FJobs.emplace(*FRecords, o, std::move(report));
    }
    TLabelJobs& Jobs() { return *FJobs; }
    // Without a batch file there is no size to give, and progress has no total to measure against.
    std::optional<std::int64_t> Size() const { return FLines ? FLines->Size() : std::nullopt; }
    std::int64_t BytesConsumed() const { return FRecords ? FRecords->BytesConsumed() : 0; }

  private:
    // Declared in the order they are built, so they are destroyed in reverse, each before the
    // stage it was built on. Keep this order.
    std::optional<TBatchReader> FLines;
    std::optional<TBatchRecordReader> FRecords;
    std::optional<TLabelJobs> FJobs;
  };

private:
  void Spool(const std::string& path) {
    // Declared outside the branch because from may point to it until the copy is done.
    std::ifstream file;
    std::istream* from = &FIn;
    if (path != "-") {
      file.open(path, std::ios::binary);
      if (!file)
        throw EInputError("cannot read the batch file " + path);
      from = &file;
    }
    std::ofstream to(FPath, std::ios::binary | std::ios::trunc);
    to << from->rdbuf();
    if (!to.flush())
      throw EInputError("cannot keep the batch in " + FPath);
  }

  const TCliOptions& FOptions;
  std::istream& FIn;
  std::int64_t FLimit;
  std::optional<TLabelTemporary> FSpool;
  std::string FPath;
  std::optional<qr::TCharset> FEncoding;
};

// A page as a picture is held to the pixels of every picture, before any
// row is read.
void CheckPagePixels(const TCliOptions& o, const qrlayout::TSheetLayout& sheet) {
  if (!o.OutputFile || o.OutputFormat != qr::TFileFormat::Png)
    return;
  // Pixels per millimetre. A page of 210 x 297 mm at 300 dpi has 11.81 of them, which gives 2480 x
  // 3508, or 8699840 pixels. The sides are 64-bit so that their product does not overflow an int.
  const double perMm = DpiOf(o) / qr::MillimetresPerInch;
  const auto width = std::int64_t(std::lround(sheet.PageWidth * perMm));
  const auto height = std::int64_t(std::lround(sheet.PageHeight * perMm));
  if (width * height <= MaxPicturePixels)
    return;
  throw EInputError("a page of " + sheet.Name + " at " + std::to_string(DpiOf(o)) +
                    " dpi would be " + std::to_string(width) + " x " + std::to_string(height) +
                    " pixels, more than the " + std::to_string(MaxPicturePixels) +
                    " pixels of a picture; give a smaller --dpi or write a .pdf");
}

// Every label of the batch made and fitted, nothing drawn: the rows that
// give none are reported; the labels made.
std::int64_t CountLabels(const TCliOptions& o, const qrlayout::TSheetLayout& sheet,
                         TCaptionFonts& fonts, TLabelJobs* jobs, const TLabelReport& report) {
  TLabelPages pages(sheet, o, fonts, jobs, report);
  qrmaker_label_page page{};
  // Next reuses what page points to, so the check of a page has to be done before the following
  // call.
  while (pages.Next(page)) {
    if (o.Check)
      CheckLabelPage(o, sheet, pages, page, report);
  }
  return pages.LabelsMade();
}

void WriteAndPrint(const TCliOptions& o, const qrlayout::TSheetLayout& sheet, TCaptionFonts& fonts,
                   TLabelJobs* jobs, bool print,
                   const std::function<void(const TLabelPages&)>& progress) {
  // The rows were reported by the pass that counted them.
  TLabelPages pages(sheet, o, fonts, jobs, [](std::int64_t, int, const std::string&) {});
  // Lives until this function returns, since path refers to the string inside it and PrintPdf
  // still has to read the file.
  std::optional<TLabelTemporary> temporary;
  if (!o.OutputFile)
    temporary.emplace(".pdf");
  const std::string& path = o.OutputFile ? *o.OutputFile : temporary->Path();
  const qr::TFileFormat format = o.OutputFile ? o.OutputFormat : qr::TFileFormat::Pdf;
  WriteLabelPages(pages, sheet, format, path, DpiOf(o), [&] { progress(pages); });
  if (print)
    PrintPdf(path, *o.Labels.Printer, sheet.PageWidth, sheet.PageHeight);
}

} // namespace

int RunLabels(const TCliOptions& o, std::istream& standardInput, std::ostream& err,
              bool errIsTerminal) {
  // The sheet, the page size and the check size are settled before the batch is opened, so a wrong
  // option fails without a row being read.
  const qrlayout::TSheetLayout sheet = SheetOf(o.Labels);
  CheckPagePixels(o, sheet);
  if (o.Check)
    CheckLabelCheckSize(o, sheet);
  TCaptionFonts fonts(o.FontName.value_or(""));
  // Calibration without a batch has no rows to count, so one writing pass with null jobs does it
  // all.
  if (o.Labels.Calibration && !o.BatchFile) {
    WriteAndPrint(o, sheet, fonts, nullptr, o.Labels.Printer.has_value(),
                  [](const TLabelPages&) {});
    return exitMade;
  }
  std::optional<TBatchSource> batch;
  if (o.BatchFile)
    batch.emplace(o, standardInput);
  const TBatchSource* source = batch ? &*batch : nullptr;
  TBatchProgress progress(err, errIsTerminal, std::nullopt);
  TRowMessages messages(err, progress);
  std::int64_t made = 0;
  {
    // Two sources of complaints go to the same messages: the jobs report rows that give no label,
    // the pages report labels that do not fit. The block ends this pass, with its reader, before
    // the second one opens the batch.
    TBatchSource::TPass counting(source, o,
                                 [&](std::int64_t line, int status, const std::string& why) {
                                   messages.Report(line, status, why);
                                 });
    made = CountLabels(o, sheet, fonts, &counting.Jobs(),
                       [&](std::int64_t line, int status, const std::string& why) {
                         messages.Report(line, status, why);
                       });
  }
  // No label at all is an error of the whole run, not a row status; the count of messages tells an
  // empty batch from one whose rows all failed.
  if (made == 0) {
    throw EInputError(messages.Count() == 0
                          ? "the batch gives no labels: nothing written"
                          : "no row of the batch gives a label: nothing written or printed");
  }
  // One reported row holds back the printing unless --partial is given. With 100 rows and one of
  // them bad, --output still gets the 99 labels, but the printer gets nothing.
  const bool print = o.Labels.Printer && (messages.Count() == 0 || o.Partial);
  if (o.Labels.Printer && !print) {
    err << ProgramName << ": nothing printed: " << messages.Count()
        << (messages.Count() == 1 ? " row gives" : " rows give")
        << " no label as asked (--partial prints the others)\n";
    // With neither a file to write nor a print to send, the second pass would have no use.
    if (!o.OutputFile)
      return messages.Worst();
  }
  TBatchSource::TPass writing(source, o, [](std::int64_t, int, const std::string&) {});
  // This pass knows the size of its input, so progress can set the bytes consumed against it.
  TBatchProgress shown(err, errIsTerminal, writing.Size());
  try {
    WriteAndPrint(o, sheet, fonts, &writing.Jobs(), print, [&](const TLabelPages& pages) {
      shown.Update(pages.LabelsMade(), writing.BytesConsumed());
    });
  } catch (...) {
    // Clears the progress line before the error travels on, so that its message does not land on
    // that line.
    shown.Clear();
    throw;
  }
  shown.Clear();
  // Rows that failed in the first pass still set the exit status, though the other labels were
  // written.
  return messages.Worst();
}

int RunLabelsList(const TCliOptions& o, std::ostream& out, std::ostream& err) {
  std::vector<std::string> leftOut;
  // The list comes back as one finished string, so a word that matches nothing throws before any
  // of it reaches out. The same call fills leftOut, which is why its lines come after.
  out << SheetList(*o.Labels.ListWord, leftOut);
  for (const std::string& line : leftOut)
    err << ProgramName << ": " << line << '\n';
  return exitMade;
}

} // namespace qrcli
