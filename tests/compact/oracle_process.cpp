/*
 * Brings zint's symbols and our own into the same rows of '0' and '1', so that a test compares
 * them with one equality. When zint fails, its message comes back as the only row, which spoils
 * the comparison and shows the reason.
 */
#include "oracle_process.h"

#include <cctype>
#include <sstream>

#include "shell_command.h"

namespace qrtest {

bool HaveProgram(const std::string& name) {
  return RunCommand("command -v " + name + " >/dev/null 2>&1") == 0;
}

TRows ZintRows(int barcode, const std::string& options, const std::string& utf8, int width) {
  // The data goes in single quotes; the test data holds none. Its warnings
  // (Kanji without an ECI header) go.
  const TCommandOutput zint = CommandOutput("zint --barcode=" + std::to_string(barcode) + " " +
                                            options + " --dump -d '" + utf8 + "' 2>/dev/null");
  const std::string& out = zint.Out;
  if (!zint.Ok)
    return {"zint failed: " + out};
  TRows rows;
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    std::string bits;
    for (const char c : line) {
      if (c == ' ')
        continue;
      if (!std::isxdigit(static_cast<unsigned char>(c)))
        return {"zint said: " + out};
      const int v = std::stoi(std::string(1, c), nullptr, 16);
      // High bit first, so the digit A becomes 1010.
      for (int b = 3; b >= 0; --b)
        bits += (v >> b) & 1 ? '1' : '0';
    }
    // An 11-module row takes three digits, 12 bits, and the surplus bit is cut here.
    if (!bits.empty())
      rows.push_back(bits.substr(0, std::size_t(width)));
  }
  return rows;
}

TRows SymbolRows(const qr::TCompactSymbol& symbol) {
  TRows rows;
  for (int y = 0; y < symbol.Height(); ++y) {
    std::string row;
    // IsDark takes the row before the column.
    for (int x = 0; x < symbol.Width(); ++x)
      row += symbol.IsDark(y, x) ? '1' : '0';
    rows.push_back(row);
  }
  return rows;
}

} // namespace qrtest
