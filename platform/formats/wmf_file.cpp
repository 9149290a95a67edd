#include "wmf_file.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "atomic_file.h"
#include "character_classes.h"
#include "embedded_image.h"

namespace qr {

namespace {

constexpr int MaxCoordinate = 32767;
// Polygons per record: keeps every record far below what players accept.
constexpr std::size_t PolygonsPerRecord = 2000;

// Record functions.
enum : std::uint16_t {
  metaEOF = 0x0000,
  metaSetBkMode = 0x0102,
  metaSetMapMode = 0x0103,
  metaSetPolyFillMode = 0x0106,
  metaSelectObject = 0x012D,
  metaSetTextAlign = 0x012E,
  metaDeleteObject = 0x01F0,
  metaSetTextColor = 0x0209,
  metaSetWindowOrg = 0x020B,
  metaSetWindowExt = 0x020C,
  metaCreatePenIndirect = 0x02FA,
  metaCreateFontIndirect = 0x02FB,
  metaCreateBrushIndirect = 0x02FC,
  metaPolyPolygon = 0x0538,
  metaExtTextOut = 0x0A32,
  metaStretchDib = 0x0F43,
};

constexpr std::uint16_t MM_ANISOTROPIC = 8;
constexpr std::uint16_t TRANSPARENT = 1;
constexpr std::uint16_t OPAQUE = 2;
constexpr std::uint16_t WINDING = 2;
constexpr std::uint16_t PS_NULL = 5;
constexpr std::uint16_t BS_SOLID = 0;
constexpr std::uint8_t SHIFTJIS_CHARSET = 128;
constexpr int LF_FACESIZE = 32;

void WriteWords(std::ostream& out, const std::vector<std::uint16_t>& words) {
  for (std::uint16_t w : words) {
    const char bytes[2] = {char(w & 0xFF), char(w >> 8)};
    out.write(bytes, 2);
  }
}

// The records of the metafile, as 16-bit little-endian words, each written
// out as soon as it is complete.
class TWmfRecords {
public:
  explicit TWmfRecords(std::ostream& out) : FOut(out) {}
  // Starts a record; its size is filled in by End().
  void Begin(std::uint16_t function) { FWords.assign({0, 0, function}); }
  void Word(int value) { FWords.push_back(std::uint16_t(value)); }
  void Colour(TColor c) {
    Word(RedOf(c) | GreenOf(c) << 8);
    Word(BlueOf(c));
  }
  // Bytes, padded with a zero to a whole word.
  void Bytes(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
      const auto low = std::uint8_t(bytes[i]);
      const auto high = i + 1 < bytes.size() ? std::uint8_t(bytes[i + 1]) : 0;
      Word(low | high << 8);
    }
  }
  void End() {
    const std::size_t size = FWords.size();
    FWords[0] = std::uint16_t(size);
    FWords[1] = std::uint16_t(size >> 16);
    FMaxRecord = std::max(FMaxRecord, size);
    FTotal += size;
    WriteWords(FOut, FWords);
  }
  void Record(std::uint16_t function, std::initializer_list<int> params) {
    Begin(function);
    for (int p : params)
      Word(p);
    End();
  }
  std::size_t TotalWords() const { return FTotal; }
  std::size_t MaxRecord() const { return FMaxRecord; }

private:
  std::ostream& FOut;
  std::vector<std::uint16_t> FWords; // the record being made
  std::size_t FTotal = 0;
  std::size_t FMaxRecord = 0;
};

// Objects take the lowest free slot of the object table: the pen keeps slot
// 0, and each brush or font is made, selected, used and deleted in slot 1.
constexpr int PenSlot = 0;
constexpr int WorkSlot = 1;
constexpr int ObjectSlots = 2;

void FillArea(TWmfRecords& wmf, const TFilledArea& area) {
  wmf.Begin(metaCreateBrushIndirect);
  wmf.Word(BS_SOLID);
  wmf.Colour(area.Color);
  wmf.Word(0);
  wmf.End();
  wmf.Record(metaSelectObject, {WorkSlot});
  for (std::size_t first = 0; first < area.Rects.size(); first += PolygonsPerRecord) {
    const std::size_t count = std::min(PolygonsPerRecord, area.Rects.size() - first);
    wmf.Begin(metaPolyPolygon);
    wmf.Word(int(count));
    for (std::size_t i = 0; i < count; ++i)
      wmf.Word(4);
    for (std::size_t i = first; i < first + count; ++i) {
      const TRect& r = area.Rects[i];
      for (int value : {r.Left, r.Top, r.Right, r.Top, r.Right, r.Bottom, r.Left, r.Bottom})
        wmf.Word(value);
    }
    wmf.End();
  }
  wmf.Record(metaDeleteObject, {WorkSlot});
}

// At most 31 bytes, never half of a two-byte character.
std::string FaceName(const std::string& sjis) {
  std::size_t end = 0;
  while (end < sjis.size()) {
    const std::size_t width = IsLeadByte(std::uint8_t(sjis[end])) ? 2 : 1;
    if (end + width > std::size_t(LF_FACESIZE - 1))
      break;
    end += width;
  }
  return sjis.substr(0, end);
}

void CreateFont(TWmfRecords& wmf, const TFont& font) {
  wmf.Begin(metaCreateFontIndirect);
  wmf.Word(-FontPixelHeight(font)); // negative: the em height, not the cell
  wmf.Word(0);                      // width: the face's own
  wmf.Word(0);                      // escapement
  wmf.Word(0);                      // orientation
  wmf.Word(font.Bold ? 700 : 400);
  wmf.Word((font.Italic ? 1 : 0) | (font.Underline ? 1 : 0) << 8);
  wmf.Word((font.StrikeOut ? 1 : 0) | SHIFTJIS_CHARSET << 8);
  wmf.Word(0); // output and clipping precision: the defaults
  wmf.Word(0); // quality and pitch: the defaults
  std::string face = FaceName(font.Name);
  face.resize(LF_FACESIZE, '\0');
  wmf.Bytes(face);
  wmf.End();
}

void DrawText(TWmfRecords& wmf, const TTextLine& line) {
  if (line.ShiftJis.empty())
    return;
  CreateFont(wmf, line.Font);
  wmf.Record(metaSelectObject, {WorkSlot});
  wmf.Begin(metaSetTextColor);
  wmf.Colour(line.Font.Color);
  wmf.End();
  // Only the glyphs: the box is filled as an area of its own.
  wmf.Record(metaSetBkMode, {TRANSPARENT});
  wmf.Begin(metaExtTextOut);
  wmf.Word(line.Y);
  wmf.Word(line.X);
  wmf.Word(int(line.ShiftJis.size()));
  wmf.Word(0); // no options
  wmf.Bytes(line.ShiftJis);
  wmf.End();
  wmf.Record(metaSetBkMode, {OPAQUE});
  wmf.Record(metaDeleteObject, {WorkSlot});
}

// The image as a bitmap stretched over its box, copied as it is. A bitmap
// wider or taller than a 16-bit size is drawn as its runs instead.
void DrawImage(TWmfRecords& wmf, const TImageItem& image) {
  const TPixelImage& pixels = *image.Pixels;
  const TRect& b = image.Box;
  if (std::max(pixels.Width, pixels.Height) > MaxCoordinate) {
    ForEachImageRun(b, pixels, b, [&wmf](const TRect& run, TColor colour) {
      FillArea(wmf, {colour, {run}});
    });
    return;
  }
  constexpr std::uint32_t SRCCOPY = 0x00CC0020;
  constexpr int DIB_RGB_COLORS = 0;
  const TDibImage dib = DibOf(pixels);
  wmf.Begin(metaStretchDib);
  wmf.Word(int(SRCCOPY & 0xFFFF));
  wmf.Word(int(SRCCOPY >> 16));
  wmf.Word(DIB_RGB_COLORS);
  for (int value :
       {pixels.Height, pixels.Width, 0, 0, b.Bottom - b.Top, b.Right - b.Left, b.Top, b.Left})
    wmf.Word(value);
  wmf.Bytes(dib.Header);
  wmf.Bytes(dib.Bits);
  wmf.End();
}

void WriteRecords(TWmfRecords& wmf, const TRecordedMetafile& metafile, TBackground background,
                  TVectorPage page) {
  wmf.Record(metaSetMapMode, {MM_ANISOTROPIC});
  wmf.Record(metaSetWindowOrg, {0, 0}); // y, then x
  wmf.Record(metaSetWindowExt, {page.Height, page.Width});
  wmf.Record(metaSetTextAlign, {0}); // top left
  wmf.Record(metaSetPolyFillMode, {WINDING});
  wmf.Record(metaCreatePenIndirect, {PS_NULL, 0, 0, 0, 0});
  wmf.Record(metaSelectObject, {PenSlot});
  ForEachVectorItem(metafile, background, [&wmf](const TVectorItem& item) {
    if (item.IsText) {
      DrawText(wmf, item.Line);
    } else if (item.IsImage()) {
      DrawImage(wmf, item.Image);
    } else {
      FillArea(wmf, item.Area);
    }
  });
  wmf.Record(metaEOF, {});
}

// The placeable header: where the picture lies and how many units make an inch.
// The box of the picture and the units per inch. Players map the window (the
// picture in pixels) onto the box, so a resolution that is not a whole number
// of pixels per inch gets a box in 1440ths of an inch where that fits.
constexpr int FineUnitsPerInch = 1440;

std::vector<std::uint16_t> PlaceableHeader(TVectorPage picture, TResolution resolution) {
  const double ppi = resolution.PixelsPerInch;
  const bool whole = ppi == std::round(ppi);
  const double fine = FineUnitsPerInch / ppi;
  const bool fits = std::max(picture.Width, picture.Height) * fine <= MaxCoordinate;
  const double unit = whole || !fits ? 1 : fine; // box units per pixel
  const auto unitsPerInch = std::uint16_t(whole || !fits ? std::lround(ppi) : FineUnitsPerInch);
  std::vector<std::uint16_t> header = {0xCDD7,
                                       0x9AC6,
                                       0,
                                       0,
                                       0,
                                       std::uint16_t(std::lround(picture.Width * unit)),
                                       std::uint16_t(std::lround(picture.Height * unit)),
                                       unitsPerInch,
                                       0,
                                       0};
  std::uint16_t checksum = 0;
  for (std::uint16_t w : header)
    checksum ^= w;
  header.push_back(checksum);
  return header;
}

// The metafile header: its size and largest record are known only at the end.
std::vector<std::uint16_t> MetafileHeader(std::size_t size, std::size_t maxRecord) {
  return {1,
          9,
          0x0300,
          std::uint16_t(size),
          std::uint16_t(size >> 16),
          ObjectSlots,
          std::uint16_t(maxRecord),
          std::uint16_t(maxRecord >> 16),
          0};
}

constexpr std::size_t PlaceableHeaderWords = 11;
constexpr std::size_t MetafileHeaderWords = 9;

} // namespace

void WriteWmf(std::ostream& out, const TRecordedMetafile& metafile, TBackground background,
              TResolution resolution) {
  const TVectorPage page = VectorPageOf(metafile);
  if (page.Width > MaxCoordinate || page.Height > MaxCoordinate) {
    throw std::invalid_argument("a Windows metafile holds at most 32767 x 32767 pixels, not " +
                                std::to_string(page.Width) + " x " + std::to_string(page.Height));
  }
  const std::streampos start = out.tellp();
  WriteWords(out, PlaceableHeader(page, resolution));
  WriteWords(out, MetafileHeader(0, 0));
  TWmfRecords records(out);
  WriteRecords(records, metafile, background, page);
  const std::streampos end = out.tellp();
  out.seekp(start + std::streamoff(2 * PlaceableHeaderWords));
  WriteWords(out, MetafileHeader(MetafileHeaderWords + records.TotalWords(), records.MaxRecord()));
  out.seekp(end);
}

std::vector<std::uint8_t> EncodeWmf(const TRecordedMetafile& metafile, TBackground background,
                                    TResolution resolution) {
  return ProducedBytes([&](std::ostream& out) { WriteWmf(out, metafile, background, resolution); });
}

void WriteWmfFile(const TRecordedMetafile& metafile, const std::string& path,
                  TBackground background, TResolution resolution) {
  WriteProducedFile(path,
                    [&](std::ostream& out) { WriteWmf(out, metafile, background, resolution); });
}

} // namespace qr
