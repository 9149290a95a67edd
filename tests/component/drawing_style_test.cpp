// The drawing style of the component: it changes the pixels, never the
// symbol; the logo's modules are cleared; the style is stored only when it
// differs from the plain one.
#include <gtest/gtest.h>

#include "memory_bitmap.h"
#include "memory_graphics_factory.h"
#include "qrcode.h"
#include "stored_settings.h"
#include "zxing_reader.h"

namespace {

using qr::TQRCode;

constexpr int Pxmag = 8;

struct TStyledFixture {
  qr::TMemoryGraphicsFactory Graphics;
  std::unique_ptr<TQRCode> Q = std::make_unique<TQRCode>(Graphics);
  TStyledFixture() {
    Q->SetMatch(true);
    Q->SetPxmag(Pxmag);
    Q->SetEclevel(3); // H
    Q->SetVersion(5);
    Q->SetCode("https://example.com/drawing/style");
  }
  const qr::TMemoryBitmap& Picture() const {
    return dynamic_cast<const qr::TMemoryBitmap&>(*Q->Picture().Graphic());
  }
  // The picture pixel at (fx, fy) of module (x, y), 0..1 across the module.
  qr::TColor At(int x, int y, double fx = 0.5, double fy = 0.5) const {
    return Picture().Pixel(int((4 + x + fx) * Pxmag), int((4 + y + fy) * Pxmag));
  }
  std::vector<std::string> Pbm() { return Q->PBM(); }
};

std::shared_ptr<const qr::TLogoPicture> RedLogo() {
  auto logo = std::make_shared<qr::TLogoPicture>();
  logo->Width = logo->Height = 4;
  logo->Pixels.assign(16, qr::RGBColor(200, 0, 0));
  return logo;
}

TEST(DrawingStyle, ChangesThePixelsButNeverTheSymbol) {
  TStyledFixture f;
  const std::vector<std::string> plain = f.Pbm();
  qr::TDrawingStyle style;
  style.ModuleShape = qr::TModuleShape::Dot;
  style.FinderShape = qr::TFinderShape::Dot;
  style.FinderColor = qr::RGBColor(0, 0, 160);
  style.Logo = RedLogo();
  style.LogoPercent = 20;
  style.LogoMargin = 1;
  f.Q->SetDrawingStyle(style);
  EXPECT_EQ(f.Pbm(), plain);

  const int n = f.Q->Encoder().Side();
  const qr::TModuleBox cleared = qr::ClearedModulesOf(n, style.LogoArea());
  const qr::TCodewordMap map(f.Q->Version());
  const qr::TLogoBox box = qr::LogoBoxOf(n, style.LogoArea());
  int darkUnderLogo = 0;
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const bool dark = f.Q->Encoder().IsDark(y, x);
      const bool finder = (x < 7 || x >= n - 7) && (y < 7 || (y >= n - 7 && x < 7));
      if (cleared.Contains(x, y)) {
        darkUnderLogo += dark;
        // The logo's red where its box covers the module's middle, else light.
        const bool inLogo = x + 0.5 > box.Left && x + 0.5 < box.Left + box.Width &&
                            y + 0.5 > box.Top && y + 0.5 < box.Top + box.Height;
        EXPECT_EQ(f.At(x, y), inLogo ? qr::RGBColor(200, 0, 0) : qr::clWhite) << x << "," << y;
        continue;
      }
      if (finder || !dark)
        continue;
      // A data module's dot fills its middle and leaves its corner light;
      // timing, alignment, format and version modules stay square.
      EXPECT_EQ(f.At(x, y), qr::clBlack) << x << "," << y;
      const bool square = map.Codeword(x, y) < 0 && map.Role(x, y) != qr::TModuleRole::Remainder;
      EXPECT_EQ(f.At(x, y, 0.05, 0.05), square ? qr::clBlack : qr::clWhite) << x << "," << y;
    }
  }
  EXPECT_GT(darkUnderLogo, 0);
  // The finder's middle in its own colour, and a dot finder's corner light.
  EXPECT_EQ(f.At(3, 3), qr::RGBColor(0, 0, 160));
  EXPECT_EQ(f.At(0, 0, 0.1, 0.1), qr::clWhite);

  const qrtest::TDecoded read = qrtest::DecodeGrey(
      [&] {
        qrtest::TGreyImage g{f.Picture().Width(), f.Picture().Height(), {}};
        for (int y = 0; y < g.Height; ++y)
          for (int x = 0; x < g.Width; ++x) {
            const qr::TColor c = f.Picture().Pixel(x, y);
            g.Pixels.push_back(std::uint8_t(
                (qr::RedOf(c) * 299 + qr::GreenOf(c) * 587 + qr::BlueOf(c) * 114) / 1000));
          }
        return g;
      }(),
      false);
  EXPECT_TRUE(read.Valid) << read.Error;
  EXPECT_EQ(read.Bytes, "https://example.com/drawing/style");
}

TEST(DrawingStyle, IsStoredOnlyWhenNotPlain) {
  TStyledFixture f;
  const std::string plain = qr::WriteStoredSettings(*f.Q);
  for (const char* name :
       {"ModuleShape", "FinderShape", "FinderColor", "LogoPercent", "LogoMargin"})
    EXPECT_EQ(plain.find(name), std::string::npos) << name;

  qr::TDrawingStyle style;
  style.ModuleShape = qr::TModuleShape::Rounded;
  style.FinderShape = qr::TFinderShape::Dot;
  style.FinderColor = qr::RGBColor(0x10, 0x40, 0xA0);
  style.LogoPercent = 18;
  style.LogoMargin = 2;
  f.Q->SetDrawingStyle(style);
  const std::string text = qr::WriteStoredSettings(*f.Q);
  EXPECT_NE(text.find("ModuleShape = msRounded\n"), std::string::npos) << text;
  EXPECT_NE(text.find("FinderColor = 0xA04010\n"), std::string::npos) << text;

  TStyledFixture g;
  qr::ReadStoredSettings(*g.Q, text);
  EXPECT_EQ(g.Q->DrawingStyle(), style);
}

TEST(DrawingStyle, ContrastIsMeasuredAsReadersNeedIt) {
  EXPECT_NEAR(qr::ContrastRatio(qr::clBlack, qr::clWhite), 21, 1e-9);
  EXPECT_NEAR(qr::ContrastRatio(qr::RGBColor(9, 9, 9), qr::RGBColor(9, 9, 9)), 1, 1e-9);
  // Symbol contrast is a difference of reflectances: black on white 1, the
  // navy ground 1A2238 reflects under 2 % of the light, grey 808080 a fifth.
  EXPECT_NEAR(qr::SymbolContrast(qr::clBlack, qr::clWhite), 1, 1e-9);
  EXPECT_NEAR(qr::SymbolContrast(qr::clBlack, qr::RGBColor(0x1A, 0x22, 0x38)), 0.0164, 1e-3);
  EXPECT_NEAR(qr::SymbolContrast(qr::RGBColor(0x80, 0x80, 0x80), qr::clWhite), 0.784, 1e-3);
  EXPECT_LT(qr::SymbolContrast(qr::clWhite, qr::clBlack), 0);
  // A dark background gets a light plate; a light one is the modules' ground.
  EXPECT_EQ(qr::LightColourOn(qr::RGBColor(0x1A, 0x22, 0x38)), qr::PlateColour);
  EXPECT_EQ(qr::LightColourOn(qr::RGBColor(0xFF, 0xF3, 0xC0)), qr::RGBColor(0xFF, 0xF3, 0xC0));
}

} // namespace
