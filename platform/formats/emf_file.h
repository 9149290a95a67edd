// Enhanced metafiles (.emf) of a recorded picture, written record by record.
//
// Each filled area is one PolyPolygon filled with a solid brush and no pen,
// so the runs keep their exact edges; each text is a Unicode text record in
// its font, drawn over the fill of its box.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "print_resolution.h"
#include "recorded_metafile.h"
#include "vector_picture.h"

namespace qr {

// One logical unit per pixel; the frame and the reference device agree on
// the resolution. Throws std::invalid_argument for an empty picture or one
// of more than 4 GB. WriteEmf writes into out as the records are made, then
// seeks back to complete the header, so out must be seekable.
void WriteEmf(std::ostream& out, const TRecordedMetafile& metafile, TBackground background,
              TResolution resolution);
std::vector<std::uint8_t> EncodeEmf(const TRecordedMetafile& metafile,
                                    TBackground background = TBackground::Keep,
                                    TResolution resolution = {});

// Replaces path only after a complete write; throws std::runtime_error
// naming the path and the reason.
void WriteEmfFile(const TRecordedMetafile& metafile, const std::string& path,
                  TBackground background = TBackground::Keep, TResolution resolution = {});

} // namespace qr
