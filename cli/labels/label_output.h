// Where label pages go: one PDF, a file a page for the picture formats, and
// the printer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli_options.h"
#include "label_pages.h"
#include "sheet_layout.h"

namespace qrcli {

// The file of page number page for a picture a page: "{n}" in the name
// replaced by the number, else "-N" put before the extension.
std::string PageFileName(const std::string& output, std::int64_t page);

// Writes every page pages gives to path (PDF) or to a file a page (PNG at
// dpi, SVG, EPS). A file is replaced only once complete; throws EInputError.
void WriteLabelPages(TLabelPages& pages, const qrlayout::TSheetLayout& sheet,
                     qr::TFileFormat format, const std::string& path, int dpi,
                     const std::function<void()>& pageDone);

// The lp command that prints the PDF file on the CUPS printer ("" the
// default one) on paper of the sheet's size (by name when it is A3..A6,
// Letter or Legal, else a custom size) at 100 % scale, whatever the
// queue's default paper.
std::vector<std::string> PrintArguments(const std::string& path, const std::string& printer,
                                        double widthMm, double heightMm);

// Runs that command and waits for it; throws EInputError when lp cannot
// run or fails.
void PrintPdf(const std::string& path, const std::string& printer, double widthMm, double heightMm);

} // namespace qrcli
