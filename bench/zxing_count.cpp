// The peer column of photo_read_bench.sh: how many QR Code symbols zxing-cpp
// reads in a binary PGM picture on standard input, trying harder (turned
// and inverted symbols, every binarizer pass) as its own tools can.
#include <ZXing/ReadBarcode.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

int main() {
  std::string magic;
  int width = 0, height = 0, maxValue = 0;
  std::cin >> magic >> width >> height >> maxValue;
  std::cin.get();
  if (magic != "P5" || width <= 0 || height <= 0 || maxValue != 255)
    return 2;
  std::vector<unsigned char> grey(std::size_t(width) * std::size_t(height));
  std::cin.read(reinterpret_cast<char*>(grey.data()), std::streamsize(grey.size()));
  const auto hints = ZXing::DecodeHints()
                         .setFormats(ZXing::BarcodeFormat::QRCode)
                         .setTryHarder(true)
                         .setMaxNumberOfSymbols(255);
  int valid = 0;
  for (const ZXing::Result& r : ZXing::ReadBarcodes(
           ZXing::ImageView(grey.data(), width, height, ZXing::ImageFormat::Lum), hints))
    valid += r.isValid() ? 1 : 0;
  std::printf("%d\n", valid);
  return 0;
}
