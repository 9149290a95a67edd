// Every payload's symbol read back by two scanners' decoders, zxing-cpp and
// zbar, to the payload's exact text.
#include <gtest/gtest.h>

#include <fstream>

#include "payload_cases.h"
#include "qr_symbol.h"
#include "shell_command.h"
#include "temp_dir.h"
#include "zxing_reader.h"

namespace {

// 4 pixels a module, with the 4-module quiet zone.
qrtest::TGreyImage Picture(const qr::TSymbol& symbol) {
  constexpr int Scale = 4, Quiet = 4;
  qrtest::TGreyImage image;
  // A symbol of 21 modules gives (21 + 8) * 4 = 116 pixels a side.
  image.Width = image.Height = (symbol.Side() + 2 * Quiet) * Scale;
  image.Pixels.resize(std::size_t(image.Width) * std::size_t(image.Height));
  // Pixel 16 is the first of module 0. Pixels 0 to 15 give modules -4 to -1, so the white border
  // relies on IsDark returning false outside the symbol.
  for (int y = 0; y < image.Height; ++y) {
    for (int x = 0; x < image.Width; ++x)
      image.Pixels[std::size_t(y * image.Width + x)] =
          symbol.IsDark(y / Scale - Quiet, x / Scale - Quiet) ? 0 : 255;
  }
  return image;
}

void WritePgm(const qrtest::TGreyImage& image, const std::filesystem::path& path) {
  // Binary mode keeps line ends and pixel bytes as they are on every platform.
  std::ofstream out(path, std::ios::binary);
  out << "P5\n" << image.Width << ' ' << image.Height << "\n255\n";
  out.write(reinterpret_cast<const char*>(image.Pixels.data()),
            std::streamsize(image.Pixels.size()));
}

TEST(PayloadSymbols, EveryPayloadReadsBackWithZxingAndZbar) {
  // The shell's exit status is 0 only if zbarimg is found.
  const bool haveZbar = qrtest::RunCommand("command -v zbarimg > /dev/null") == 0;
  const qrtest::TTempDir dir;
  for (const qrtest::TPayloadCase& c : qrtest::PayloadCases()) {
    SCOPED_TRACE(c.Label);
    const qrtest::TGreyImage image = Picture(qr::EncodeText(c.Text, qr::EclevelM));
    const qrtest::TDecoded zxing = qrtest::DecodeGrey(image, false);
    // Stops the whole test, as the text of a failed decode means nothing.
    ASSERT_TRUE(zxing.Valid) << zxing.Error;
    EXPECT_EQ(zxing.Text, c.Text);
    if (!haveZbar)
      continue;
    const auto path = dir / (c.Label + ".pgm");
    WritePgm(image, path);
    // zbar ends its text with a line end of its own.
    const qrtest::TCommandOutput zbar =
        qrtest::CommandOutput("zbarimg --quiet --raw " + path.string() + " 2>/dev/null");
    ASSERT_TRUE(zbar.Ok);
    EXPECT_EQ(zbar.Out, c.Text + '\n');
  }
  // Skipping comes after the loop, so every payload has been through zxing-cpp first, and a
  // failure there still counts.
  if (!haveZbar)
    GTEST_SKIP() << "read by zxing-cpp only: zbarimg is not installed (Debian package zbar-tools)";
}

} // namespace
