/*
 * Maps vector picture formats to their file extensions and back by searching one constant table,
 * so a new row serves every lookup here.
 */
#include "picture_formats.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace qrcli {
namespace {

const TVectorFormat VectorFormats[] = {
    {".emf", qr::TFileFormat::Emf}, {".wmf", qr::TFileFormat::Wmf}, {".svg", qr::TFileFormat::Svg},
    {".pdf", qr::TFileFormat::Pdf}, {".eps", qr::TFileFormat::Eps},
};

} // namespace

// The comparison is exact, so ".SVG" is not found unless the caller lowers it first.
std::optional<qr::TFileFormat> VectorFormatOfExtension(const std::string& extension) {
  for (const TVectorFormat& f : VectorFormats)
    if (extension == f.Extension)
      return f.Format;
  return std::nullopt;
}

bool IsVectorFormat(qr::TFileFormat format) {
  return std::ranges::find(VectorFormats, format, &TVectorFormat::Format) !=
         std::end(VectorFormats);
}

// The reference points into the static table and stays valid for the whole run.
const TVectorFormat& VectorFormat(qr::TFileFormat format) {
  const auto* it = std::ranges::find(VectorFormats, format, &TVectorFormat::Format);
  if (it == std::end(VectorFormats))
    throw std::logic_error("not a vector format");
  return *it;
}

} // namespace qrcli
