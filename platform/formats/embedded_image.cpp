/*
 * Converts a pixel image to and from plain RGB bytes and wraps it for embedding, either as base64
 * PNG text or as a header and pixel block. The PNG route passes through RgbBytesOf, while the
 * bitmap route reads the pixels directly. Pixels must hold Width x Height colours, row by row from
 * the top.
 */
#include "embedded_image.h"

#include "png_file.h"

namespace qr {

namespace {

// Three bytes become four digits of 6 bits each. Missing bytes at the end count as zero and their
// digits become '=': the single byte 0x4D gives "TQ==".
std::string Base64(const std::vector<std::uint8_t>& bytes) {
  static constexpr char Digits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t left = bytes.size() - i;
    const std::uint32_t group = std::uint32_t(bytes[i]) << 16 |
                                (left > 1 ? std::uint32_t(bytes[i + 1]) << 8 : 0) |
                                (left > 2 ? std::uint32_t(bytes[i + 2]) : 0);
    text += Digits[(group >> 18) & 63];
    text += Digits[(group >> 12) & 63];
    text += left > 1 ? Digits[(group >> 6) & 63] : '=';
    text += left > 2 ? Digits[group & 63] : '=';
  }
  return text;
}

void PutLittleEndian(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i)
    out += char(value >> (8 * i));
}

} // namespace

std::vector<std::uint8_t> RgbBytesOf(const TPixelImage& image) {
  std::vector<std::uint8_t> rgb;
  rgb.reserve(image.Pixels.size() * 3);
  for (TColor c : image.Pixels)
    rgb.insert(rgb.end(), {RedOf(c), GreenOf(c), BlueOf(c)});
  return rgb;
}

// Reads width x height x 3 bytes with no length to check against, so the caller must supply them
// all.
TPixelImage PixelImageOfRgb(const std::uint8_t* rgb, int width, int height) {
  TPixelImage image{width, height, {}};
  image.Pixels.resize(std::size_t(width) * std::size_t(height));
  for (TColor& c : image.Pixels) {
    c = RGBColor(rgb[0], rgb[1], rgb[2]);
    rgb += 3;
  }
  return image;
}

std::string PngDataAddress(const TPixelImage& image) {
  return "data:image/png;base64," +
         Base64(EncodePngPixels(image.Width, image.Height, RgbBytesOf(image), false));
}

TDibImage DibOf(const TPixelImage& image) {
  // Rounds up to whole words: 5 pixels are 15 bytes, stored as 16.
  const std::size_t rowBytes = (std::size_t(image.Width) * 3 + 3) / 4 * 4;
  TDibImage dib;
  PutLittleEndian(dib.Header, 40, 4);
  PutLittleEndian(dib.Header, std::uint32_t(image.Width), 4);
  PutLittleEndian(dib.Header, std::uint32_t(image.Height), 4); // positive: bottom row first
  PutLittleEndian(dib.Header, 1, 2);                           // planes
  PutLittleEndian(dib.Header, 24, 2);                          // bits per pixel
  PutLittleEndian(dib.Header, 0, 4);                           // BI_RGB
  PutLittleEndian(dib.Header, std::uint32_t(rowBytes * std::size_t(image.Height)), 4);
  // The fields so far take 24 bytes; these 16 complete the 40 declared at the start.
  dib.Header.append(16, '\0'); // resolution and palette: none
  dib.Bits.reserve(rowBytes * std::size_t(image.Height));
  for (int y = image.Height - 1; y >= 0; --y) {
    const TColor* row = image.Pixels.data() + std::size_t(y) * std::size_t(image.Width);
    for (int x = 0; x < image.Width; ++x) {
      dib.Bits += char(BlueOf(row[x]));
      dib.Bits += char(GreenOf(row[x]));
      dib.Bits += char(RedOf(row[x]));
    }
    // Adds 0 to 3 bytes, so the rows add up to the image size given in the header.
    dib.Bits.append(rowBytes - std::size_t(image.Width) * 3, '\0');
  }
  return dib;
}

} // namespace qr
