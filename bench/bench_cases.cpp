/*
 * Makes the table of benchmark cases on the first call of BenchCases and hands out that same table
 * afterwards. Each case's texts come from a maker that Inputs calls with the seeds 1 to
 * InputsPerCase.
 */
#include "bench_cases.h"

#include <cstdint>
#include <random>

#include "sample_text.h"

namespace qrbench {
namespace {

using qrtest::AlphanumericText;
using qrtest::AnyByteText;
using qrtest::DigitText;
using qrtest::KanjiRunText;

// 40 bytes: a URL whose item number changes.
std::string Url(std::uint32_t seed) {
  std::mt19937 rng(seed);
  // The remainder is at most 899999999, so the number always has nine digits; with the 31 bytes
  // before it every URL is 40 bytes long.
  return "https://example.com/qr/item?id=" + std::to_string(100000000 + rng() % 900000000);
}

template <typename F> std::vector<std::string> Inputs(F make) {
  std::vector<std::string> v;
  for (int i = 0; i < InputsPerCase; ++i)
    v.push_back(make(static_cast<std::uint32_t>(i + 1)));
  return v;
}

} // namespace

const std::vector<TBenchCase>& BenchCases() {
  // The byte cases shift their seeds by 0, 100, 200 and 300, so with 16 texts each, no two of them
  // share a seed.
  static const std::vector<TBenchCase> cases = {
      {"alnum11_1M", 1, 1, TDataMode::Alphanumeric,
       Inputs([](auto s) { return AlphanumericText(11, s); })},
      // 40 bytes; 3-M is the smallest symbol that holds them.
      {"url40_3M", 3, 1, TDataMode::Byte, Inputs(Url)},
      {"bytes106_6M", 6, 1, TDataMode::Byte, Inputs([](auto s) { return AnyByteText(106, s); })},
      {"bytes213_10M", 10, 1, TDataMode::Byte,
       Inputs([](auto s) { return AnyByteText(213, s + 100); })},
      {"digits7089_40L", 40, 0, TDataMode::Numeric,
       Inputs([](auto s) { return DigitText(7089, s); })},
      {"bytes2953_40L", 40, 0, TDataMode::Byte,
       Inputs([](auto s) { return AnyByteText(2953, s + 200); })},
      {"kanji1817_40L", 40, 0, TDataMode::Kanji,
       Inputs([](auto s) { return KanjiRunText(1817, s); })},
      {"bytes1273_40H", 40, 3, TDataMode::Byte,
       Inputs([](auto s) { return AnyByteText(1273, s + 300); })},
  };
  return cases;
}

} // namespace qrbench
