#include "emf_file.h"

#include <libEMF/emf.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "atomic_file.h"
#include "sjis.h"

namespace qr {

namespace {

// libEMF records against a reference device of 1024 x 768 pixels on
// 320 x 240 millimetres: one pixel is 31.25 hundredths of a millimetre.
int HundredthsOfMillimetre(int pixels) {
  return int((std::int64_t(pixels) * 3125 + 50) / 100);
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

void FillArea(HDC dc, const TFilledArea& area) {
  TSelectedObject brush(dc, CreateSolidBrush(ColourRef(area.Color)), WHITE_BRUSH);
  BeginPath(dc);
  for (const TRect& r : area.Rects) {
    const POINT corners[4] = {
        {r.Left, r.Top}, {r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left, r.Bottom}};
    Polygon(dc, corners, 4);
  }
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

std::vector<std::uint8_t> EncodeEmf(const TRecordedMetafile& metafile, TBackground background) {
  const TVectorPicture picture = MakeVectorPicture(metafile, background);
  TMemoryStream stream;
  const RECT frame{0, 0, HundredthsOfMillimetre(picture.Width),
                   HundredthsOfMillimetre(picture.Height)};
  // The description: the program's name and the picture's name, each ended by a zero.
  HDC dc = CreateEnhMetaFileWithFILEA(0, stream.File(), &frame, "qrmaker\0QR Code\0");
  if (dc == 0)
    throw std::runtime_error("libEMF could not start a metafile");
  Draw(dc, picture);
  DeleteEnhMetaFile(CloseEnhMetaFileWithFILE(dc));
  return stream.Close();
}

void WriteEmfFile(const TRecordedMetafile& metafile, const std::string& path,
                  TBackground background) {
  WriteEncodedFile(path, [&] { return EncodeEmf(metafile, background); });
}

} // namespace qr
