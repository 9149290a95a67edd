// SVG files of a recorded picture: one path per filled area (the module runs
// of a symbol are one path, in modules, scaled by a transform), each comment
// a <text> element.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "print_resolution.h"
#include "recorded_metafile.h"
#include "vector_picture.h"

namespace qr {

// One user unit per pixel; the width and height in millimetres at the
// resolution. Throws std::invalid_argument for an empty picture.
// Writes the picture as SVG into out, one area at a time.
void WriteSvg(std::ostream& out, const TRecordedMetafile& metafile, TBackground background,
              TResolution resolution);

std::vector<std::uint8_t> EncodeSvg(const TRecordedMetafile& metafile,
                                    TBackground background = TBackground::Keep,
                                    TResolution resolution = {});

// Replaces path only after a complete write; throws std::runtime_error
// naming the path and the reason.
void WriteSvgFile(const TRecordedMetafile& metafile, const std::string& path,
                  TBackground background = TBackground::Keep, TResolution resolution = {});

} // namespace qr
