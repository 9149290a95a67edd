#include "logo_input.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "cli_errors.h"
#include "cli_limits.h"
#include "colour_jpeg.h"
#include "input_file.h"
#include "png_file.h"
#include "read_error.h"
#include "svg_logo.h"

namespace qrcli {
namespace {

bool StartsWith(const std::vector<std::uint8_t>& bytes, std::string_view magic) {
  return bytes.size() >= magic.size() &&
         std::equal(magic.begin(), magic.end(), bytes.begin(),
                    [](char m, std::uint8_t b) { return std::uint8_t(m) == b; });
}

bool LooksLikeSvg(const std::vector<std::uint8_t>& bytes) {
  const std::string_view head(reinterpret_cast<const char*>(bytes.data()),
                              std::min<std::size_t>(bytes.size(), 512));
  return head.find("<svg") != std::string_view::npos;
}

// The PNG header holds the size: refuse a huge logo before decoding it.
void CheckPngHeader(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() < 24)
    return; // the decoder names what is wrong
  // Unsigned: two sides of up to 2^32 - 1 each multiply without overflow.
  const auto at = [&](std::size_t i) {
    return std::uint64_t(bytes[i]) << 24 | std::uint64_t(bytes[i + 1]) << 16 |
           std::uint64_t(bytes[i + 2]) << 8 | std::uint64_t(bytes[i + 3]);
  };
  if (at(16) * at(20) > std::uint64_t(MaxLogoPixels))
    throw std::runtime_error("a picture of more than " + std::to_string(MaxLogoPixels) + " pixels");
}

qr::TLogoPicture FromBitmap(qr::TBitmap& bitmap) {
  bitmap.SetPixelFormat(qr::TPixelFormat::pf32bit);
  qr::TLogoPicture logo{bitmap.Width(), bitmap.Height(), {}};
  logo.Pixels.reserve(std::size_t(logo.Width) * std::size_t(logo.Height));
  for (int y = 0; y < logo.Height; ++y) {
    const std::uint8_t* row = bitmap.ScanLine(y);
    for (int x = 0; x < logo.Width; ++x)
      logo.Pixels.push_back(qr::RGBColor(row[4 * x + 2], row[4 * x + 1], row[4 * x]));
  }
  return logo;
}

// An SVG logo is a drawing, not a photograph: one larger is not a logo.
constexpr std::size_t MaxSvgLogoBytes = 4u << 20;

} // namespace

qr::TLogoPicture DecodeLogo(const std::vector<std::uint8_t>& bytes) {
  if (StartsWith(bytes, "\x89PNG\r\n\x1a\n")) {
    CheckPngHeader(bytes);
    return FromBitmap(*qr::DecodePng(bytes));
  }
  if (StartsWith(bytes, "\xFF\xD8\xFF"))
    return qrread::DecodeJpegColour(bytes, MaxLogoPixels);
  if (LooksLikeSvg(bytes)) {
    if (bytes.size() > MaxSvgLogoBytes)
      throw std::runtime_error("an SVG logo of more than " + std::to_string(MaxSvgLogoBytes >> 20) +
                               " MB");
    return qrread::RenderSvgLogo(bytes);
  }
  throw std::runtime_error("not a PNG, JPEG or SVG picture");
}

namespace {

// A logo file is a small picture: a huge one is refused before it is read,
// and a pipe or device is read no further than that.
constexpr qr::TInputKind LogoFiles{"logo file", 64u << 20, true};

} // namespace

void LoadLogo(TCliOptions& options) {
  if (!options.LogoFile)
    return;
  const std::string& path = *options.LogoFile;
  try {
    auto logo = std::make_shared<qr::TLogoPicture>(DecodeLogo(qr::ReadInputFile(path, LogoFiles)));
    if (logo->Width == 0 || logo->Height == 0)
      throw std::runtime_error("an empty picture");
    options.Logo = std::move(logo);
  } catch (const std::runtime_error& e) {
    // The reading's own message names the file already.
    std::string why = e.what();
    if (const std::string named = "cannot read " + path + ": "; why.starts_with(named))
      why.erase(0, named.size());
    throw EInputError("--logo " + path + ": " + why);
  }
}

} // namespace qrcli
