#include "print_writer.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <ostream>
#include <stdexcept>
#include <vector>

#include "area_path.h"
#include "atomic_file.h"
#include "embedded_image.h"
#include "font_engine.h"
#include "loaded_module.h"
#include "print_module.h"
#include "sjis.h"

namespace qrread {
namespace {

constexpr const char* PrintModulePurpose = "print module for .pdf and .eps files";

qrmaker_print_function PrintEntry() {
  static const auto entry = reinterpret_cast<qrmaker_print_function>(
      ModuleEntry(PrintModuleName, PrintEntryName, PrintModulePurpose));
  return entry;
}

// The module's own writer draws a page many times faster than cairo, its
// texts from the faces' outlines.
qrmaker_print_function PrintPathsEntry() {
  static const auto entry = reinterpret_cast<qrmaker_print_function>(
      ModuleEntry(PrintModuleName, PrintPathsEntryName, PrintModulePurpose));
  return entry;
}

qrmaker_render_pdf_function RenderPdfEntry() {
  static const auto entry = reinterpret_cast<qrmaker_render_pdf_function>(
      ModuleEntry(PrintModuleName, RenderPdfEntryName, PrintModulePurpose));
  return entry;
}

void KeepGrey(void* context, const unsigned char* grey, int width, int height) {
  auto& page = *static_cast<TGreyPage*>(context);
  page = {width, height, {grey, grey + std::size_t(width) * std::size_t(height)}};
}

unsigned Rgb(qr::TColor c) {
  return unsigned(qr::RedOf(c)) << 16 | unsigned(qr::GreenOf(c)) << 8 | qr::BlueOf(c);
}

// A text line cut where the face that draws its characters changes, so that
// characters the chosen face lacks come from the face the bitmap drew them in,
// each glyph where the bitmap draws it.
struct TTextRun {
  std::string Utf8;
  qr::TPlacedGlyph Face; // the face's fields of the run's first glyph
  std::vector<qrmaker_print_glyph> Glyphs;
};

bool SameFace(const qr::TPlacedGlyph& a, const qr::TPlacedGlyph& b) {
  return a.File == b.File && a.FaceIndex == b.FaceIndex && a.Embolden == b.Embolden &&
         a.Oblique == b.Oblique;
}

std::vector<TTextRun> RunsOf(const qr::TTextLine& line, qr::TFontEngine& fonts) {
  const std::vector<qr::TPlacedGlyph> placed = fonts.PlaceGlyphs(line.Font, line.ShiftJis);
  // The recorded characters, where a Shift_JIS code stands for two, name
  // what each glyph stands for.
  const bool recorded = line.Text.size() == placed.size();
  std::vector<TTextRun> runs;
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const qr::TPlacedGlyph& glyph = placed[i];
    const char32_t c = recorded ? line.Text[i] : glyph.CodePoint;
    if (runs.empty() || !SameFace(runs.back().Face, glyph))
      runs.push_back({{}, glyph, {}});
    runs.back().Utf8 += qr::CodePointsToUtf8(std::u32string(1, c));
    runs.back().Glyphs.push_back({unsigned(c), glyph.Glyph, double(glyph.Pen)});
  }
  return runs;
}

// Whether every text is drawn in faces with outlines, which the module's
// own writer draws; a bitmap-only face needs cairo.
bool TextsHaveOutlines(const qr::TRecordedMetafile& metafile) {
  const qr::TMetafileOps& ops = metafile.Ops();
  for (std::size_t k = 0; k < ops.TextCount(); ++k) {
    const qr::TMetafileOp& text = ops.TextAt(k);
    for (const qr::TPlacedGlyph& glyph : metafile.Fonts().PlaceGlyphs(text.Font, text.Text))
      if (!glyph.Outline)
        return false;
  }
  return true;
}

// The red, green and blue bytes of each image of a page, made once however
// many symbols show it; the module knows an image again by its bytes' address.
class TImageBytes {
public:
  const std::vector<std::uint8_t>& Of(const qr::TPixelImage& image) {
    auto [at, made] = FBytes.try_emplace(&image);
    if (made)
      at->second = qr::RgbBytesOf(image);
    return at->second;
  }

private:
  std::map<const qr::TPixelImage*, std::vector<std::uint8_t>> FBytes;
};

// One item of the picture as the module's C item; the object owns what the
// item points to, but for an image's bytes.
class TPrintItem {
public:
  TPrintItem(const qr::TVectorItem& item, qr::TFontEngine& fonts, TImageBytes& images) {
    if (item.IsImage())
      SetImage(item.Image, images);
    else if (item.IsText)
      SetText(item.Line, fonts);
    else if (!item.Area.Rects.empty())
      SetArea(item.Area);
  }
  // Nothing to draw: an empty area, or a text no face draws.
  bool Empty() const {
    return FItem.rect_count == 0 && FItem.run_count == 0 && FItem.image_rgb == nullptr;
  }
  const qrmaker_print_item& Item() const { return FItem; }

private:
  void SetArea(const qr::TFilledArea& area) {
    const qr::TAreaGrid grid = qr::GridOf(area.Rects);
    FRects.reserve(area.Rects.size()); // a sheet's one area may be millions of runs
    for (const qr::TRect& r : area.Rects) {
      FRects.push_back({(r.Left - grid.Left) / grid.Step, (r.Top - grid.Top) / grid.Step,
                        (r.Right - grid.Left) / grid.Step, (r.Bottom - grid.Top) / grid.Step});
    }
    // A sheet's symbols are drawn one after another, so its runs are not in
    // rows across the sheet; put in order here, the module need not sort a
    // copy of its own.
    if (!std::is_sorted(FRects.begin(), FRects.end(), qrprint::RowOrder))
      std::sort(FRects.begin(), FRects.end(), qrprint::RowOrder);
    FItem = {Rgb(area.Color),
             FRects.data(),
             FRects.size(),
             grid.Left,
             grid.Top,
             grid.Step,
             qr::IsOneRowHigh(area) ? 1 : 0,
             0,
             0,
             0,
             nullptr,
             0,
             nullptr,
             0,
             0,
             {}};
  }
  void SetImage(const qr::TImageItem& image, TImageBytes& images) {
    const qr::TRect& b = image.Box;
    FItem = {};
    FItem.grid_step = 1;
    FItem.image_rgb = images.Of(*image.Pixels).data();
    FItem.image_width = image.Pixels->Width;
    FItem.image_height = image.Pixels->Height;
    FItem.image_box = {b.Left, b.Top, b.Right, b.Bottom};
  }
  void SetText(const qr::TTextLine& line, qr::TFontEngine& fonts) {
    FRuns = RunsOf(line, fonts);
    for (const TTextRun& run : FRuns)
      FCRuns.push_back({run.Utf8.c_str(), run.Face.File.c_str(), run.Face.FaceIndex,
                        run.Glyphs.data(), run.Glyphs.size(), run.Face.Embolden ? 1 : 0,
                        run.Face.Oblique ? 1 : 0});
    FItem = {Rgb(line.Font.Color),
             nullptr,
             0,
             0,
             0,
             1,
             0,
             line.X,
             line.Y + line.Ascent,
             double(qr::FontPixelHeight(line.Font)),
             FCRuns.data(),
             FCRuns.size(),
             nullptr,
             0,
             0,
             {}};
  }

  qrmaker_print_item FItem{};
  std::vector<qrmaker_print_rect> FRects;
  std::vector<TTextRun> FRuns;
  std::vector<qrmaker_print_run> FCRuns;
};

// What the module pulls the items from.
struct TPrintSource {
  const qr::TRecordedMetafile& Metafile;
  qr::TBackground Background;
  TImageBytes Images;
};

void GiveItems(void* context, qrmaker_print_draw draw, void* drawContext) {
  auto& source = *static_cast<TPrintSource*>(context);
  qr::ForEachVectorItem(source.Metafile, source.Background, [&](const qr::TVectorItem& item) {
    const TPrintItem printItem(item, source.Metafile.Fonts(), source.Images);
    if (!printItem.Empty())
      draw(drawContext, &printItem.Item());
  });
}

int WriteBytes(void* context, const unsigned char* data, unsigned length) {
  auto& out = *static_cast<std::ostream*>(context);
  out.write(reinterpret_cast<const char*>(data), length);
  return out ? 0 : -1;
}

void WritePrint(std::ostream& out, const qr::TRecordedMetafile& metafile, TPrintKind kind,
                qr::TBackground background, qr::TResolution resolution) {
  const qr::TVectorPage page = qr::VectorPageOf(metafile);
  TPrintSource source{metafile, background, {}};
  // Texts and images are drawn by cairo.
  const qrmaker_print_function print =
      metafile.Ops().ImageCount() == 0 && TextsHaveOutlines(metafile) ? PrintPathsEntry()
                                                                      : PrintEntry();
  char error[256] = "";
  const int kindCode = kind == TPrintKind::Pdf ? qrmaker_print_pdf : qrmaker_print_eps;
  if (print(kindCode, page.Width, page.Height, resolution.Points(1), GiveItems, &source, WriteBytes,
            &out, error, sizeof error) != 0)
    throw std::runtime_error(error);
}

} // namespace

void WritePageFile(const qr::TRecordedMetafile& metafile, const std::string& path, TPrintKind kind,
                   qr::TBackground background, qr::TResolution resolution) {
  // Loaded first, so that a missing module is reported as itself.
  PrintEntry();
  qr::WriteProducedFile(
      path, [&](std::ostream& out) { WritePrint(out, metafile, kind, background, resolution); });
}

TGreyPage RenderPdfPage(const std::string& path, double pixelsPerPoint, std::int64_t maxPixels) {
  const qrmaker_render_pdf_function render = RenderPdfEntry();
  const std::vector<std::uint8_t> pdf = qr::ReadWholeFile(path);
  TGreyPage page;
  char error[256] = "";
  if (render(pdf.data(), pdf.size(), pixelsPerPoint, maxPixels, KeepGrey, &page, error,
             sizeof error) != 0)
    throw std::runtime_error("cannot render " + path + ": " + error);
  return page;
}

} // namespace qrread
