// qrcodegen: one segment of the case's mode, encoded at a fixed version and
// level with its own mask choice.
#include <cstdint>
#include <stdexcept>
#include <vector>

#include <qrcodegen/qrcodegen.hpp>

#include "library_benchmarks.h"

namespace qrbench {
namespace {

using qrcodegen::QrCode;
using qrcodegen::QrSegment;

// qrcodegen has no Kanji maker; its segment constructor takes the 13-bit
// values directly. Each Shift_JIS pair maps to (row offset) * 0xC0 + column.
QrSegment MakeKanji(const std::string& sjis) {
  std::vector<bool> bits;
  bits.reserve(sjis.size() / 2 * 13);
  for (size_t i = 0; i + 1 < sjis.size(); i += 2) {
    const int code =
        (static_cast<std::uint8_t>(sjis[i]) << 8) | static_cast<std::uint8_t>(sjis[i + 1]);
    const int offset = code - (code <= 0x9FFC ? 0x8140 : 0xC140);
    const int value = (offset >> 8) * 0xC0 + (offset & 0xFF);
    for (int b = 12; b >= 0; --b)
      bits.push_back(((value >> b) & 1) != 0);
  }
  return QrSegment(QrSegment::Mode::KANJI, static_cast<int>(sjis.size() / 2), std::move(bits));
}

QrSegment MakeSegment(const TBenchCase& c, const std::string& text) {
  switch (c.Mode) {
  case TDataMode::Numeric:
    return QrSegment::makeNumeric(text.c_str());
  case TDataMode::Alphanumeric:
    return QrSegment::makeAlphanumeric(text.c_str());
  case TDataMode::Byte:
    return QrSegment::makeBytes(std::vector<std::uint8_t>(text.begin(), text.end()));
  default:
    return MakeKanji(text);
  }
}

QrCode::Ecc EccOf(int eclevel) {
  constexpr QrCode::Ecc levels[] = {QrCode::Ecc::LOW, QrCode::Ecc::MEDIUM, QrCode::Ecc::QUARTILE,
                                    QrCode::Ecc::HIGH};
  return levels[eclevel];
}

QrCode Encode(const TBenchCase& c, const std::string& text) {
  return QrCode::encodeSegments({MakeSegment(c, text)}, EccOf(c.Eclevel), c.Version, c.Version, -1,
                                false);
}

} // namespace

void BuildWithQrcodegen(benchmark::State& state, const TBenchCase& c) {
  try {
    for (const std::string& text : c.Inputs) {
      if (Encode(c, text).getVersion() != c.Version)
        throw std::runtime_error("wrong version");
    }
  } catch (const std::exception&) {
    state.SkipWithError("qrcodegen did not build the symbol at this version");
    return;
  }
  size_t next = 0;
  for (auto _ : state) {
    QrCode code = Encode(c, c.Inputs[next]);
    next = (next + 1) % c.Inputs.size();
    benchmark::DoNotOptimize(code);
  }
}

} // namespace qrbench
