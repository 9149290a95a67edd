// libqrencode: an input object with one segment of the case's mode at a fixed
// version and level, encoded with its own mask choice, then freed.
#include <qrencode.h>

#include "library_benchmarks.h"

namespace qrbench {
namespace {

QRencodeMode ModeOf(TDataMode m) {
  switch (m) {
  case TDataMode::Numeric:
    return QR_MODE_NUM;
  case TDataMode::Alphanumeric:
    return QR_MODE_AN;
  case TDataMode::Byte:
    return QR_MODE_8;
  default:
    return QR_MODE_KANJI;
  }
}

// The symbol, or null when the library refuses the data.
QRcode* Encode(const TBenchCase& c, const std::string& text) {
  QRinput* input = QRinput_new2(c.Version, static_cast<QRecLevel>(c.Eclevel));
  if (input == nullptr)
    return nullptr;
  const auto* data = reinterpret_cast<const unsigned char*>(text.data());
  QRcode* code = nullptr;
  if (QRinput_append(input, ModeOf(c.Mode), static_cast<int>(text.size()), data) == 0) {
    code = QRcode_encodeInput(input);
  }
  QRinput_free(input);
  return code;
}

} // namespace

void BuildWithQrencode(benchmark::State& state, const TBenchCase& c) {
  for (const std::string& text : c.Inputs) {
    QRcode* check = Encode(c, text);
    // libqrencode silently moves to a larger version when the data needs it.
    const bool ok =
        check != nullptr && check->version == c.Version && check->width == SideOf(c.Version);
    QRcode_free(check);
    if (!ok) {
      state.SkipWithError("libqrencode did not build the symbol at this version");
      return;
    }
  }
  size_t next = 0;
  for (auto _ : state) {
    QRcode* code = Encode(c, c.Inputs[next]);
    next = (next + 1) % c.Inputs.size();
    benchmark::DoNotOptimize(code->data);
    QRcode_free(code);
  }
}

} // namespace qrbench
