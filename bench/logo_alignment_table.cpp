// Whether a logo may lie over the middle of the versions whose middle holds
// an alignment pattern, if that pattern and a light ring round it stay
// drawn over the logo. For each version and logo width it counts the
// codewords the logo still erases (block rule: every block keeps half of
// what it corrects), draws the full symbol with a dark logo at 6 pixels a
// module, plain and worn (blur and noise by ImageMagick), with the pattern
// kept and with it covered, and reads each picture with qrmaker-cli --read
// (zxing-cpp) and zbarimg. One table row per case on standard output.
//
//   qrmaker-logo-alignment-table QRMAKER_CLI WORK_FOLDER
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "codeword_map.h"
#include "logo_fit.h"
#include "qr_symbol.h"
#include "version_tables.h"

namespace {

constexpr int Pixels = 6; // a module
constexpr int Quiet = 4;
constexpr int Margin = 1;

// The fullest symbol of the version at level H: a text as long as it holds.
qr::TSymbol FullSymbol(int version, std::string& text) {
  int low = 1, high = 4000;
  while (low < high) {
    const int mid = (low + high + 1) / 2;
    try {
      (void)qr::EncodeBytes(std::string(std::size_t(mid), 'A'), {version, qr::EclevelH, 2, -1, -1});
      low = mid;
    } catch (const std::exception&) {
      high = mid - 1;
    }
  }
  text.clear();
  for (int i = 0; i < low; ++i)
    text += char('a' + (i * 7 + i / 26) % 26);
  return qr::EncodeBytes(text, {version, qr::EclevelH, 2, -1, -1});
}

struct TKeep {
  int Left, Top, Right, Bottom; // the middle alignment pattern and its ring
  bool Contains(int x, int y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
};

// Erasures per block of the cleared modules less the kept ones; whether
// every block keeps half, and whether any other pattern is cleared.
struct TCount {
  int WorstLost = 0, WorstCorrectable = 1;
  bool Fits = true, OtherPatterns = false;
};

TCount Count(const qr::TCodewordMap& map, const qr::TModuleBox& cleared, const TKeep* keep) {
  const qr::TVersionSpec& table = qr::VersionSpecs()[std::size_t(map.Version())];
  std::vector<bool> touched(std::size_t(table.TotalCodewords), false);
  TCount count;
  for (int y = cleared.Top; y < cleared.Bottom; ++y)
    for (int x = cleared.Left; x < cleared.Right; ++x) {
      // The ring round a kept pattern is drawn light over the logo: its
      // modules are cleared like the rest; the pattern's own carry no data.
      const qr::TModuleRole role = map.Role(x, y);
      const bool keptPattern =
          keep != nullptr && keep->Contains(x, y) && role == qr::TModuleRole::Alignment;
      if (role != qr::TModuleRole::Data && role != qr::TModuleRole::Remainder && !keptPattern)
        count.OtherPatterns = true;
      if (const int n = map.Codeword(x, y); n >= 0)
        touched[std::size_t(n)] = true;
    }
  std::vector<int> lost(std::size_t(qr::BlockCount(table, qr::EclevelH)), 0);
  for (int n = 0; n < table.TotalCodewords; ++n)
    if (touched[std::size_t(n)])
      ++lost[std::size_t(qr::CodewordSource(table, qr::EclevelH, n).Block)];
  for (int b = 0; b < int(lost.size()); ++b) {
    const int correctable = qr::BlockCorrectable(table, qr::EclevelH, b);
    count.Fits = count.Fits && 2 * lost[std::size_t(b)] <= correctable;
    if (lost[std::size_t(b)] * count.WorstCorrectable > count.WorstLost * correctable) {
      count.WorstLost = lost[std::size_t(b)];
      count.WorstCorrectable = correctable;
    }
  }
  return count;
}

// The symbol with its cleared modules light, a dark disc with a light bar
// over the logo's box, and (keep) the pattern and its ring drawn over it.
void WritePicture(const std::string& path, const qr::TSymbol& symbol, const qr::TModuleBox& cleared,
                  const qr::TLogoBox& logo, const TKeep* keep) {
  const int n = symbol.Side(), side = (n + 2 * Quiet) * Pixels;
  std::vector<unsigned char> grey(std::size_t(side) * std::size_t(side), 255);
  for (int py = 0; py < side; ++py)
    for (int px = 0; px < side; ++px) {
      const double mx = double(px) / Pixels - Quiet, my = double(py) / Pixels - Quiet;
      const int x = int(std::floor(mx)), y = int(std::floor(my));
      if (x < 0 || y < 0 || x >= n || y >= n)
        continue;
      const bool kept = keep != nullptr && keep->Contains(x, y);
      bool dark = symbol.IsDark(y, x) && !cleared.Contains(x, y);
      const double cx = logo.Left + logo.Width / 2, cy = logo.Top + logo.Height / 2;
      const double r = std::hypot(mx - cx, my - cy);
      const bool inLogo = r < logo.Width / 2;
      if (inLogo && !kept)
        dark = !(std::abs(my - cy) < logo.Height * 0.1 && std::abs(mx - cx) < logo.Width * 0.3);
      if (kept)
        dark = symbol.IsDark(y, x) &&
               ((x > keep->Left && x < keep->Right - 1 && y > keep->Top && y < keep->Bottom - 1) ||
                !cleared.Contains(x, y));
      grey[std::size_t(py) * std::size_t(side) + std::size_t(px)] = dark ? 30 : 255;
    }
  std::ofstream out(path, std::ios::binary);
  out << "P5\n" << side << ' ' << side << "\n255\n";
  out.write(reinterpret_cast<const char*>(grey.data()), std::streamsize(grey.size()));
}

bool Reads(const std::string& command, const std::string& text) {
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr)
    return false;
  std::string out;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
    out += buffer;
  pclose(pipe);
  return out.find(text) != std::string::npos;
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s QRMAKER_CLI WORK_FOLDER\n", argv[0]);
    return 2;
  }
  const std::string cli = argv[1], work = argv[2];
  std::printf("version percent variant worst_block fits zxing zbar zxing_worn zbar_worn\n");
  for (int version : {7, 9, 11, 13, 21, 24, 27, 35, 38, 40}) {
    std::string text;
    const qr::TSymbol symbol = FullSymbol(version, text);
    const qr::TCodewordMap map(version);
    const int n = symbol.Side();
    const qr::TVersionSpec& table = qr::VersionSpecs()[std::size_t(version)];
    int middle = 0; // the alignment pattern's centre nearest the symbol's
    for (int i = 0; i < table.AlignCount; ++i)
      if (std::abs(table.AlignPos[std::size_t(i)] - n / 2) < std::abs(middle - n / 2))
        middle = table.AlignPos[std::size_t(i)];
    const TKeep keep{middle - 3, middle - 3, middle + 4, middle + 4};
    for (int percent = 10; percent <= 30; percent += 5) {
      const qr::TLogoArea area{percent / 100.0, 1.0, Margin};
      const qr::TModuleBox cleared = qr::ClearedModulesOf(n, area);
      const qr::TLogoBox logo = qr::LogoBoxOf(n, area);
      for (const bool kept : {true, false}) {
        const TCount count = Count(map, cleared, kept ? &keep : nullptr);
        const bool fits = count.Fits && !count.OtherPatterns;
        const std::string plain = work + "/v" + std::to_string(version) + "-" +
                                  std::to_string(percent) + (kept ? "-kept" : "-covered") + ".pgm";
        const std::string worn = plain + ".worn.pgm";
        WritePicture(plain, symbol, cleared, logo, kept ? &keep : nullptr);
        std::system(
            ("convert '" + plain + "' -blur 0x2 -attenuate 0.4 +noise Gaussian '" + worn + "'")
                .c_str());
        const auto zxing = [&](const std::string& file) {
          return Reads(cli + " --read '" + file + "' 2>/dev/null", text);
        };
        const auto zbar = [&](const std::string& file) {
          return Reads("zbarimg -q --raw '" + file + "' 2>/dev/null", text);
        };
        std::printf("%d %d %s %d/%d %s %d %d %d %d\n", version, percent, kept ? "kept" : "covered",
                    count.WorstLost, count.WorstCorrectable, fits ? "yes" : "no", zxing(plain),
                    zbar(plain), zxing(worn), zbar(worn));
        std::fflush(stdout);
      }
    }
  }
  return 0;
}
