#include "label_output.h"

#include <spawn.h>
#include <sys/wait.h>

#include <ostream>
#include <stdexcept>
#include <vector>

#include "atomic_file.h"
#include "cli_errors.h"
#include "label_print_entries.h"

extern char** environ;

namespace qrcli {
namespace {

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
    source.Failure = std::current_exception();
    return -1;
  }
}

int WriteBytes(void* context, const unsigned char* data, unsigned length) {
  auto& out = *static_cast<std::ostream*>(context);
  out.write(reinterpret_cast<const char*>(data), length);
  return out ? 0 : -1;
}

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
      if (source.Failure)
        std::rethrow_exception(source.Failure);
      if (source.Started)
        pageDone();
      if (status != 0)
        throw EInputError("cannot write " + path + ": " + error);
    });
  } catch (const EInputError&) {
    throw;
  } catch (const std::runtime_error& e) {
    throw EInputError(e.what());
  }
}

} // namespace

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
  while (pages.More())
    WriteFile(pages, sheet, kind, PageFileName(path, pages.PagesMade() + 1), dpi, pageDone);
}

void PrintPdf(const std::string& path, const std::string& printer) {
  // Print at the page's own size: no fitting to the printable area.
  std::vector<std::string> args = {
      "lp", "-s", "-o", "print-scaling=none", "-o", "fit-to-page=false"};
  if (!printer.empty())
    args.insert(args.end(), {"-d", printer});
  args.insert(args.end(), {"--", path});
  std::vector<char*> argv;
  for (std::string& arg : args)
    argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, "lp", nullptr, nullptr, argv.data(), environ) != 0)
    throw EInputError("cannot run lp to print the labels (is CUPS installed?)");
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw EInputError("lp could not print the labels" +
                      (printer.empty() ? std::string() : " on " + printer) +
                      " (see its message above)");
}

} // namespace qrcli
