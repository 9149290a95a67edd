/*
 * Drives the print module to write label pages, and hands a PDF to lp. The module pulls pages
 * through NextPage and pushes file bytes through WriteBytes, each given its state as a void
 * pointer. WriteLabelPages picks one file for a PDF or one per page for the picture formats, and
 * both ways end in WriteFile. PrintPdf is separate: it takes the path of a PDF, runs lp on it and
 * waits for the result.
 */
#include "label_output.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ostream>
#include <stdexcept>
#include <vector>

#include "atomic_file.h"
#include "cli_errors.h"
#include "label_print_entries.h"
#include "paper_sizes.h"
#include "print_resolution.h"

extern char** environ;

namespace qrcli {
namespace {

// How far a sheet may be from a paper size and still be printed on it by name.
constexpr double MediaSlackMm = 1;

// Shared by WriteFile and NextPage for one print call; the references must stay valid until it
// returns.
struct TPageSource {
  TLabelPages& Pages;
  const std::function<void()>& PageDone;
  bool Started = false;
  std::exception_ptr Failure;
};

// Pulled by the module; a failure in a page is kept and thrown again after.
int NextPage(void* context, qrmaker_label_page* page) {
  auto& source = *static_cast<TPageSource*>(context);
  try {
    if (source.Started)
      source.PageDone();
    source.Started = true;
    return source.Pages.Next(*page) ? 1 : 0;
  } catch (...) {
    // An exception must not pass through the module's frames, so it is stored here and -1 signals
    // the failure.
    source.Failure = std::current_exception();
    return -1;
  }
}

int WriteBytes(void* context, const unsigned char* data, unsigned length) {
  auto& out = *static_cast<std::ostream*>(context);
  out.write(reinterpret_cast<const char*>(data), length);
  return out ? 0 : -1;
}

// Any format not named here is written as PDF.
int KindOf(qr::TFileFormat format) {
  switch (format) {
  case qr::TFileFormat::Png:
    return qrmaker_labels_png;
  case qr::TFileFormat::Svg:
    return qrmaker_labels_svg;
  case qr::TFileFormat::Eps:
    return qrmaker_labels_eps;
  default:
    return qrmaker_labels_pdf;
  }
}

void WriteFile(TLabelPages& pages, const qrlayout::TSheetLayout& sheet, int kind,
               const std::string& path, int dpi, const std::function<void()>& pageDone) {
  const qrmaker_print_labels_function print = PrintLabelsEntry();
  try {
    qr::WriteStreamedFile(path, [&](std::ostream& out) {
      TPageSource source{pages, pageDone, false, nullptr};
      char error[256] = "";
      const int status = print(kind, sheet.PageWidth, sheet.PageHeight, dpi, NextPage, &source,
                               WriteBytes, &out, error, sizeof error);
      // Checked before status, so the caller gets the page's original exception and not the
      // module's general error text.
      if (source.Failure)
        std::rethrow_exception(source.Failure);
      if (source.Started)
        pageDone();
      if (status != 0)
        throw EInputError("cannot write " + path + ": " + error);
    });
  } catch (const EInputError&) {
    // Passed on as it is; other runtime errors are turned into EInputError below.
    throw;
  } catch (const std::runtime_error& e) {
    throw EInputError(e.what());
  }
}

} // namespace

// For page 3, p{n}.svg gives p3.svg, out.png gives out-3.png and a.b/out gives a.b/out-3, since a
// dot before the last slash belongs to a directory. Just the first {n} is replaced.
std::string PageFileName(const std::string& output, std::int64_t page) {
  const std::string number = std::to_string(page);
  if (const auto field = output.find("{n}"); field != std::string::npos)
    return output.substr(0, field) + number + output.substr(field + 3);
  const auto slash = output.find_last_of('/');
  const auto dot = output.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return output + "-" + number;
  return output.substr(0, dot) + "-" + number + output.substr(dot);
}

void WriteLabelPages(TLabelPages& pages, const qrlayout::TSheetLayout& sheet,
                     qr::TFileFormat format, const std::string& path, int dpi,
                     const std::function<void()>& pageDone) {
  const int kind = KindOf(format);
  if (kind == qrmaker_labels_pdf)
    return WriteFile(pages, sheet, kind, path, dpi, pageDone);
  // PagesMade counts the pages already made, so the coming page is one more. With no labels at the
  // start, no file is written.
  while (pages.More())
    WriteFile(pages, sheet, kind, PageFileName(path, pages.PagesMade() + 1), dpi, pageDone);
}

namespace {

std::string MediaOf(double widthMm, double heightMm) {
  // Named as CUPS and the printer's driver know them, else a custom size;
  // a landscape sheet is the same paper fed the other way.
  const double shortSide = std::min(widthMm, heightMm), longSide = std::max(widthMm, heightMm);
  // Sorting the sides first makes a 297 x 210 sheet match A4. Each name here must be one PaperSize
  // knows, as its result is dereferenced directly, and must give the short side as Width.
  for (const char* name : {"A3", "A4", "A5", "A6", "Letter", "Legal"}) {
    const std::optional<qrlayout::TPaperSize> paper = qrlayout::PaperSize(name);
    if (std::abs(paper->Width - shortSide) < MediaSlackMm &&
        std::abs(paper->Height - longSide) < MediaSlackMm)
      return name;
  }
  return "Custom." + qr::DecimalText(shortSide, 2) + "x" + qr::DecimalText(longSide, 2) + "mm";
}

} // namespace

std::vector<std::string> PrintArguments(const std::string& path, const std::string& printer,
                                        double widthMm, double heightMm) {
  // The sheet's own paper whatever the queue's default, at its own size: no
  // fitting to the printable area, no scaling.
  std::vector<std::string> args = {"lp", "-s",
                                   "-o", "media=" + MediaOf(widthMm, heightMm),
                                   "-o", "print-scaling=none",
                                   "-o", "fit-to-page=false",
                                   "-o", "scaling=100"};
  if (!printer.empty())
    args.insert(args.end(), {"-d", printer});
  // After -- a path that begins with a dash is still taken as a file.
  args.insert(args.end(), {"--", path});
  return args;
}

void PrintPdf(const std::string& path, const std::string& printer, double widthMm,
              double heightMm) {
  std::vector<std::string> args = PrintArguments(path, printer, widthMm, heightMm);
  std::vector<char*> argv;
  // argv points into the strings of args, so args must not change until the spawn is done.
  for (std::string& arg : args)
    argv.push_back(arg.data());
  argv.push_back(nullptr);
  // A parent that ignores SIGCHLD would have the child reaped unseen, and
  // its status lost: the default disposition while lp runs, for both.
  struct sigaction defaultAction {
  }, previous{};
  defaultAction.sa_handler = SIG_DFL;
  sigemptyset(&defaultAction.sa_mask);
  sigaction(SIGCHLD, &defaultAction, &previous);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGCHLD);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "lp", nullptr, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  int status = 0;
  pid_t waited = -1;
  if (spawned == 0) {
    // A signal can interrupt the wait while lp still runs, so EINTR waits again.
    do
      waited = waitpid(pid, &status, 0);
    while (waited < 0 && errno == EINTR);
  }
  // Put back before the throws below, so the caller's handling of SIGCHLD returns on failure too.
  sigaction(SIGCHLD, &previous, nullptr);
  if (spawned != 0)
    throw EInputError("cannot run lp to print the labels (is CUPS installed?)");
  if (waited < 0)
    throw EInputError("lost track of lp while it printed the labels: " +
                      std::string(std::strerror(errno)));
  // Also catches lp killed by a signal, and the exit status 127 that a spawn may give when the
  // program could not be started.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw EInputError("lp could not print the labels" +
                      (printer.empty() ? std::string() : " on " + printer) +
                      " (see its message above)");
}

} // namespace qrcli
