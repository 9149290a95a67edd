// Placeable Windows metafiles (.wmf) of a recorded picture, and the form the
// clipboard takes for a Windows metafile.
//
// The metafile uses the anisotropic mapping mode with one logical unit per
// pixel; its window is the picture. The placeable header gives the physical
// size: at a whole number of pixels per inch its box is the picture in pixels
// (at 96, a picture of w pixels is w x 2540 / 96 hundredths of a millimetre
// wide); at any other, the box is in 1440ths of an inch.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "print_resolution.h"
#include "recorded_metafile.h"
#include "vector_picture.h"

namespace qr {

// Texts are written as Shift_JIS in a Shift_JIS font, as Windows metafiles
// carry text in the font's character set. Throws std::invalid_argument for
// an empty picture or one wider or taller than the format's 32767 units.
// WriteWmf writes into out as the records are made, then seeks back to
// complete the header, so out must be seekable.
void WriteWmf(std::ostream& out, const TRecordedMetafile& metafile, TBackground background,
              TResolution resolution);
std::vector<std::uint8_t> EncodeWmf(const TRecordedMetafile& metafile,
                                    TBackground background = TBackground::Keep,
                                    TResolution resolution = {});

// Replaces path only after a complete write; throws std::runtime_error
// naming the path and the reason.
void WriteWmfFile(const TRecordedMetafile& metafile, const std::string& path,
                  TBackground background = TBackground::Keep, TResolution resolution = {});

} // namespace qr
