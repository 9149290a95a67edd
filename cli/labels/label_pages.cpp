/*
 * Lays labels out on sheets and hands each page to the print module as plain arrays. Next clears
 * the last page, takes jobs from TLabelJobs cell by cell, and publishes pointers into its own
 * containers. FitLabel decides where symbol and captions go, and AddSymbol and AddText turn that
 * into drawing items. Without jobs, a single page of rulers is made instead. More reads one job
 * ahead, so the end is known before a page is begun.
 */
#include "label_pages.h"

#include <cstdio>

#include "cli_errors.h"
#include "label_checks.h"
#include "label_fit.h"
#include "lengths.h"

namespace qrcli {
namespace {

constexpr unsigned OutlineRgb = 0x808080;
constexpr double OutlineMm = 0.2;
constexpr double RulerMm = 0.1;
constexpr double RulerNumberPt = 6;

std::u32string Digits(int number) {
  const std::string text = std::to_string(number);
  return {text.begin(), text.end()};
}

// Packs the colour as 0xRRGGBB, so pure red gives 0xFF0000.
unsigned Rgb(qr::TColor c) {
  return unsigned(qr::RedOf(c)) << 16 | unsigned(qr::GreenOf(c)) << 8 | qr::BlueOf(c);
}

} // namespace

TLabelPages::TLabelPages(const qrlayout::TSheetLayout& sheet, const TCliOptions& options,
                         TCaptionFonts& fonts, TLabelJobs* jobs, TLabelReport report)
    : FSheet(sheet), FOptions(options), FFonts(fonts), FJobs(jobs), FReport(std::move(report)),
      FFirstCell(std::size_t(options.Labels.Start.value_or(1) - 1)),
      FModuleFloor(ModuleFloorMm(options)) {
  // --start counts from 1 and the index from 0; a start of 0 would wrap to a huge index and fail
  // this test too.
  if (FFirstCell >= sheet.Cells.size())
    throw EInputError("--start " + std::to_string(FFirstCell + 1) + ": the sheet " + sheet.Name +
                      " has " + std::to_string(sheet.Cells.size()) + " labels");
}

double TLabelPages::Dx() const {
  return FOptions.Labels.OffsetX;
}
double TLabelPages::Dy() const {
  return FOptions.Labels.OffsetY;
}

bool TLabelPages::More() {
  if (FJobs == nullptr)
    return FPagesMade == 0;
  // Repeated calls must not lose a label, so the job is kept until Next uses it and clears
  // FAheadRead.
  if (!FAheadRead) {
    FAhead = FJobs->Next();
    FAheadRead = true;
  }
  return FAhead.has_value();
}

void TLabelPages::Clear() {
  FSymbols.clear();
  FModules.clear();
  FTexts.clear();
  FRuns.clear();
  FStrings.clear();
  FOutlines.clear();
  FLines.clear();
  FPlaced.clear();
}

void TLabelPages::AddSymbol(const qrlayout::TLabelFit& fit, const TLabelSymbol& symbol) {
  const std::vector<unsigned char>& dark = FModules.emplace_back(symbol.Dark);
  // fit.Symbol includes the quiet zone, so the modules start further in: 4 modules of 0.5 mm shift
  // them by 2 mm.
  const double quiet = symbol.QuietZone * fit.ModuleMm;
  FSymbols.push_back({fit.Symbol.X + quiet, fit.Symbol.Y + quiet, fit.ModuleMm, symbol.Width,
                      symbol.Height, dark.data(), Rgb(FOptions.SymbolColor.value_or(qr::clBlack))});
}

void TLabelPages::AddText(std::u32string_view line, double x, double baseline, double sizePt) {
  std::vector<qrmaker_label_run>& runs = FRuns.emplace_back();
  for (TCaptionRun& run : FFonts.Runs(line)) {
    // The runs keep pointers to these characters, so FStrings must not move its elements as it
    // grows.
    const std::string& utf8 = FStrings.emplace_back(std::move(run.Utf8));
    const std::string& file = FStrings.emplace_back(std::move(run.FontFile));
    runs.push_back({utf8.c_str(), file.c_str(), 0});
  }
  if (!runs.empty())
    FTexts.push_back({x, baseline, sizePt, 0x000000, runs.data(), runs.size()});
}

void TLabelPages::AddLabel(std::size_t cellIndex, const TLabelJob& job) {
  const qrlayout::TLabelCell& cell = FSheet.Cells[cellIndex];
  qrlayout::TLabelRequest request;
  // The fit works with the quiet zone on both sides: 21 modules with 4 round them ask for 29.
  request.Modules = job.Symbol.Width + 2 * job.Symbol.QuietZone;
  request.ModulesHigh = job.Symbol.Height + 2 * job.Symbol.QuietZone;
  request.ModuleMm = FOptions.ModuleMm.value_or(0);
  request.Side = FOptions.Labels.Caption.value_or(qrlayout::TCaptionSide::Below);
  request.Above = job.Above;
  request.Below = job.Below;
  request.SizePt = FOptions.FontSize.value_or(9);
  request.MinModuleMm = FModuleFloor;
  const qrlayout::TRectMm inner = qrlayout::Moved(qrlayout::Inner(cell, FSheet.Margin), Dx(), Dy());
  const qrlayout::TLabelFit fit =
      qrlayout::FitLabel(inner, request, [&](char32_t c) { return FFonts.Advance(c); });
  // A problem may still leave a symbol placed; then it is reported and the label is drawn all the
  // same. Without a placed symbol the cell stays empty.
  if (!fit.Problem.empty())
    FReport(job.Line, fit.SymbolPlaced() ? exitBadInput : exitNotMade, fit.Problem);
  if (!fit.SymbolPlaced())
    return;
  AddSymbol(fit, job.Symbol);
  for (const qrlayout::TCaptionLine& line : fit.Lines)
    AddText(line.Text, line.X, line.Baseline, fit.CaptionPt);
  FPlaced.push_back({cellIndex, job.Line, job.Expected});
  ++FLabelsMade;
}

void TLabelPages::AddOutlines() {
  for (const qrlayout::TLabelCell& cell : FSheet.Cells) {
    const qrlayout::TRectMm box = qrlayout::Moved(cell.Box, Dx(), Dy());
    FOutlines.push_back({box.X, box.Y, box.Width, box.Height, cell.Radius,
                         cell.Shape == qrlayout::TCellShape::Ellipse ? 1 : 0, OutlineMm,
                         OutlineRgb});
  }
}

// Rulers through the middle of the page, in millimetres from its left and
// top edges as printed: a test print shows where the printer put them.
void TLabelPages::AddRulers() {
  const double midX = FSheet.PageWidth / 2 + Dx(), midY = FSheet.PageHeight / 2 + Dy();
  // Ticks are 5 mm long at 30, 3.5 at 25 and 2 at 27.
  auto tick = [](int mm) { return mm % 10 == 0 ? 5.0 : mm % 5 == 0 ? 3.5 : 2.0; };
  // A fraction of a millimetre is cut off: a 215.9 mm page has its last tick at 215.
  for (int mm = 0; mm <= int(FSheet.PageWidth); ++mm) {
    const double x = mm + Dx();
    FLines.push_back({x, midY - tick(mm), x, midY, RulerMm, 0});
    if (mm % 10 == 0 && mm > 0)
      AddText(Digits(mm), x + 0.5, midY - 3, RulerNumberPt);
  }
  for (int mm = 0; mm <= int(FSheet.PageHeight); ++mm) {
    const double y = mm + Dy();
    FLines.push_back({midX, y, midX + tick(mm), y, RulerMm, 0});
    if (mm % 10 == 0 && mm > 0)
      AddText(Digits(mm), midX + 3.5, y - 0.5, RulerNumberPt);
  }
  FLines.push_back({Dx(), midY, FSheet.PageWidth + Dx(), midY, RulerMm, 0});
  FLines.push_back({midX, Dy(), midX, FSheet.PageHeight + Dy(), RulerMm, 0});
}

// Must come after the last Add call, since growing a container can move the data these pointers
// name.
void TLabelPages::Publish(qrmaker_label_page& page) const {
  page = {FSymbols.data(),  FSymbols.size(),  FTexts.data(), FTexts.size(),
          FOutlines.data(), FOutlines.size(), FLines.data(), FLines.size()};
}

bool TLabelPages::Next(qrmaker_label_page& page) {
  if (!More())
    return false;
  Clear();
  if (FOptions.Labels.Outlines || FOptions.Labels.Calibration)
    AddOutlines();
  if (FJobs == nullptr) {
    AddRulers();
  } else {
    // The starting cell applies to the first sheet; later ones begin at cell 0.
    const std::size_t first = FPagesMade == 0 ? FFirstCell : 0;
    for (std::size_t i = first; i < FSheet.Cells.size() && More(); ++i) {
      AddLabel(i, *FAhead);
      // The job is used up even if no symbol was placed, and its cell is passed over.
      FAheadRead = false;
    }
  }
  ++FPagesMade;
  Publish(page);
  return true;
}

} // namespace qrcli
