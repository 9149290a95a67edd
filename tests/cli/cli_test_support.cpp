/*
 * Captures a command run as an exit status and two strings, and turns what the command drew into
 * values a test can compare. Picture files and module grids both become a grey image, which is the
 * form DecodeAll hands to zxing-cpp. Half-block text is split into lines, then into UTF-8
 * characters, then into pairs of modules that build up grids. No state is kept between calls.
 */
#include "cli_test_support.h"

#include <stdlib.h>

#include <sstream>
#include <stdexcept>

#include <ZXing/ReadBarcode.h>

#include "bmp_file.h"
#include "cli_run.h"
#include "png_file.h"

namespace qrclitest {

TRun RunInProcess(const std::vector<std::string>& args, const std::string& input) {
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  TRun run;
  run.Exit = qrcli::RunCli(args, in, out, err);
  run.Out = out.str();
  run.Err = err.str();
  return run;
}

std::string InfoValue(const TRun& run, const std::string& name) {
  for (const std::string& line : Lines(run.Err)) {
    // Matching the "=" too keeps a name from matching a longer one that begins with it. The first
    // matching line wins, and a further "=" stays in the value.
    if (line.starts_with(name + "="))
      return line.substr(name.size() + 1);
  }
  return "(missing)";
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // Blank lines are kept but a final newline adds none: "a\n\nb\n" gives "a", "", "b".
  // GridsFromHalfBlocks needs those blank lines as separators.
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

TGreyImage GridImage(const qrcli::TModuleGrid& grid, int scale) {
  TGreyImage image;
  image.Height = static_cast<int>(grid.size()) * scale;
  // The first row sets the width, so no later row may be shorter.
  image.Width = grid.empty() ? 0 : static_cast<int>(grid[0].size()) * scale;
  image.Pixels.assign(static_cast<std::size_t>(image.Width) * image.Height, 255);
  for (int y = 0; y < image.Height; ++y) {
    for (int x = 0; x < image.Width; ++x) {
      // Integer division spreads a module over a square of pixels: at scale 4, x from 4 to 7 reads
      // column 1.
      if (grid[y / scale][x / scale])
        image.Pixels[static_cast<std::size_t>(y) * image.Width + x] = 0;
    }
  }
  return image;
}

TGreyImage LoadPicture(const std::filesystem::path& file) {
  // Any extension other than exactly ".bmp" goes to the PNG reader.
  const auto bitmap =
      file.extension() == ".bmp" ? qr::ReadBmpFile(file.string()) : qr::ReadPngFile(file.string());
  TGreyImage image;
  image.Width = bitmap->Width();
  image.Height = bitmap->Height();
  image.Pixels.resize(static_cast<std::size_t>(image.Width) * image.Height);
  for (int y = 0; y < image.Height; ++y) {
    for (int x = 0; x < image.Width; ++x) {
      const qr::TColor c = bitmap->Pixel(x, y);
      image.Pixels[static_cast<std::size_t>(y) * image.Width + x] =
          static_cast<std::uint8_t>((qr::RedOf(c) + qr::GreenOf(c) + qr::BlueOf(c)) / 3);
    }
  }
  return image;
}

std::vector<TDecoded> DecodeAll(const TGreyImage& image) {
  const auto hints =
      ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode).setTryRotate(true);
  // The view borrows the pixels, one byte each with no row padding, so the image must outlive it.
  const ZXing::ImageView view(image.Pixels.data(), image.Width, image.Height,
                              ZXing::ImageFormat::Lum);
  std::vector<TDecoded> decoded;
  for (const ZXing::Result& r : ZXing::ReadBarcodes(view, hints)) {
    TDecoded d;
    d.Valid = r.isValid();
    d.Bytes.assign(r.bytes().begin(), r.bytes().end());
    d.EcLevel = r.ecLevel();
    d.Text = r.text();
    d.HasEci = r.hasECI();
    d.SequenceIndex = r.sequenceIndex();
    d.SequenceSize = r.sequenceSize();
    decoded.push_back(d);
  }
  return decoded;
}

TDecoded DecodeFile(const std::filesystem::path& file) {
  const std::vector<TDecoded> all = DecodeAll(LoadPicture(file));
  // Several symbols fail like none, since a default TDecoded is not Valid.
  return all.size() == 1 ? all[0] : TDecoded{};
}

TDecoded DecodeGrid(const qrcli::TModuleGrid& grid) {
  const std::vector<TDecoded> all = DecodeAll(GridImage(grid));
  return all.size() == 1 ? all[0] : TDecoded{};
}

namespace {

// The modules (upper, lower) of one half-block character.
std::pair<bool, bool> HalfBlockModules(const std::string& ch) {
  if (ch == " ")
    return {false, false};
  if (ch == "\u2584")
    return {false, true};
  if (ch == "\u2580")
    return {true, false};
  if (ch == "\u2588")
    return {true, true};
  throw std::runtime_error("not a half block: '" + ch + "'");
}

std::vector<std::string> Utf8Characters(const std::string& line) {
  std::vector<std::string> chars;
  for (std::size_t i = 0; i < line.size();) {
    const auto lead = static_cast<unsigned char>(line[i]);
    // The lead byte gives the character's length: the half blocks start with 0xE2, so they take 3
    // bytes.
    const std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    chars.push_back(line.substr(i, n));
    i += n;
  }
  return chars;
}

} // namespace

std::vector<qrcli::TModuleGrid> GridsFromHalfBlocks(const std::string& text) {
  // Starting with one grid means empty text gives one empty grid, not none.
  std::vector<qrcli::TModuleGrid> grids(1);
  for (const std::string& line : Lines(text)) {
    if (line.empty()) {
      // Two blank lines in a row leave an empty grid between them, and a blank last line leaves
      // one at the end.
      grids.emplace_back();
      continue;
    }
    std::vector<bool> upper;
    std::vector<bool> lower;
    for (const std::string& ch : Utf8Characters(line)) {
      const auto [u, l] = HalfBlockModules(ch);
      upper.push_back(u);
      lower.push_back(l);
    }
    // One text line makes two rows, so a grid's height is even: "▀ █" adds dark, light, dark above
    // light, light, dark.
    grids.back().push_back(upper);
    grids.back().push_back(lower);
  }
  return grids;
}

} // namespace qrclitest
