// Every Micro QR size, level and mask, with data of each mode, module for
// module against segno (Debian's python3-segno), a second implementation
// beside zint.
//
// segno 1.4.1 fills the unused data codewords of M3 with zero bytes where
// the standard (and zint) put the pad codewords 11101100 and 00010001; its
// symbols still read, as the reader ignores what follows the terminator. M3
// is therefore compared with data that fills the symbol, leaving no pad
// codeword to differ.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "micro_tables.h"
#include "mode_samples.h"
#include "oracle_process.h"
#include "shell_command.h"
#include "temp_dir.h"

namespace {

constexpr const char* Python = "/usr/bin/python3"; // Debian's, where python3-segno lives
const char* const SegnoModes[] = {"numeric", "alphanumeric", "byte", "kanji"};

std::string Hex(const std::string& bytes) {
  std::ostringstream out;
  for (const unsigned char c : bytes)
    out << "0123456789abcdef"[c >> 4] << "0123456789abcdef"[c & 15];
  return out.str();
}

// The most characters of a sample the options' size holds; 0 when none.
int MostCharacters(const qrtest::TModeSample& sample, const qr::TCompactOptions& o) {
  int n = 0;
  for (;; ++n) {
    const std::string data = sample.Bytes(n + 1);
    try {
      qr::EncodeCompact({reinterpret_cast<const std::uint8_t*>(data.data()), data.size()}, o);
    } catch (const qr::EEncodeError&) {
      return n;
    }
  }
}

struct TCase {
  std::string Request; // the line for the script
  std::string Label;
  qrtest::TRows Ours;
};

std::vector<TCase> Cases() {
  std::vector<TCase> cases;
  for (int v = 1; v <= qr::MicroVersions; ++v) {
    for (int level = 0; level <= 2; ++level) {
      if (!qr::MicroHasLevel(v, level))
        continue;
      for (int mask = 0; mask <= 3; ++mask) {
        for (const auto& sample : qrtest::ModeSamples) {
          qr::TCompactOptions o;
          o.Symbology = qr::TSymbology::Micro;
          o.Version = v;
          o.Eclevel = level;
          o.Mask = mask;
          o.SegmentMode = sample.Mode;
          for (const int n :
               v == 3 ? std::vector<int>{MostCharacters(sample, o)} : std::vector<int>{1, 3}) {
            const std::string data = sample.Bytes(n);
            try {
              const qr::TCompactSymbol s = qr::EncodeCompact(
                  {reinterpret_cast<const std::uint8_t*>(data.data()), data.size()}, o);
              std::ostringstream request, label;
              request << 'M' << v << ' ' << "LMQ"[level] << ' ' << mask << ' '
                      << SegnoModes[sample.Mode] << ' ' << Hex(data);
              label << s.Name() << " mask " << mask << ", " << n << ' ' << sample.Name;
              cases.push_back({request.str(), label.str(), qrtest::SymbolRows(s)});
            } catch (const qr::EEncodeError&) {
              // the size lacks the mode, or three characters do not fit
            }
          }
        }
      }
    }
  }
  return cases;
}

TEST(SegnoMatrix, EveryMicroVersionLevelMaskAndMode) {
  if (qrtest::RunCommand(std::string(Python) + " -c 'import segno' 2>/dev/null") != 0)
    GTEST_SKIP() << "segno is not installed (Debian package python3-segno)";
  const std::vector<TCase> cases = Cases();
  qrtest::TTempDir dir;
  {
    std::ofstream requests(dir / "requests");
    for (const TCase& c : cases)
      requests << c.Request << '\n';
  }
  const qrtest::TCommandOutput segno =
      qrtest::CommandOutput(std::string(Python) + " " + QRMAKER_TEST_DATA +
                            "/segno_matrices.py < " + (dir / "requests").string());
  ASSERT_TRUE(segno.Ok) << segno.Out;
  std::istringstream lines(segno.Out);
  for (const TCase& c : cases) {
    qrtest::TRows rows;
    std::string line;
    while (std::getline(lines, line) && !line.empty())
      rows.push_back(line);
    EXPECT_EQ(c.Ours, rows) << c.Label;
  }
  // Under each mask: M1 numeric and M2 numeric and alphanumeric with one
  // and three characters, M3's four modes full, M4's with one and three.
  EXPECT_EQ(cases.size(), std::size_t(4 * (2 * 1 + 2 * 2 * 2 + 2 * 4 + 2 * 3 * 4)));
}

} // namespace
