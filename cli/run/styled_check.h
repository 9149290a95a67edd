// --check of styled symbols, logos and coloured symbols: the picture as
// drawn is read, not the modules, since the style, the logo and the colours
// change what a reader sees; then the picture as a phone photographs it in
// print, in every condition PhotoVariants names, by two readers on their
// own (zxing-cpp and zbar). It passes only when each reader reads at least
// MinVariantsRead of the variants.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli_options.h"
#include "graphics.h"
#include "symbol_set.h"

namespace qrcli {

// The variants each reader must read for a symbol to pass.
inline constexpr int MinVariantsRead = 6;

// What the photographs showed.
struct TPhotoFigures {
  bool Taken = false; // the photographs were read (the clean picture read)
  int Variants = 0;
  int ZxingRead = 0, ZbarRead = 0;
  std::vector<std::string> ZxingLost, ZbarLost; // the variants each reader did not read
};

// Reads the written picture: picture, the bitmap drawn for .bmp and .png,
// the PDF as poppler renders it (at --dpi when given), picture, the vector
// recording, drawn into a bitmap for the other vector formats. Empty when
// every piece reads back as made, clean and photographed; else what failed
// and what to change. figures, when given, gets the photographs' counts.
std::string CheckStyledPicture(const TCliOptions& options, const TSymbolSet& symbols,
                               const qr::TGraphic* picture, TPhotoFigures* figures = nullptr);

// The --info lines of the photographs: PhotoCheckRule, PhotoCheckZxing and
// PhotoCheckZbar (variants read of those taken).
void WritePhotoCheckInfo(std::ostream& out, const TPhotoFigures& figures);

} // namespace qrcli
