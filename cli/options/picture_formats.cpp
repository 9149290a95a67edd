#include "picture_formats.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace qrcli {
namespace {

const TVectorFormat VectorFormats[] = {
    {".emf", TPictureFormat::Emf, qr::picEMF}, {".wmf", TPictureFormat::Wmf, qr::picWMF},
    {".svg", TPictureFormat::Svg, qr::picEMF}, {".pdf", TPictureFormat::Pdf, qr::picEMF},
    {".eps", TPictureFormat::Eps, qr::picEMF},
};

} // namespace

std::optional<TPictureFormat> VectorFormatOfExtension(const std::string& extension) {
  for (const TVectorFormat& f : VectorFormats)
    if (extension == f.Extension)
      return f.Format;
  return std::nullopt;
}

bool IsVectorFormat(TPictureFormat format) {
  return std::ranges::find(VectorFormats, format, &TVectorFormat::Format) !=
         std::end(VectorFormats);
}

const TVectorFormat& VectorFormat(TPictureFormat format) {
  const auto* it = std::ranges::find(VectorFormats, format, &TVectorFormat::Format);
  if (it == std::end(VectorFormats))
    throw std::logic_error("not a vector format");
  return *it;
}

} // namespace qrcli
