// qrmaker_print_paths: PDF and EPS pages of filled areas only, written here
// rather than through cairo. A sheet of a thousand large symbols is millions
// of module runs; cairo records every one, formats each coordinate with
// printf and deflates at its default level, where this writes each run as
// four whole numbers in module units ("x y w h re") under one transform per
// symbol. Runs of one span in rows that follow each other become one
// rectangle, and every area is one path filled with the nonzero rule, so
// its rectangles meet without seams. Texts are drawn from their fonts'
// outlines (outline_text.h); a page whose text has a face without outlines
// goes through cairo (qrmaker_print), where an EPS's areas are made by the
// same helpers (area_path.h).
#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "area_path.h"
#include "outline_fonts.h"
#include "outline_text.h"
#include "print_module.h"

namespace {

using qrprint::AppendColour;
using qrprint::AppendInt;
using qrprint::AppendReal;
using qrprint::AppendRect;

// Where the bytes go: straight to the sink, or deflated first (a PDF's
// content stream). Counts what reaches the sink, for the PDF's offsets.
class TOutput {
public:
  TOutput(qrmaker_print_sink sink, void* context) : FSink(sink), FContext(context) {}
  ~TOutput() {
    if (FDeflating)
      deflateEnd(&FZ);
  }

  void Write(const std::string& text) { Write(text.data(), text.size()); }
  void Write(const char* data, std::size_t size) {
    if (FDeflating)
      Deflate(data, size, Z_NO_FLUSH);
    else
      Send(data, size);
  }
  // Bytes written to the sink so far.
  std::size_t Offset() const { return FOffset; }
  bool Failed() const { return FFailed; }

  // Deflates what is written until EndDeflate, which says how many bytes
  // the sink got for it.
  void BeginDeflate() {
    FZ = {};
    // The fastest level: the runs repeat a few words, which it already
    // packs to a fraction, and the default level takes several times as
    // long on a large sheet for a few per cent less.
    FFailed = FFailed || deflateInit(&FZ, Z_BEST_SPEED) != Z_OK;
    FDeflating = !FFailed;
    FDeflateStart = FOffset;
  }
  std::size_t EndDeflate() {
    if (FDeflating) {
      Deflate(nullptr, 0, Z_FINISH);
      deflateEnd(&FZ);
      FDeflating = false;
    }
    return FOffset - FDeflateStart;
  }

private:
  void Send(const char* data, std::size_t size) {
    while (size > 0 && !FFailed) {
      const auto part = static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30));
      FFailed = FSink(FContext, reinterpret_cast<const unsigned char*>(data), part) != 0;
      data += part;
      size -= part;
      FOffset += part;
    }
  }
  void Deflate(const char* data, std::size_t size, int flush) {
    FZ.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    FZ.avail_in = static_cast<uInt>(size);
    int status = Z_OK;
    do {
      FZ.next_out = FBuffer;
      FZ.avail_out = sizeof FBuffer;
      status = deflate(&FZ, flush);
      Send(reinterpret_cast<const char*>(FBuffer), sizeof FBuffer - FZ.avail_out);
    } while (!FFailed && (FZ.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END)));
  }

  qrmaker_print_sink FSink;
  void* FContext;
  std::size_t FOffset = 0;
  bool FFailed = false;
  bool FDeflating = false;
  std::size_t FDeflateStart = 0;
  z_stream FZ{};
  Bytef FBuffer[1 << 16];
};

void AppendGrid(std::string& out, const qrmaker_print_item& item, const char* op) {
  AppendInt(out, item.grid_step);
  out += " 0 0 ";
  AppendInt(out, item.grid_step);
  out += ' ';
  AppendInt(out, item.grid_left);
  out += ' ';
  AppendInt(out, item.grid_top);
  out += op;
}

// The language of one file kind: how a page begins and ends, and how an
// area is filled.
struct TPageLanguage {
  const char* Save;      // before the six numbers of the area's grid
  const char* Transform; // after them
  const char* Colour;    // after the three numbers of its colour
  const char* Rect;      // after the four numbers of each rectangle
  const char* Fill;      // fills the path and restores
};
constexpr TPageLanguage Pdf{"q ", " cm\n", "rg\n", " re\n", "f\nQ\n"};
constexpr TPageLanguage Eps{"gsave [", "] concat\n", "setrgbcolor newpath\n", " R\n",
                            "fill grestore\n"};

constexpr std::size_t FlushBytes = 1 << 16;

struct TPage {
  TOutput& Out;
  const TPageLanguage& Language;
  qrprint::TOutlineFonts Fonts;
  std::string Text = {}; // an item's drawing, reused
  bool TextFailed = false;
};

void DrawText(TPage& page, const qrmaker_print_item& item) {
  std::string& out = page.Text;
  out.clear();
  const bool drawn = &page.Language == &Pdf ? qrprint::AppendPdfText(out, item, page.Fonts)
                                            : qrprint::AppendEpsText(out, item, page.Fonts);
  page.TextFailed = page.TextFailed || !drawn;
  page.Out.Write(out);
}

void DrawItem(void* context, const qrmaker_print_item* item) {
  auto& page = *static_cast<TPage*>(context);
  if (item->run_count > 0) {
    DrawText(page, *item);
    return;
  }
  if (item->rect_count == 0)
    return;
  std::string& out = page.Text;
  out.assign(page.Language.Save);
  AppendGrid(out, *item, page.Language.Transform);
  AppendColour(out, item->rgb, page.Language.Colour);
  // A sheet without texts between its symbols is one area of millions of
  // runs: the path goes out in parts, never whole in memory.
  auto each = [&page, &out](const qrmaker_print_rect& r) {
    AppendRect(out, r, page.Language.Rect);
    if (out.size() >= FlushBytes) {
      page.Out.Write(out);
      out.clear();
    }
  };
  qrprint::ForEachAreaRect(*item, each);
  out += page.Language.Fill;
  page.Out.Write(out);
}

std::string Points(double value) {
  std::string text;
  AppendReal(text, value);
  return text;
}

// A page in pixels, y down, on a PDF or PostScript page in points, y up.
std::string PixelSpace(double pointsPerPixel, double heightPoints) {
  return Points(pointsPerPixel) + " 0 0 " + Points(-pointsPerPixel) + " 0 " + Points(heightPoints);
}

int Fail(const char* message, char* error, std::size_t size) {
  std::snprintf(error, size, "%s", message);
  return -1;
}

int Finish(const TOutput& out, const TPage& page, char* error, std::size_t size) {
  if (page.TextFailed)
    return Fail("a text without glyphs from a face with outlines is drawn by qrmaker_print", error,
                size);
  if (out.Failed())
    return Fail("cannot write the page", error, size);
  return 0;
}

int WritePdf(double width, double height, double pointsPerPixel, qrmaker_print_source source,
             void* sourceContext, TOutput& out, char* error, std::size_t errorSize) {
  // Objects 1 to 5 have their numbers before they are written: the page
  // (3) names the fonts its text used, so it comes after the content (4).
  std::vector<std::size_t> offsets(5); // of objects 1, 2, ...
  auto placed = [&](int number, const std::string& body) {
    offsets[std::size_t(number) - 1] = out.Offset();
    out.Write(std::to_string(number) + " 0 obj\n" + body + "\nendobj\n");
  };
  auto object = [&](const std::string& body) {
    offsets.push_back(0);
    placed(int(offsets.size()), body);
    return int(offsets.size());
  };
  out.Write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
  placed(1, "<< /Type /Catalog /Pages 2 0 R >>");
  placed(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  offsets[3] = out.Offset();
  out.Write("4 0 obj\n<< /Length 5 0 R /Filter /FlateDecode >>\nstream\n");
  out.BeginDeflate();
  out.Write(PixelSpace(pointsPerPixel, height) + " cm\n");
  TPage page{out, Pdf, qrprint::TOutlineFonts(qrprint::PdfPathWords)};
  source(sourceContext, DrawItem, &page);
  const std::size_t length = out.EndDeflate();
  out.Write("\nendstream\nendobj\n");
  placed(5, std::to_string(length));
  const std::string resources = qrprint::WriteType3Fonts(page.Fonts, object);
  placed(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + Points(width) + ' ' + Points(height) +
                "] /Resources " + resources + " /Contents 4 0 R >>");
  const int info = object("<< /Producer (qrmaker) >>");
  const std::size_t xref = out.Offset();
  std::string table = "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
  for (std::size_t offset : offsets) {
    char entry[24];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
    table += entry;
  }
  table += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) + " /Root 1 0 R /Info " +
           std::to_string(info) + " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  out.Write(table);
  return Finish(out, page, error, errorSize);
}

// The box in whole points for readers that know no other, and the exact
// one beside it: a box rounded out alone would add an unpainted strip.
int WriteEps(double width, double height, double pointsPerPixel, qrmaker_print_source source,
             void* sourceContext, TOutput& out, char* error, std::size_t errorSize) {
  out.Write("%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: qrmaker\n%%LanguageLevel: 2\n"
            "%%DocumentData: Clean7Bit\n%%BoundingBox: 0 0 " +
            std::to_string(static_cast<long long>(std::ceil(width))) + ' ' +
            std::to_string(static_cast<long long>(std::ceil(height))) +
            "\n%%HiResBoundingBox: 0 0 " + Points(width) + ' ' + Points(height) +
            "\n%%EndComments\n%%BeginProlog\n/qrmaker 4 dict def qrmaker begin\n"
            // x y w h R: a closed rectangle on the current path.
            "/R { 4 2 roll moveto 1 index 0 rlineto 0 exch rlineto neg 0 rlineto closepath }"
            " bind def\n"
            // x y s P: a glyph's font units from (x, y), s pixels each, y up.
            "/P { gsave 3 1 roll translate dup neg scale } bind def\nend\n%%EndProlog\n"
            "save qrmaker begin\n[" +
            PixelSpace(pointsPerPixel, height) + "] concat\n");
  TPage page{out, Eps, qrprint::TOutlineFonts(qrprint::PsPathWords)};
  source(sourceContext, DrawItem, &page);
  out.Write("end restore\nshowpage\n%%EOF\n");
  return Finish(out, page, error, errorSize);
}

} // namespace

extern "C" __attribute__((visibility("default"))) int
qrmaker_print_paths(int kind, int width, int height, double points_per_pixel,
                    qrmaker_print_source source, void* source_context, qrmaker_print_sink sink,
                    void* context, char* error, std::size_t error_size) {
  TOutput out(sink, context);
  const double widthPoints = width * points_per_pixel, heightPoints = height * points_per_pixel;
  if (kind == qrmaker_print_pdf)
    return WritePdf(widthPoints, heightPoints, points_per_pixel, source, source_context, out, error,
                    error_size);
  return WriteEps(widthPoints, heightPoints, points_per_pixel, source, source_context, out, error,
                  error_size);
}
