#include "bench_cases.h"

#include <cstdint>
#include <random>

namespace qrbench {
namespace {

std::string Digits(int n) {
  std::mt19937 rng(1);
  std::string s;
  for (int i = 0; i < n; ++i) s.push_back(static_cast<char>('0' + rng() % 10));
  return s;
}

std::string Bytes(int n, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::string s;
  for (int i = 0; i < n; ++i) s.push_back(static_cast<char>(rng() & 0xFF));
  return s;
}

// Level 1 Kanji under lead bytes 0x89-0x97, where every trail byte is a character.
std::string Kanji(int chars) {
  std::string s;
  int lead = 0x89;
  int trail = 0x40;
  for (int i = 0; i < chars; ++i) {
    s.push_back(static_cast<char>(lead));
    s.push_back(static_cast<char>(trail));
    trail = trail == 0x7E ? 0x80 : trail + 1;
    if (trail > 0xFC) {
      trail = 0x40;
      lead = lead == 0x97 ? 0x89 : lead + 1;
    }
  }
  return s;
}

}  // namespace

const std::vector<TBenchCase>& BenchCases() {
  static const std::vector<TBenchCase> cases = {
      {"hello_1M", 1, 1, TDataMode::Alphanumeric, "HELLO WORLD"},
      // 40 bytes; 3-M is the smallest symbol that holds them.
      {"url40_3M", 3, 1, TDataMode::Byte, "https://example.com/qr/item?id=123456789"},
      {"bytes213_10M", 10, 1, TDataMode::Byte, Bytes(213, 2)},
      {"digits7089_40L", 40, 0, TDataMode::Numeric, Digits(7089)},
      {"bytes2953_40L", 40, 0, TDataMode::Byte, Bytes(2953, 3)},
      {"kanji1817_40L", 40, 0, TDataMode::Kanji, Kanji(1817)},
      {"bytes1273_40H", 40, 3, TDataMode::Byte, Bytes(1273, 4)},
  };
  return cases;
}

}  // namespace qrbench
