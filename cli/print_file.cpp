/*
 * Writes a recorded sheet as PDF or EPS and renders a PDF page to grey pixels, both through C
 * functions looked up in a print module at run time. For writing, the metafile becomes a vector
 * picture, TPrintItems lays it out as plain C structs, and the module returns its output through
 * AppendBytes. For rendering, the file is read whole and the page comes back through KeepGrey.
 * Errors in reading, encoding or rendering reach the caller as EInputError.
 */
#include "print_file.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "atomic_file.h"
#include "cli_errors.h"
#include "cli_limits.h"
#include "font_engine.h"
#include "loaded_module.h"
#include "print/print_module.h"
#include "sjis.h"

namespace qrcli {
namespace {

constexpr const char* PrintModulePurpose = "print module for .pdf and .eps files";

qrmaker_print_function PrintEntry() {
  // The static is set on the first call and reused afterwards. If ModuleEntry throws, it stays
  // unset and the next call tries again.
  static const auto entry = reinterpret_cast<qrmaker_print_function>(
      ModuleEntry(PrintModuleName, PrintEntryName, PrintModulePurpose));
  return entry;
}

qrmaker_render_pdf_function RenderPdfEntry() {
  static const auto entry = reinterpret_cast<qrmaker_render_pdf_function>(
      ModuleEntry(PrintModuleName, RenderPdfEntryName, PrintModulePurpose));
  return entry;
}

void KeepGrey(void* context, const unsigned char* grey, int width, int height) {
  auto& page = *static_cast<TGreyPage*>(context);
  // Copies width * height bytes, one per pixel without row padding, so that the page does not
  // depend on the module's buffer after the call.
  page = {width, height, {grey, grey + std::size_t(width) * std::size_t(height)}};
}

unsigned Rgb(qr::TColor c) {
  // Packed as 0xRRGGBB: red 255, green 128 and blue 0 give 0xFF8000.
  return unsigned(qr::RedOf(c)) << 16 | unsigned(qr::GreenOf(c)) << 8 | qr::BlueOf(c);
}

// A text line cut where the face that draws its characters changes, so that
// characters the chosen face lacks come from the face the bitmap drew them in.
// A character no face has is left out, as the bitmap leaves it blank.
struct TTextRuns {
  // The two vectors run in parallel: Utf8[i] is drawn with the face in Files[i], so they must grow
  // together.
  std::vector<std::string> Utf8;
  std::vector<std::string> Files;
};

TTextRuns RunsOf(const qr::TTextLine& line, qr::TFontEngine& fonts) {
  TTextRuns runs;
  for (char32_t c : line.Text) {
    const std::string file = fonts.FaceFileFor(line.Font, c);
    if (file.empty())
      continue;
    // Only neighbours are joined, which keeps the text in order: faces A, A, B, A give three runs.
    // A character skipped above does not end a run.
    if (runs.Files.empty() || runs.Files.back() != file) {
      runs.Files.push_back(file);
      runs.Utf8.emplace_back();
    }
    runs.Utf8.back() += qr::CodePointsToUtf8(std::u32string(1, c));
  }
  return runs;
}

// The picture as the module's C items; the vectors own what they point to.
class TPrintItems {
public:
  TPrintItems(const qr::TVectorPicture& picture, qr::TFontEngine& fonts) {
    texts_.reserve(picture.Items.size());
    for (const qr::TVectorItem& item : picture.Items) {
      if (item.IsText) {
        AddText(item.Line, fonts);
      } else if (!item.Area.Rects.empty()) {
        AddArea(item.Area);
      }
    }
    // Pointers are taken once every vector has its final size.
    for (std::size_t i = 0, area = 0, text = 0; i < items_.size(); ++i) {
      // A run_count of 0 marks an area, since AddText adds no item without runs. Items and their
      // data were appended in the same order, so two counters pair them: area, text, area take
      // rects_[0], texts_[0] and rects_[1].
      if (items_[i].run_count == 0) {
        items_[i].rects = rects_[area++].data();
      } else {
        TText& t = texts_[text++];
        for (std::size_t k = 0; k < t.Runs.Utf8.size(); ++k)
          t.CRuns.push_back({t.Runs.Utf8[k].c_str(), t.Runs.Files[k].c_str(), 0});
        // Taken only after the loop has filled CRuns, because push_back may move its storage.
        items_[i].runs = t.CRuns.data();
      }
    }
  }
  // The items point into rects_ and texts_, so they are valid only while this object lives.
  const std::vector<qrmaker_print_item>& Items() const { return items_; }

private:
  struct TText {
    TTextRuns Runs;
    std::vector<qrmaker_print_run> CRuns;
  };

  void AddArea(const qr::TFilledArea& area) {
    const qr::TAreaGrid grid = qr::GridOf(area.Rects);
    auto& rects = rects_.emplace_back();
    for (const qr::TRect& r : area.Rects) {
      // Edges become whole cells counted from the grid's corner: with Left 10 and Step 5, an edge
      // at 25 becomes 3. This relies on a step that divides every offset, as the division would
      // drop a remainder.
      rects.push_back({(r.Left - grid.Left) / grid.Step, (r.Top - grid.Top) / grid.Step,
                       (r.Right - grid.Left) / grid.Step, (r.Bottom - grid.Top) / grid.Step});
    }
    items_.push_back({Rgb(area.Color), nullptr, rects.size(), grid.Left, grid.Top, grid.Step,
                      qr::IsOneRowHigh(area) ? 1 : 0, 0, 0, 0, nullptr, 0});
  }
  void AddText(const qr::TTextLine& line, qr::TFontEngine& fonts) {
    TTextRuns runs = RunsOf(line, fonts);
    if (runs.Utf8.empty())
      return; // nothing any face draws
    // Counted before runs is moved from on the next line, after which its vectors no longer hold
    // the text.
    const std::size_t count = runs.Utf8.size();
    texts_.push_back({std::move(runs), {}});
    // Text is placed by its baseline, the line's Y plus its ascent: 100 and 12 give 112.
    items_.push_back({Rgb(line.Font.Color), nullptr, 0, 0, 0, 1, 0, line.X, line.Y + line.Ascent,
                      double(qr::FontPixelHeight(line.Font)), nullptr, count});
  }

  std::vector<qrmaker_print_item> items_;
  std::vector<std::vector<qrmaker_print_rect>> rects_;
  std::vector<TText> texts_;
};

int AppendBytes(void* context, const unsigned char* data, unsigned length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  // The output may arrive in several parts, so each is added after the earlier ones.
  out->insert(out->end(), data, data + length);
  return 0;
}

std::vector<std::uint8_t> EncodePrint(const qr::TRecordedMetafile& metafile, TPrintKind kind,
                                      qr::TBackground background, qr::TResolution resolution) {
  const qr::TVectorPicture picture = qr::MakeVectorPicture(metafile, background);
  // Both picture and items must stay alive until print returns, as the module reads through the
  // pointers in the items.
  const TPrintItems items(picture, metafile.Fonts());
  const qrmaker_print_function print = PrintEntry();
  std::vector<std::uint8_t> out;
  // Starts as an empty string, so that a failure without a message still leaves valid text to
  // throw.
  char error[256] = "";
  const int kindCode = kind == TPrintKind::Pdf ? qrmaker_print_pdf : qrmaker_print_eps;
  if (print(kindCode, picture.Width, picture.Height, resolution.Points(1), items.Items().data(),
            items.Items().size(), AppendBytes, &out, error, sizeof error) != 0)
    throw std::runtime_error(error);
  return out;
}

} // namespace

void WritePrintFile(const qr::TRecordedMetafile& metafile, const std::string& path, TPrintKind kind,
                    qr::TBackground background, qr::TResolution resolution) {
  // Loaded first, so that a missing module is reported as itself.
  PrintEntry();
  try {
    // Encoding is passed in as a function and runs within this try, so its errors are converted
    // just like those of writing the file.
    qr::WriteEncodedFile(path, [&] { return EncodePrint(metafile, kind, background, resolution); });
  } catch (const std::runtime_error& e) {
    throw EInputError(e.what());
  }
}

TGreyPage RenderPdfFile(const std::string& path, double pixelsPerPoint) {
  // Looked up before the file is read, so that a missing module is reported ahead of an unreadable
  // file.
  const qrmaker_render_pdf_function render = RenderPdfEntry();
  std::vector<std::uint8_t> pdf;
  try {
    pdf = qr::ReadWholeFile(path);
  } catch (const std::runtime_error& e) {
    throw EInputError(e.what());
  }
  TGreyPage page;
  char error[256] = "";
  // The page is filled through KeepGrey during this call, and a nonzero result throws before it
  // can be returned.
  if (render(pdf.data(), pdf.size(), pixelsPerPoint, MaxPicturePixels, KeepGrey, &page, error,
             sizeof error) != 0)
    throw EInputError("cannot render " + path + ": " + error);
  return page;
}

} // namespace qrcli
