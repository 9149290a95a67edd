#include "emf_file.h"

#include <libEMF/emf.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "atomic_file.h"
#include "sjis.h"

namespace qr {

namespace {

// libEMF records against a reference device of its own (1024 x 768 pixels
// on 320 x 240 millimetres, 81.28 pixels per inch), and clips the bounds to
// the frame measured in that device's pixels. Readers size the picture by
// the device and the bounds, so the header is given a device of the
// picture's resolution instead (100 inches, in pixels, millimetres and
// micrometres), and bounds of the whole picture in its pixels.
// The bounds' right and bottom are the picture's width and height: readers
// (emf2svg) take right - left as the width.
constexpr std::size_t BoundsOffset = 8;        // rclBounds: left, top, right, bottom
constexpr std::size_t DeviceOffset = 72;       // szlDevice, then szlMillimeters
constexpr std::size_t MicrometresOffset = 100; // szlMicrometers, in a header of 108 bytes
constexpr std::size_t HeaderWithMicrometres = 108;
constexpr int DeviceInches = 100;

int HundredthsOfMillimetre(TResolution resolution, int pixels) {
  return int(std::lround(resolution.Millimetres(pixels) * 100));
}

void Put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i)
    bytes[at + std::size_t(i)] = std::uint8_t(value >> (8 * i));
}

void SetReferenceDevice(std::vector<std::uint8_t>& emf, const TVectorPicture& picture,
                        TResolution resolution) {
  Put32(emf, BoundsOffset, 0);
  Put32(emf, BoundsOffset + 4, 0);
  Put32(emf, BoundsOffset + 8, std::uint32_t(picture.Width));
  Put32(emf, BoundsOffset + 12, std::uint32_t(picture.Height));
  const auto pixels = std::uint32_t(std::lround(resolution.PixelsPerInch * DeviceInches));
  const auto millimetres = std::uint32_t(std::lround(MillimetresPerInch * DeviceInches));
  const std::size_t headerSize = emf[4] | emf[5] << 8 | emf[6] << 16 | std::size_t(emf[7]) << 24;
  for (std::size_t at : {DeviceOffset, DeviceOffset + 4})
    Put32(emf, at, pixels);
  for (std::size_t at : {DeviceOffset + 8, DeviceOffset + 12})
    Put32(emf, at, millimetres);
  if (headerSize >= HeaderWithMicrometres) {
    for (std::size_t at : {MicrometresOffset, MicrometresOffset + 4})
      Put32(emf, at, millimetres * 1000);
  }
}

COLORREF ColourRef(TColor c) {
  return RGB(RedOf(c), GreenOf(c), BlueOf(c));
}

// A memory stream that libEMF writes the file into.
class TMemoryStream {
public:
  TMemoryStream() : file_(open_memstream(&data_, &size_)) {
    if (file_ == nullptr)
      throw std::runtime_error("cannot open a memory stream for the metafile");
  }
  ~TMemoryStream() {
    if (file_ != nullptr)
      std::fclose(file_);
    std::free(data_);
  }
  TMemoryStream(const TMemoryStream&) = delete;
  TMemoryStream& operator=(const TMemoryStream&) = delete;

  FILE* File() const { return file_; }
  std::vector<std::uint8_t> Close() {
    const bool ok = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!ok)
      throw std::runtime_error("the metafile could not be completed");
    return {reinterpret_cast<std::uint8_t*>(data_), reinterpret_cast<std::uint8_t*>(data_) + size_};
  }

private:
  char* data_ = nullptr;
  std::size_t size_ = 0;
  FILE* file_;
};

// Selects a GDI object for its lifetime, then the stock object in its place,
// and deletes it.
class TSelectedObject {
public:
  TSelectedObject(HDC dc, HGDIOBJ object, int stockInstead)
      : dc_(dc), object_(object), stock_(stockInstead) {
    SelectObject(dc_, object_);
  }
  ~TSelectedObject() {
    SelectObject(dc_, GetStockObject(stock_));
    DeleteObject(object_);
  }
  TSelectedObject(const TSelectedObject&) = delete;
  TSelectedObject& operator=(const TSelectedObject&) = delete;

private:
  HDC dc_;
  HGDIOBJ object_;
  int stock_;
};

// One PolyPolygon record per area: readers that draw each polygon of a path
// on its own leave hairlines between the rows of a symbol. It is filled as
// a path, as readers that stroke a bare PolyPolygon with the brush colour
// (emf2svg) would make the dark modules fatter.
void FillArea(HDC dc, const TFilledArea& area) {
  TSelectedObject brush(dc, CreateSolidBrush(ColourRef(area.Color)), WHITE_BRUSH);
  std::vector<POINT> corners;
  corners.reserve(area.Rects.size() * 4);
  for (const TRect& r : area.Rects)
    corners.insert(corners.end(),
                   {{r.Left, r.Top}, {r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left, r.Bottom}});
  const std::vector<INT> counts(area.Rects.size(), 4);
  BeginPath(dc);
  PolyPolygon(dc, corners.data(), counts.data(), UINT(counts.size()));
  EndPath(dc);
  FillPath(dc);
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

LOGFONTW LogicalFont(const TFont& font) {
  LOGFONTW lf{};
  lf.lfHeight = -FontPixelHeight(font); // negative: the em height, not the cell
  lf.lfWeight = font.Bold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = font.Italic;
  lf.lfUnderline = font.Underline;
  lf.lfStrikeOut = font.StrikeOut;
  lf.lfCharSet = DEFAULT_CHARSET;
  const std::u16string face = Utf16(ShiftJisToCodePoints(font.Name));
  for (std::size_t i = 0; i < face.size() && i + 1 < LF_FACESIZE; ++i)
    lf.lfFaceName[i] = WCHAR(face[i]);
  return lf;
}

void DrawText(HDC dc, const TTextLine& line) {
  if (line.Text.empty())
    return;
  const LOGFONTW lf = LogicalFont(line.Font);
  TSelectedObject font(dc, CreateFontIndirectW(&lf), SYSTEM_FONT);
  SetTextColor(dc, ColourRef(line.Font.Color));
  const std::u16string text = Utf16(line.Text);
  const std::vector<WCHAR> wide(text.begin(), text.end());
  ExtTextOutW(dc, line.X, line.Y, 0, nullptr, wide.data(), UINT(wide.size()), nullptr);
}

void Draw(HDC dc, const TVectorPicture& picture) {
  SetMapMode(dc, MM_TEXT);
  SelectObject(dc, GetStockObject(NULL_PEN));
  SetBkMode(dc, TRANSPARENT); // text boxes are filled as areas of their own
  SetPolyFillMode(dc, WINDING);
  SetTextAlign(dc, TA_TOP | TA_LEFT | TA_NOUPDATECP);
  for (const TVectorItem& item : picture.Items) {
    if (item.IsText) {
      DrawText(dc, item.Line);
    } else {
      FillArea(dc, item.Area);
    }
  }
}

} // namespace

std::vector<std::uint8_t> EncodeEmf(const TRecordedMetafile& metafile, TBackground background,
                                    TResolution resolution) {
  const TVectorPicture picture = MakeVectorPicture(metafile, background);
  TMemoryStream stream;
  const RECT frame{0, 0, HundredthsOfMillimetre(resolution, picture.Width),
                   HundredthsOfMillimetre(resolution, picture.Height)};
  // The description: the program's name and the picture's name, each ended by a zero.
  HDC dc = CreateEnhMetaFileWithFILEA(0, stream.File(), &frame, "qrmaker\0QR Code\0");
  if (dc == 0)
    throw std::runtime_error("libEMF could not start a metafile");
  Draw(dc, picture);
  DeleteEnhMetaFile(CloseEnhMetaFileWithFILE(dc));
  std::vector<std::uint8_t> emf = stream.Close();
  SetReferenceDevice(emf, picture, resolution);
  return emf;
}

void WriteEmfFile(const TRecordedMetafile& metafile, const std::string& path,
                  TBackground background, TResolution resolution) {
  WriteEncodedFile(path, [&] { return EncodeEmf(metafile, background, resolution); });
}

} // namespace qr
