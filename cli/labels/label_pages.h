// The pages of a label run, made one at a time as the print module asks:
// the sheet's cells filled in order with the labels of the batch, each
// placed by the layout library, moved by the printer offset.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "caption_fonts.h"
#include "label_jobs.h"
#include "label_print_entries.h"
#include "sheet_layout.h"

namespace qrcli {

// A label placed on the page last made: its cell, its row's line and what
// its symbol reads back as.
struct TPlacedLabel {
  std::size_t Cell = 0;
  std::int64_t Line = 0;
  TExpectedSymbol Expected;
};

class TLabelPages {
public:
  // jobs: nullptr for a --calibration page. report gets the labels whose
  // symbol or caption does not fit.
  TLabelPages(const qrlayout::TSheetLayout& sheet, const TCliOptions& options, TCaptionFonts& fonts,
              TLabelJobs* jobs, TLabelReport report);

  // Whether another page follows (reads ahead one label).
  bool More();
  // Fills page with the next one, valid until the next call; false at the end.
  bool Next(qrmaker_label_page& page);

  std::int64_t LabelsMade() const { return FLabelsMade; }
  std::int64_t PagesMade() const { return FPagesMade; }
  // The labels of the page last made.
  const std::vector<TPlacedLabel>& Placed() const { return FPlaced; }

private:
  void Clear();
  void AddLabel(std::size_t cellIndex, const TLabelJob& job);
  void AddSymbol(const qrlayout::TLabelFit& fit, const TLabelSymbol& symbol);
  void AddText(std::u32string_view line, double x, double baseline, double sizePt);
  void AddOutlines();
  void AddRulers();
  void Publish(qrmaker_label_page& page) const;
  double Dx() const;
  double Dy() const;

  const qrlayout::TSheetLayout& FSheet;
  const TCliOptions& FOptions;
  TCaptionFonts& FFonts;
  TLabelJobs* FJobs;
  TLabelReport FReport;
  std::optional<TLabelJob> FAhead;
  bool FAheadRead = false;
  std::size_t FFirstCell = 0; // on the first page, --start less one
  double FModuleFloor = 0;    // the smallest module a symbol may have
  std::int64_t FLabelsMade = 0, FPagesMade = 0;

  // What the page points to, kept until the next page.
  std::vector<qrmaker_label_symbol> FSymbols;
  std::deque<std::vector<unsigned char>> FModules;
  std::vector<qrmaker_label_text> FTexts;
  std::deque<std::vector<qrmaker_label_run>> FRuns;
  std::deque<std::string> FStrings;
  std::vector<qrmaker_label_outline> FOutlines;
  std::vector<qrmaker_label_line> FLines;
  std::vector<TPlacedLabel> FPlaced;
};

} // namespace qrcli
