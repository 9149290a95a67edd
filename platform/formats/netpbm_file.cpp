/*
 * Packs pictures of one byte per pixel into a single stream of binary P4 images. EncodeNetpbm
 * checks the list and the comment, then for each image checks its size and appends a text header
 * and the packed rows to one vector. WriteNetpbmFile runs the same encoding in a callback given to
 * WriteEncodedFile.
 */
#include "netpbm_file.h"

#include <stdexcept>

#include "atomic_file.h"

namespace qr {
namespace {

void Append(std::vector<std::uint8_t>& out, const std::string& text) {
  out.insert(out.end(), text.begin(), text.end());
}

void CheckImage(const TBilevelImage& image) {
  if (image.Width <= 0 || image.Height <= 0)
    throw std::invalid_argument("an empty picture has no netpbm form");
  // Both sides are positive here, so the casts cannot turn a negative number into a huge one;
  // AppendRows relies on this count to stay inside Black.
  if (image.Black.size() != std::size_t(image.Width) * std::size_t(image.Height))
    throw std::invalid_argument("netpbm pixels do not match the picture size");
}

// Eight pixels a byte, the leftmost in the high bit; each row starts a new byte.
void AppendRows(std::vector<std::uint8_t>& out, const TBilevelImage& image) {
  for (int y = 0; y < image.Height; ++y) {
    const std::uint8_t* row = image.Black.data() + std::size_t(y) * std::size_t(image.Width);
    for (int x = 0; x < image.Width; x += 8) {
      std::uint8_t packed = 0;
      // At width 10 the second byte takes pixels 8 and 9 in its top two bits and leaves the low
      // six 0.
      for (int bit = 0; bit < 8 && x + bit < image.Width; ++bit) {
        if (row[x + bit] != 0)
          packed |= std::uint8_t(0x80 >> bit);
      }
      out.push_back(packed);
    }
  }
}

} // namespace

std::vector<std::uint8_t> EncodeNetpbm(std::span<const TBilevelImage> images,
                                       const std::string& comment) {
  if (images.empty())
    throw std::invalid_argument("no picture to write");
  // A line break would end the comment early, and the rest would be read as part of the header.
  if (comment.find_first_of("\r\n") != std::string::npos)
    throw std::invalid_argument("a netpbm comment is one line");
  std::vector<std::uint8_t> out;
  for (const TBilevelImage& image : images) {
    CheckImage(image);
    Append(out, "P4\n# " + comment + "\n" + std::to_string(image.Width) + " " +
                    std::to_string(image.Height) + "\n");
    AppendRows(out, image);
  }
  return out;
}

void WriteNetpbmFile(std::span<const TBilevelImage> images, const std::string& comment,
                     const std::string& path) {
  WriteEncodedFile(path, [&] { return EncodeNetpbm(images, comment); });
}

} // namespace qr
