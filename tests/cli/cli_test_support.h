// Running qrmaker-cli in-process and reading back what it made.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "file_contents.h"
#include "pbm_symbols.h"
#include "temp_dir.h"

namespace qrclitest {

struct TRun {
  int Exit = -1;
  std::string Out;
  std::string Err;
};

// RunCli with input as standard input.
TRun RunInProcess(const std::vector<std::string>& args, const std::string& input = "");

std::vector<std::string> Lines(const std::string& text);

// The value of an --info line "Name=value" on the run's standard error;
// "(missing)" when there is none.
std::string InfoValue(const TRun& run, const std::string& name);

// What zxing-cpp read from one symbol.
struct TDecoded {
  bool Valid = false;
  std::string Bytes; // content bytes, no character set conversion
  std::string Text;  // UTF-8, by the ECI header's character set or zxing's guess
  bool HasEci = false;
  std::string EcLevel;    // "L", "M", "Q" or "H"
  int SequenceIndex = -1; // 0-based place in a structured append series, else -1
  int SequenceSize = -1;
};

// An 8-bit grey picture: 0 black, 255 white.
struct TGreyImage {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Pixels;
  std::uint8_t At(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
};

// A module grid (quiet zone included) as a picture of scale pixels per module.
TGreyImage GridImage(const qrcli::TModuleGrid& grid, int scale = 4);
// A BMP or PNG file, by its extension.
TGreyImage LoadPicture(const std::filesystem::path& file);

// Every symbol zxing-cpp finds, in its order.
std::vector<TDecoded> DecodeAll(const TGreyImage& image);
// The one symbol of a picture file; not Valid when it holds none or several.
TDecoded DecodeFile(const std::filesystem::path& file);
// The one symbol of a module grid.
TDecoded DecodeGrid(const qrcli::TModuleGrid& grid);

// Symbols drawn in half blocks back into module grids; blank lines separate symbols.
std::vector<qrcli::TModuleGrid> GridsFromHalfBlocks(const std::string& text);

using qrtest::FileContents;
using qrtest::TTempDir;
using qrtest::WriteFile;

} // namespace qrclitest
