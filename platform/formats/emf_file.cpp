#include "emf_file.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "atomic_file.h"
#include "embedded_image.h"
#include "sjis.h"

namespace qr {

namespace {

// Record types.
enum : std::uint32_t {
  emrHeader = 1,
  emrPolyPolygon = 8,
  emrEof = 14,
  emrSetMapMode = 17,
  emrSetBkMode = 18,
  emrSetPolyFillMode = 19,
  emrSetTextAlign = 22,
  emrSetTextColor = 24,
  emrSelectObject = 37,
  emrCreateBrushIndirect = 39,
  emrDeleteObject = 40,
  emrBeginPath = 59,
  emrEndPath = 60,
  emrFillPath = 62,
  emrExtCreateFontIndirectW = 82,
  emrStretchDIBits = 81,
  emrExtTextOutW = 84,
  emrPolyPolygon16 = 91,
};

// Stock objects are named by their index with the top bit set.
constexpr std::uint32_t StockWhiteBrush = 0x80000000;
constexpr std::uint32_t StockNullPen = 0x80000008;
constexpr std::uint32_t StockSystemFont = 0x8000000D;
constexpr std::uint32_t MM_TEXT = 1;
constexpr std::uint32_t TRANSPARENT = 1;
constexpr std::uint32_t WINDING = 2;
constexpr std::uint32_t GM_COMPATIBLE = 1;
constexpr std::uint32_t DEFAULT_CHARSET = 1;
constexpr std::size_t LF_FACESIZE = 32;
// Each brush or font is made, selected, used and deleted in slot 1; the
// table has slot 0 besides.
constexpr std::uint32_t WorkSlot = 1;
constexpr std::uint16_t HandleSlots = 2;

// The header: 108 bytes with the micrometre size, then the description.
constexpr std::size_t HeaderSize = 108;
// The program's name and the picture's name, each ended by a zero, and a
// zero after both.
constexpr char16_t Description[] = u"qrmaker\0QR Code\0";
constexpr std::size_t DescriptionChars = std::size(Description);
constexpr int DeviceInches = 100;
constexpr std::uint32_t Signature = 0x464D4520; // " EMF"

// The records of the metafile, each written out as soon as it is complete.
class TEmfRecords {
public:
  explicit TEmfRecords(std::ostream& out) : FOut(out) {}

  // Starts a record; its size is filled in by End().
  void Begin(std::uint32_t type) {
    FBytes.clear();
    U32(type);
    U32(0);
  }
  void U32(std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
      FBytes.push_back(char(value >> (8 * i)));
  }
  void I32(std::int32_t value) { U32(std::uint32_t(value)); }
  void U16(std::uint16_t value) {
    FBytes.push_back(char(value));
    FBytes.push_back(char(value >> 8));
  }
  void U8(std::uint8_t value) { FBytes.push_back(char(value)); }
  void Zeros(std::size_t count) { FBytes.append(count, '\0'); }
  void Append(const std::string& bytes) { FBytes += bytes; }
  void Box(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    for (std::int32_t v : {left, top, right, bottom})
      I32(v);
  }
  // Pads the record to whole 32-bit words and writes it out.
  void End() {
    FBytes.append((4 - FBytes.size() % 4) % 4, '\0');
    const auto size = std::uint32_t(FBytes.size());
    for (int i = 0; i < 4; ++i)
      FBytes[std::size_t(4 + i)] = char(size >> (8 * i));
    FOut.write(FBytes.data(), std::streamsize(FBytes.size()));
    FTotal += size;
    ++FCount;
  }
  void Record(std::uint32_t type, std::initializer_list<std::uint32_t> params) {
    Begin(type);
    for (std::uint32_t p : params)
      U32(p);
    End();
  }
  std::uint64_t TotalBytes() const { return FTotal; }
  std::uint32_t Count() const { return FCount; }

private:
  std::ostream& FOut;
  std::string FBytes; // the record being made
  std::uint64_t FTotal = 0;
  std::uint32_t FCount = 0;
};

std::uint32_t ColourRef(TColor c) {
  return std::uint32_t(RedOf(c)) | std::uint32_t(GreenOf(c)) << 8 | std::uint32_t(BlueOf(c)) << 16;
}

bool FitsShort(const TRect& r) {
  constexpr int low = std::numeric_limits<std::int16_t>::min();
  constexpr int high = std::numeric_limits<std::int16_t>::max();
  return std::min(r.Left, r.Top) >= low && std::max(r.Right, r.Bottom) <= high;
}

// A metafile's bounds name their last pixel: the box of the pixels from
// (Left, Top) up to but not including (Right, Bottom).
void InclusiveBox(TEmfRecords& emf, const TRect& r) {
  emf.Box(r.Left, r.Top, r.Right - 1, r.Bottom - 1);
}

// Every rectangle a polygon of four corners, in 16-bit points where they fit.
void PolyPolygon(TEmfRecords& emf, const std::vector<TRect>& rects) {
  const bool shortPoints = std::ranges::all_of(rects, FitsShort);
  TRect bounds = rects.front();
  for (const TRect& r : rects) {
    bounds = {std::min(bounds.Left, r.Left), std::min(bounds.Top, r.Top),
              std::max(bounds.Right, r.Right), std::max(bounds.Bottom, r.Bottom)};
  }
  emf.Begin(shortPoints ? emrPolyPolygon16 : emrPolyPolygon);
  InclusiveBox(emf, bounds);
  emf.U32(std::uint32_t(rects.size()));
  emf.U32(std::uint32_t(rects.size() * 4));
  for (std::size_t i = 0; i < rects.size(); ++i)
    emf.U32(4);
  for (const TRect& r : rects) {
    for (int v : {r.Left, r.Top, r.Right, r.Top, r.Right, r.Bottom, r.Left, r.Bottom}) {
      if (shortPoints)
        emf.U16(std::uint16_t(v));
      else
        emf.I32(v);
    }
  }
  emf.End();
}

// One PolyPolygon record per area: readers that draw each polygon of a path
// on its own leave hairlines between the rows of a symbol. It is filled as
// a path, as readers that stroke a bare PolyPolygon with the brush colour
// (emf2svg) would make the dark modules fatter.
void FillArea(TEmfRecords& emf, const TFilledArea& area) {
  emf.Record(emrCreateBrushIndirect, {WorkSlot, 0 /* BS_SOLID */, ColourRef(area.Color), 0});
  emf.Record(emrSelectObject, {WorkSlot});
  emf.Record(emrBeginPath, {});
  PolyPolygon(emf, area.Rects);
  emf.Record(emrEndPath, {});
  emf.Begin(emrFillPath);
  emf.Box(0, 0, -1, -1); // no bounds given
  emf.End();
  emf.Record(emrSelectObject, {StockWhiteBrush});
  emf.Record(emrDeleteObject, {WorkSlot});
}

std::u16string Utf16(const std::u32string& text) {
  std::u16string out;
  for (char32_t c : text) {
    if (c < 0x10000) {
      out.push_back(char16_t(c));
    } else {
      c -= 0x10000;
      out.push_back(char16_t(0xD800 + (c >> 10)));
      out.push_back(char16_t(0xDC00 + (c & 0x3FF)));
    }
  }
  return out;
}

// The font as an extended logical font: the logical font, then names,
// style, vendor and a PANOSE description that asks for no particular fit.
void CreateFont(TEmfRecords& emf, const TFont& font) {
  emf.Begin(emrExtCreateFontIndirectW);
  emf.U32(WorkSlot);
  emf.I32(-FontPixelHeight(font)); // negative: the em height, not the cell
  emf.Zeros(12);                   // width, escapement, orientation
  emf.U32(font.Bold ? 700 : 400);
  emf.U8(font.Italic);
  emf.U8(font.Underline);
  emf.U8(font.StrikeOut);
  emf.U8(DEFAULT_CHARSET);
  emf.Zeros(4); // precisions, quality, pitch: the defaults
  std::u16string face = Utf16(ShiftJisToCodePoints(font.Name));
  face.resize(LF_FACESIZE - 1);
  face.push_back(u'\0');
  for (char16_t c : face)
    emf.U16(c);
  emf.Zeros(128 + 64 + 16 + 4 + 4); // full name, style, version fields, vendor, culture
  for (int i = 0; i < 10; ++i)
    emf.U8(1); // PANOSE: no fit
  emf.Zeros(2);
  emf.End();
}

void DrawText(TEmfRecords& emf, const TTextLine& line) {
  if (line.Text.empty())
    return;
  CreateFont(emf, line.Font);
  emf.Record(emrSelectObject, {WorkSlot});
  emf.Record(emrSetTextColor, {ColourRef(line.Font.Color)});
  const std::u16string text = Utf16(line.Text);
  constexpr std::uint32_t stringOffset = 76;
  emf.Begin(emrExtTextOutW);
  emf.Box(0, 0, -1, -1); // no bounds given
  emf.U32(GM_COMPATIBLE);
  const float scale = 1.0F;
  std::uint32_t scaleBits = 0;
  std::memcpy(&scaleBits, &scale, sizeof scaleBits);
  emf.U32(scaleBits);
  emf.U32(scaleBits);
  emf.I32(line.X);
  emf.I32(line.Y);
  emf.U32(std::uint32_t(text.size()));
  emf.U32(stringOffset);
  emf.U32(0);            // no options
  emf.Box(0, 0, -1, -1); // no clipping rectangle
  emf.U32(0);            // no spacing array: the font's own advances
  for (char16_t c : text)
    emf.U16(c);
  emf.End(); // nChars says where the text ends

  emf.Record(emrSelectObject, {StockSystemFont});
  emf.Record(emrDeleteObject, {WorkSlot});
}

// The image as a bitmap stretched over its box, copied as it is.
void DrawImage(TEmfRecords& emf, const TImageItem& image) {
  constexpr std::uint32_t DIB_RGB_COLORS = 0, SRCCOPY = 0x00CC0020;
  constexpr std::uint32_t bitmapOffset = 80; // after the record's own fields
  const TDibImage dib = DibOf(*image.Pixels);
  const TRect& b = image.Box;
  emf.Begin(emrStretchDIBits);
  InclusiveBox(emf, b);
  emf.I32(b.Left);
  emf.I32(b.Top);
  emf.Box(0, 0, image.Pixels->Width, image.Pixels->Height); // the whole source
  emf.U32(bitmapOffset);
  emf.U32(std::uint32_t(dib.Header.size()));
  emf.U32(bitmapOffset + std::uint32_t(dib.Header.size()));
  emf.U32(std::uint32_t(dib.Bits.size()));
  emf.U32(DIB_RGB_COLORS);
  emf.U32(SRCCOPY);
  emf.I32(b.Right - b.Left);
  emf.I32(b.Bottom - b.Top);
  emf.Append(dib.Header);
  emf.Append(dib.Bits);
  emf.End();
}

void WriteRecords(TEmfRecords& emf, const TRecordedMetafile& metafile, TBackground background) {
  emf.Record(emrSetMapMode, {MM_TEXT});
  emf.Record(emrSelectObject, {StockNullPen});
  emf.Record(emrSetBkMode, {TRANSPARENT}); // text boxes are filled as areas of their own
  emf.Record(emrSetPolyFillMode, {WINDING});
  emf.Record(emrSetTextAlign, {0}); // top left, the current position not updated
  ForEachVectorItem(metafile, background, [&emf](const TVectorItem& item) {
    if (item.IsText)
      DrawText(emf, item.Line);
    else if (item.IsImage())
      DrawImage(emf, item.Image);
    else
      FillArea(emf, item.Area);
  });
  emf.Record(emrEof, {0, 16, 20}); // no palette; the record's own size last
}

int HundredthsOfMillimetre(TResolution resolution, int pixels) {
  return int(std::lround(resolution.Millimetres(pixels) * 100));
}

// The header. The bounds are the whole picture in pixels and the frame the
// same in hundredths of a millimetre, both inclusive: they name the last
// pixel and the last hundredth inside the picture, as GDI and LibreOffice
// read them (a width is right - left + 1). The reference device is 100
// inches of the picture's resolution, so readers that size the picture by
// the device and the bounds get the size the frame gives.
void WriteHeader(TEmfRecords& emf, TVectorPage page, TResolution resolution, std::uint64_t bytes,
                 std::uint32_t records) {
  const auto pixels = std::uint32_t(std::lround(resolution.PixelsPerInch * DeviceInches));
  const auto millimetres = std::uint32_t(std::lround(MillimetresPerInch * DeviceInches));
  emf.Begin(emrHeader);
  InclusiveBox(emf, {0, 0, page.Width, page.Height});
  InclusiveBox(emf, {0, 0, HundredthsOfMillimetre(resolution, page.Width),
                     HundredthsOfMillimetre(resolution, page.Height)});
  emf.U32(Signature);
  emf.U32(0x10000); // version
  emf.U32(std::uint32_t(bytes));
  emf.U32(records);
  emf.U16(HandleSlots);
  emf.U16(0);
  emf.U32(DescriptionChars);
  emf.U32(HeaderSize);
  emf.U32(0); // no palette
  emf.U32(pixels);
  emf.U32(pixels);
  emf.U32(millimetres);
  emf.U32(millimetres);
  emf.Zeros(12); // no pixel format, no OpenGL
  emf.U32(millimetres * 1000);
  emf.U32(millimetres * 1000);
  for (char16_t c : Description)
    emf.U16(c);
  emf.End();
}

} // namespace

void WriteEmf(std::ostream& out, const TRecordedMetafile& metafile, TBackground background,
              TResolution resolution) {
  const TVectorPage page = VectorPageOf(metafile);
  const std::streampos start = out.tellp();
  // The header holds the file's size and record count, so it is written
  // once before the records to take its place and again at the end.
  TEmfRecords header(out);
  WriteHeader(header, page, resolution, 0, 0);
  TEmfRecords records(out);
  WriteRecords(records, metafile, background);
  const std::uint64_t bytes = header.TotalBytes() + records.TotalBytes();
  if (bytes > std::numeric_limits<std::uint32_t>::max())
    throw std::invalid_argument("the picture needs " + std::to_string(bytes) +
                                " bytes, more than an enhanced metafile can hold");
  const std::streampos end = out.tellp();
  out.seekp(start);
  TEmfRecords finished(out);
  WriteHeader(finished, page, resolution, bytes, records.Count() + 1);
  out.seekp(end);
}

std::vector<std::uint8_t> EncodeEmf(const TRecordedMetafile& metafile, TBackground background,
                                    TResolution resolution) {
  return ProducedBytes([&](std::ostream& out) { WriteEmf(out, metafile, background, resolution); });
}

void WriteEmfFile(const TRecordedMetafile& metafile, const std::string& path,
                  TBackground background, TResolution resolution) {
  WriteProducedFile(path,
                    [&](std::ostream& out) { WriteEmf(out, metafile, background, resolution); });
}

} // namespace qr
