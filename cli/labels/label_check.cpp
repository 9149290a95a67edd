/*
 * Draws a finished page as grey pixels with the print module, cuts out the box of each placed
 * label, and compares the symbols found there with the data the label was made from.
 * CheckLabelCheckSize computes the same pixel size, so an oversized page can be refused before a
 * buffer for it is reserved. Both take the resolution from LabelCheckDpi, which keeps the limit
 * and the drawing in step.
 */
#include "label_check.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "cli_errors.h"
#include "cli_limits.h"
#include "grey_picture.h"
#include "label_print_entries.h"
#include "print_resolution.h"
#include "symbol_check.h"
#include "symbol_search.h"

namespace qrcli {
namespace {

constexpr int PrinterDpi = 300;

struct TOnePage {
  const qrmaker_label_page* Page;
  bool Given = false;
};

// A return of 1 hands over the one page; the second call returns 0, which ends the run.
int GiveOnce(void* context, qrmaker_label_page* page) {
  auto& one = *static_cast<TOnePage*>(context);
  if (one.Given)
    return 0;
  one.Given = true;
  *page = *one.Page;
  return 1;
}

int AppendGrey(void* context, const unsigned char* data, unsigned length) {
  auto& grey = *static_cast<std::vector<std::uint8_t>*>(context);
  grey.insert(grey.end(), data, data + length);
  return 0;
}

struct TPixelSize {
  std::int64_t Width = 0, Height = 0;
};

// An A4 sheet of 210 x 297 mm at 300 dpi comes to 2480 x 3508 pixels.
TPixelSize PagePixels(const TCliOptions& o, const qrlayout::TSheetLayout& sheet) {
  const double perMm = LabelCheckDpi(o) / qr::MillimetresPerInch;
  return {std::int64_t(std::lround(sheet.PageWidth * perMm)),
          std::int64_t(std::lround(sheet.PageHeight * perMm))};
}

} // namespace

int LabelCheckDpi(const TCliOptions& o) {
  return o.Dpi.value_or(PrinterDpi);
}

void CheckLabelCheckSize(const TCliOptions& o, const qrlayout::TSheetLayout& sheet) {
  const TPixelSize size = PagePixels(o, sheet);
  if (size.Width * size.Height <= MaxPicturePixels)
    return;
  throw EInputError("--check draws each page at " + std::to_string(LabelCheckDpi(o)) +
                    " dpi: " + std::to_string(size.Width) + " x " + std::to_string(size.Height) +
                    " pixels, more than the " + std::to_string(MaxPicturePixels) +
                    " pixels of a picture; give a smaller --dpi");
}

void CheckLabelPage(const TCliOptions& o, const qrlayout::TSheetLayout& sheet,
                    const TLabelPages& pages, const qrmaker_label_page& page,
                    const TLabelReport& report) {
  if (pages.Placed().empty())
    return;
  const TPixelSize size = PagePixels(o, sheet);
  std::vector<std::uint8_t> grey;
  grey.reserve(std::size_t(size.Width * size.Height));
  TOnePage one{&page};
  char error[256] = "";
  // The length is checked as well as the status, because the crops below step through grey in rows
  // of size.Width bytes and a shorter buffer would be read past its end.
  if (PrintLabelsEntry()(qrmaker_labels_grey, sheet.PageWidth, sheet.PageHeight, LabelCheckDpi(o),
                         GiveOnce, &one, AppendGrey, &grey, error, sizeof error) != 0 ||
      grey.size() != std::size_t(size.Width * size.Height))
    throw EInputError(std::string("--check cannot draw the page: ") + error);
  const double perMm = LabelCheckDpi(o) / qr::MillimetresPerInch;
  for (const TPlacedLabel& label : pages.Placed()) {
    // The label's own box, where the offset moved it, cut out of the page.
    const qrlayout::TRectMm box =
        qrlayout::Moved(sheet.Cells[label.Cell].Box, o.Labels.OffsetX, o.Labels.OffsetY);
    // Edges round outwards so that partly covered pixels are kept: at 300 dpi, 10 mm is 118.1 and
    // gives 118 on the left, 60 mm is 708.7 and gives 709 on the right. The clamps keep the box on
    // the page, and x0 and y0 as lower bounds keep the sizes from going negative.
    const int x0 = std::clamp(int(std::floor(box.X * perMm)), 0, int(size.Width));
    const int y0 = std::clamp(int(std::floor(box.Y * perMm)), 0, int(size.Height));
    const int x1 = std::clamp(int(std::ceil(box.Right() * perMm)), x0, int(size.Width));
    const int y1 = std::clamp(int(std::ceil(box.Bottom() * perMm)), y0, int(size.Height));
    qrread::TGreyPicture crop{x1 - x0, y1 - y0, {}};
    crop.Pixels.reserve(std::size_t(crop.Width) * std::size_t(crop.Height));
    for (int y = y0; y < y1; ++y) {
      const auto row = grey.begin() + std::ptrdiff_t(y) * size.Width;
      crop.Pixels.insert(crop.Pixels.end(), row + x0, row + x1);
    }
    // A box wholly off the page leaves an empty crop, which is reported without a search.
    std::string problem = crop.Width > 0 && crop.Height > 0
                              ? CompareSymbols({label.Expected}, qrread::SearchSymbols(crop, 2))
                              : "it lies off the page";
    if (!problem.empty())
      report(label.Line, exitCheckFailed,
             "page " + std::to_string(pages.PagesMade()) + ", label " +
                 std::to_string(label.Cell + 1) + ": the symbol does not read back as made at " +
                 std::to_string(LabelCheckDpi(o)) + " dpi (--check)");
  }
}

} // namespace qrcli
