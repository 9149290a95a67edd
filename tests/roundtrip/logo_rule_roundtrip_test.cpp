// The logo rule against real readers: every logo it accepts, over a table
// of sizes, levels and versions, is read by zxing-cpp and by zbar from a
// 300-dpi rendering (modules of 0.5 mm, 6 pixels), clean and after the
// wear --check applies; the counter-example it refuses is not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "logo_fit.h"
#include "picture_wear.h"
#include "qr_symbol.h"
#include "shell_command.h"
#include "temp_dir.h"
#include "zxing_reader.h"

namespace {

constexpr int ModulePixels = 6; // 0.5 mm at 300 dpi
constexpr int QuietModules = 4;

std::string CaseText(int version, int level, int percent) {
  return std::to_string(version) + "LMQH"[level] + std::to_string(percent);
}

// The symbol with the cleared modules light and the logo drawn over its box
// as a dark square with a light middle: dark pixels where the modules were,
// as most logos have. Each alignment pattern the logo meets is drawn over
// it, in a light ring, as the component draws it.
qrread::TGreyPicture Render(const qr::TSymbol& symbol, const qr::TLogoArea& area) {
  const int n = symbol.Side();
  const int side = (n + 2 * QuietModules) * ModulePixels;
  qrread::TGreyPicture picture{side, side,
                               std::vector<std::uint8_t>(std::size_t(side) * side, 255)};
  const qr::TModuleBox cleared = qr::ClearedModulesOf(n, area);
  const qr::TLogoBox logo = qr::LogoBoxOf(n, area);
  const qr::TCodewordMap map(symbol.Version());
  const std::vector<qr::TModuleBox> kept = qr::KeptAlignmentOf(map, cleared);
  const auto inKept = [&](int mx, int my) {
    return cleared.Contains(mx, my) &&
           std::any_of(kept.begin(), kept.end(),
                       [&](const qr::TModuleBox& ring) { return ring.Contains(mx, my); });
  };
  const auto inLogo = [&](double mx, double my, double inset) {
    return mx >= logo.Left + inset && mx < logo.Left + logo.Width - inset &&
           my >= logo.Top + inset && my < logo.Top + logo.Height - inset;
  };
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const int mx = x / ModulePixels - QuietModules, my = y / ModulePixels - QuietModules;
      const double fx = (x + 0.5) / ModulePixels - QuietModules;
      const double fy = (y + 0.5) / ModulePixels - QuietModules;
      bool dark = symbol.IsDark(my, mx) && !cleared.Contains(mx, my);
      if (area.WidthShare > 0 && inLogo(fx, fy, 0))
        dark = !inLogo(fx, fy, logo.Width / 4);
      if (inKept(mx, my))
        dark = symbol.IsDark(my, mx) && map.Role(mx, my) == qr::TModuleRole::Alignment;
      if (dark)
        picture.Pixels[std::size_t(y) * side + x] = 0;
    }
  }
  return picture;
}

qrtest::TDecoded Decode(const qrread::TGreyPicture& p) {
  return qrtest::DecodeGrey({p.Width, p.Height, p.Pixels}, false);
}

void WritePgm(const std::filesystem::path& path, const qrread::TGreyPicture& p) {
  std::ofstream out(path, std::ios::binary);
  out << "P5\n" << p.Width << ' ' << p.Height << "\n255\n";
  out.write(reinterpret_cast<const char*>(p.Pixels.data()), std::streamsize(p.Pixels.size()));
}

// What zbarimg reads in every file, one text a line.
std::set<std::string> ZbarTexts(const std::vector<std::filesystem::path>& files) {
  std::set<std::string> texts;
  for (std::size_t from = 0; from < files.size(); from += 100) {
    std::string command = "zbarimg -q --raw -Sdisable -Sqrcode.enable";
    for (std::size_t i = from; i < std::min(files.size(), from + 100); ++i)
      command += " '" + files[i].string() + "'";
    const qrtest::TCommandOutput out = qrtest::CommandOutput(command + " 2>/dev/null");
    std::size_t start = 0;
    for (std::size_t end; (end = out.Out.find('\n', start)) != std::string::npos; start = end + 1)
      texts.insert(out.Out.substr(start, end - start));
  }
  return texts;
}

qr::TSymbol Make(int version, int level, const std::string& text) {
  qr::TSymbolOptions options;
  options.Version = version;
  options.Eclevel = qr::TEclevel(level);
  return qr::EncodeBytes({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()},
                         options);
}

TEST(LogoRuleRoundTrip, EveryAcceptedLogoReadsCleanAndWorn) {
  const qrtest::TTempDir dir;
  std::vector<std::filesystem::path> files;
  std::vector<std::string> accepted;
  int refused = 0;
  for (int v : {1, 2, 3, 4, 5, 6, 7, 10, 13, 14, 17, 20, 22, 24, 27, 30, 35, 40}) {
    const qr::TCodewordMap map(v);
    for (int level = qr::EclevelL; level <= qr::EclevelH; ++level) {
      for (int percent = 5; percent <= 40; percent += 5) {
        const qr::TLogoArea area{percent / 100.0, 1, 1};
        if (!qr::FitLogo(map, level, area).Fits) {
          ++refused;
          continue;
        }
        const std::string text = CaseText(v, level, percent);
        SCOPED_TRACE(text);
        const qrread::TGreyPicture clean = Render(Make(v, level, text), area);
        const qrread::TGreyPicture worn = qrread::Worn(clean, qrread::CheckWear, ModulePixels);
        for (const auto* picture : {&clean, &worn}) {
          const qrtest::TDecoded read = Decode(*picture);
          EXPECT_TRUE(read.Valid && read.Bytes == text) << (picture == &worn ? "worn" : "clean");
        }
        accepted.push_back(text);
        files.push_back(dir.Path() / (text + ".pgm"));
        WritePgm(files.back(), clean);
        files.push_back(dir.Path() / (text + "-worn.pgm"));
        WritePgm(files.back(), worn);
      }
    }
  }
  // The table holds both answers, so it tests the rule rather than one of them.
  EXPECT_GT(refused, 0);
  EXPECT_FALSE(accepted.empty());
  const std::set<std::string> zbar = ZbarTexts(files);
  for (const std::string& text : accepted)
    EXPECT_TRUE(zbar.contains(text)) << "zbar did not read " << text;
}

// 30 % of 5-M clears 12 % of the modules, under M's nominal 15 %, yet one
// block gets more wrong codewords than it corrects: no reader gets the data.
TEST(LogoRuleRoundTrip, TheRefusedCounterExampleDoesNotRead) {
  const qr::TLogoArea area{0.30, 1, 0};
  ASSERT_FALSE(qr::FitLogo(qr::TCodewordMap(5), qr::EclevelM, area).Fits);
  const std::string text = "https://example.com/a/longer/path/for/version/5";
  const qrread::TGreyPicture picture = Render(Make(5, qr::EclevelM, text), area);
  const qrtest::TDecoded read = Decode(picture);
  EXPECT_FALSE(read.Valid && read.Bytes == text);
  const qrtest::TTempDir dir;
  WritePgm(dir.Path() / "refused.pgm", picture);
  EXPECT_FALSE(ZbarTexts({dir.Path() / "refused.pgm"}).contains(text));
  // Without the logo the same symbol reads, so the logo is what breaks it.
  EXPECT_TRUE(Decode(Render(Make(5, qr::EclevelM, text), {})).Valid);
}

} // namespace
