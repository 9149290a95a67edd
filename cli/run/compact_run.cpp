/*
 * Makes a Micro QR or rMQR symbol from loaded data and delivers it in each form the options ask
 * for. MakeCompactSymbol encodes the data, then CompactGrid lays the modules out with their quiet
 * zone, and this one grid feeds the output file, the PBM text, the terminal drawing and the size
 * lines. The optional check comes last, because it may read back the file written before it. Data
 * that cannot be encoded ends the run before anything is output.
 */
#include "compact_run.h"

#include <memory>

#include "bmp_file.h"
#include "cli_errors.h"
#include "compact_options.h"
#include "grey_picture.h"
#include "memory_bitmap.h"
#include "netpbm_file.h"
#include "png_file.h"
#include "print_size.h"
#include "recorded_metafile.h"
#include "symbol_colours.h"
#include "symbol_names.h"
#include "symbol_reader.h"
#include "vector_output.h"

namespace qrcli {
namespace {

// Pixels per module of the picture the check reads when no bitmap was written.
constexpr int CheckScale = 4;

// The span only borrows the string's bytes, so the string must outlive it.
std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Micro QR has no ECI header, so its text must be Shift_JIS (or ASCII);
// rMQR names UTF-8 with ECI 26 as Model 2 does.
qr::TCompactSymbol Encode(const TCliOptions& options, const TSymbolData& data) {
  qr::TCompactOptions o = CompactEncoderOptions(options);
  const bool utf8 = data.Charset == qr::chsUTF8;
  if (utf8 && o.Symbology == qr::TSymbology::Micro)
    throw qr::EEncodeError("Micro QR has no ECI header to mark UTF-8: give text that Shift_JIS "
                           "writes and readers decode as typed (no half-width katakana, no "
                           "Windows-only character such as ①), or --symbol rmqr");
  // The two settings are opposites: Kanji mode packs Shift_JIS byte pairs, so it is off for UTF-8,
  // whose bytes could be taken for such pairs. Data not marked UTF-8 goes out without an ECI
  // header.
  o.Eci = utf8 ? qr::EciUtf8 : qr::NoEci;
  o.Kanji = !utf8;
  return qr::EncodeCompact(Bytes(data.Bytes), o);
}

int Pxmag(const TCliOptions& options) {
  return options.Pxmag.value_or(1);
}

// The grid drawn onto any canvas: the light ground, then each run of dark
// modules in a row as one rectangle.
void Paint(qr::TCanvas& canvas, const TModuleGrid& grid, int px, const TCliOptions& options) {
  // The width is taken from the first row, so the grid needs at least one row, and all rows must
  // be equally long.
  const int w = int(grid[0].size()), h = int(grid.size());
  canvas.BrushColor = options.BackColor.value_or(qr::clWhite);
  canvas.FillRect({0, 0, w * px, h * px});
  canvas.BrushColor = options.SymbolColor.value_or(qr::clBlack);
  for (int y = 0; y < h; ++y) {
    // With px 4, a row dark, dark, light, dark gives two rectangles: the run from 0 to 2 fills
    // pixels 0 to 8, then x moves to 3 and the last module fills 12 to 16.
    for (int x = 0; x < w;) {
      int end = x;
      while (end < w && grid[std::size_t(y)][std::size_t(end)])
        ++end;
      if (end > x)
        canvas.FillRect({x * px, y * px, end * px, (y + 1) * px});
      // The module at end is light or past the row's end, so the next search can start one beyond
      // it.
      x = end + 1;
    }
  }
}

std::unique_ptr<qr::TMemoryBitmap> Bitmap(const TModuleGrid& grid, int px,
                                          const TCliOptions& options) {
  // 24 bits a pixel, so that any symbol and ground colour can be held as given.
  auto bitmap = std::make_unique<qr::TMemoryBitmap>(int(grid[0].size()) * px, int(grid.size()) * px,
                                                    qr::TPixelFormat::pf24bit);
  Paint(bitmap->Canvas(), grid, px, options);
  return bitmap;
}

qr::TBilevelImage Bilevel(const TModuleGrid& grid, int px) {
  const int w = int(grid[0].size()) * px, h = int(grid.size()) * px;
  // Each side is widened before multiplying, so the pixel count is not limited to the range of
  // int. The colours chosen in the options play no part here: a pixel is only dark or light.
  qr::TBilevelImage image{w, h, std::vector<std::uint8_t>(std::size_t(w) * std::size_t(h), 0)};
  for (int y = 0; y < h; ++y) {
    // Integer division finds the module under a pixel: with px 4, pixels 8 to 11 all take module
    // 2.
    for (int x = 0; x < w; ++x)
      image.Black[std::size_t(y) * std::size_t(w) + std::size_t(x)] =
          grid[std::size_t(y / px)][std::size_t(x / px)];
  }
  return image;
}

void WriteOutputFile(const TModuleGrid& grid, const qr::TCompactSymbol& symbol,
                     const TCliOptions& options) {
  // OutputFile is read without a test, so call this only when it is set.
  const std::string& path = *options.OutputFile;
  const int px = Pxmag(options);
  try {
    switch (options.OutputFormat) {
    case qr::TFileFormat::Png:
      return qr::WritePngFile(*Bitmap(grid, px, options), path, OutputResolution(options));
    case qr::TFileFormat::Bmp:
      return qr::WriteBmpFile(*Bitmap(grid, px, options), path, OutputResolution(options));
    case qr::TFileFormat::Pbm: {
      const qr::TBilevelImage image = Bilevel(grid, px);
      return qr::WriteNetpbmFile({&image, 1}, symbol.Name() + " symbol, made by qrmaker-cli", path);
    }
    // Formats not named above are drawn by the same Paint, but onto a recording that
    // WriteRecordedPicture then turns into the file.
    default: {
      qr::TRecordedMetafile picture;
      picture.SetSize(int(grid[0].size()) * px, int(grid.size()) * px);
      Paint(*picture.Record(), grid, px, options);
      return WriteRecordedPicture(picture, options);
    }
    }
  } catch (const std::runtime_error& e) {
    // Passed on with its message unchanged. MakeCompactSymbol does not catch it, so a file that
    // fails also ends the run before the PBM text and the terminal drawing.
    throw EInputError(e.what());
  }
}

// The PBM text: P1, a comment line, the size, then the pixel rows.
void WritePbmText(std::ostream& out, const TModuleGrid& grid, const qr::TCompactSymbol& symbol,
                  int px) {
  // Plain PBM writes 1 for black and 0 for white, which is how Bilevel already stores its pixels.
  const qr::TBilevelImage image = Bilevel(grid, px);
  out << "P1\n# " << symbol.Name() << "\n" << image.Width << ' ' << image.Height << '\n';
  for (int y = 0; y < image.Height; ++y) {
    for (int x = 0; x < image.Width; ++x)
      out << (x ? " " : "")
          << int(image.Black[std::size_t(y) * std::size_t(image.Width) + std::size_t(x)]);
    out << '\n';
  }
}

void WriteCompactInfo(std::ostream& err, const qr::TCompactSymbol& s, const TSymbolData& data) {
  // Micro version 1 has error detection only, so it gets a word in place of a level letter. Len
  // counts bytes, not characters, and Width and Height are in modules without the quiet zone.
  err << "Symbol=" << (s.Symbology() == qr::TSymbology::Micro ? "micro" : "rmqr") << '\n'
      << "Version=" << qr::CompactVersionName(s.Symbology(), s.Version()) << '\n'
      << "Eclevel="
      << (s.Symbology() == qr::TSymbology::Micro && s.Version() == 1
              ? "detection"
              : std::string(1, qr::LevelLetter(s.Eclevel())))
      << '\n'
      << "MasktypeR=" << s.Mask() << '\n'
      << "Len=" << data.Bytes.size() << '\n'
      << "Charset=" << (data.Charset == qr::chsUTF8 ? "utf8" : "sjis") << '\n'
      << "Width=" << s.Width() << '\n'
      << "Height=" << s.Height() << '\n';
}

// The grey picture the check reads: the bitmap file as written, or the grid.
qrread::TGreyPicture PictureToRead(const TModuleGrid& grid, const TCliOptions& options) {
  // Reads from disk, so WriteOutputFile must have finished. This tests the colours and module size
  // the user really gets.
  if (options.OutputFile && options.OutputFormat == qr::TFileFormat::Png)
    return qrread::GreyOf(*qr::ReadPngFile(*options.OutputFile));
  if (options.OutputFile && options.OutputFormat == qr::TFileFormat::Bmp)
    return qrread::GreyOf(*qr::ReadBmpFile(*options.OutputFile));
  // For other outputs the grid is drawn afresh with default options, so the user's colours and
  // Pxmag have no effect on the check. A grid 15 modules wide becomes 60 pixels.
  return qrread::GreyOf(*Bitmap(grid, CheckScale, TCliOptions{}));
}

// Empty when the symbol reads back as the data; else what differs.
std::string CheckCompact(const TModuleGrid& grid, const TCliOptions& options,
                         const TSymbolData& data) {
  const qrread::TGreyPicture grey = PictureToRead(grid, options);
  std::vector<qrread::TReadSymbol> read =
      qrread::ReadGrey(grey.Pixels, grey.Width, grey.Height, true, 1);
  // The second try is made only when the first finds nothing. A symbol that was found but gives
  // other bytes is not tried again.
  if (read.empty())
    read = qrread::ReadGrey(grey.Pixels, grey.Width, grey.Height, false, 1);
  if (read.empty())
    return "the symbol was not read back";
  // Compares the raw bytes, not decoded text, so a difference in encoding alone also counts as a
  // failure.
  if (read.front().Bytes != data.Bytes)
    return "the symbol read back as other bytes (" + std::to_string(read.front().Bytes.size()) +
           " bytes)";
  return "";
}

} // namespace

TModuleGrid CompactGrid(const qr::TCompactSymbol& symbol) {
  const int q = symbol.QuietZone();
  // New modules start as false, which is light, so the quiet zone needs no drawing. An 11 x 11
  // symbol with a quiet zone of 2 makes a 15 x 15 grid, its first module at row 2, column 2.
  TModuleGrid grid(std::size_t(symbol.Height() + 2 * q),
                   std::vector<bool>(std::size_t(symbol.Width() + 2 * q)));
  for (int y = 0; y < symbol.Height(); ++y) {
    for (int x = 0; x < symbol.Width(); ++x)
      grid[std::size_t(y + q)][std::size_t(x + q)] = symbol.IsDark(y, x);
  }
  return grid;
}

int MakeCompactSymbol(const TCliOptions& options, const TSymbolData& data, std::ostream& out,
                      const TMessages& messages) {
  // Declared outside the try block because everything after it uses the symbol.
  qr::TCompactSymbol symbol;
  try {
    symbol = Encode(options, data);
  } catch (const qr::EEncodeError& e) {
    messages.Err << messages.Prefix << e.what() << '\n';
    return exitNotMade;
  }
  const TModuleGrid grid = CompactGrid(symbol);
  if (options.OutputFile) {
    // Colours are looked at only when a file is written. The warnings do not stop the run or
    // change its exit code.
    for (const std::string& warning :
         CheckSymbolColours(options.SymbolColor.value_or(qr::clBlack),
                            options.BackColor.value_or(qr::clWhite), options))
      messages.Err << messages.Prefix << "warning: " << warning << '\n';
  }
  if (options.OutputFile)
    WriteOutputFile(grid, symbol, options);
  // Not an alternative to the file: each output has its own test, so one run can give several.
  if (options.Pbm)
    WritePbmText(out, grid, symbol, Pxmag(options));
  if (options.DrawsInTerminal()) {
    if (options.Terminal.value_or(TTerminalStyle::Plain) == TTerminalStyle::Ansi)
      DrawSymbolInColour(out, grid);
    else
      DrawSymbol(out, grid);
  }
  // Sent out before the info lines, so that a stream set to throw reports a failed write before
  // they appear.
  out.flush();
  if (options.Info) {
    messages.Err << messages.InfoHead;
    WriteCompactInfo(messages.Err, symbol, data);
    const int px = Pxmag(options);
    // These sizes are in pixels and include the quiet zone, unlike Width and Height above. They
    // are widened to 64 bits before multiplying so that a large px cannot overflow int.
    WritePrintSizeInfo(messages.Err, px,
                       {std::int64_t(grid[0].size()) * px, std::int64_t(grid.size()) * px},
                       options);
  }
  if (!options.Check)
    return exitMade;
  const std::string difference = CheckCompact(grid, options, data);
  if (difference.empty())
    return exitMade;
  // The outputs are already delivered by now and stay in place; only the message and the exit code
  // tell of the failure.
  messages.Err << messages.Prefix << "check failed: " << difference << '\n';
  return exitCheckFailed;
}

} // namespace qrcli
