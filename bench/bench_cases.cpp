#include "bench_cases.h"

#include <cstdint>
#include <random>

namespace qrbench {
namespace {

std::string Digits(int n, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::string s;
  for (int i = 0; i < n; ++i)
    s.push_back(static_cast<char>('0' + rng() % 10));
  return s;
}

std::string Alphanumeric(int n, std::uint32_t seed) {
  static const char set[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
  std::mt19937 rng(seed);
  std::string s;
  for (int i = 0; i < n; ++i)
    s.push_back(set[rng() % 45]);
  return s;
}

std::string Bytes(int n, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::string s;
  for (int i = 0; i < n; ++i)
    s.push_back(static_cast<char>(rng() & 0xFF));
  return s;
}

// 40 bytes: a URL whose item number changes.
std::string Url(std::uint32_t seed) {
  std::mt19937 rng(seed);
  return "https://example.com/qr/item?id=" + std::to_string(100000000 + rng() % 900000000);
}

// Level 1 Kanji under lead bytes 0x89-0x97, where every trail byte is a
// character, starting at a place chosen by the seed.
std::string Kanji(int chars, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::string s;
  int lead = 0x89 + static_cast<int>(rng() % 15);
  int trail = 0x40 + static_cast<int>(rng() % 0x3F);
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

template <typename F> std::vector<std::string> Inputs(F make) {
  std::vector<std::string> v;
  for (int i = 0; i < InputsPerCase; ++i)
    v.push_back(make(static_cast<std::uint32_t>(i + 1)));
  return v;
}

} // namespace

const std::vector<TBenchCase>& BenchCases() {
  static const std::vector<TBenchCase> cases = {
      {"alnum11_1M", 1, 1, TDataMode::Alphanumeric,
       Inputs([](auto s) { return Alphanumeric(11, s); })},
      // 40 bytes; 3-M is the smallest symbol that holds them.
      {"url40_3M", 3, 1, TDataMode::Byte, Inputs(Url)},
      {"bytes106_6M", 6, 1, TDataMode::Byte, Inputs([](auto s) { return Bytes(106, s); })},
      {"bytes213_10M", 10, 1, TDataMode::Byte, Inputs([](auto s) { return Bytes(213, s + 100); })},
      {"digits7089_40L", 40, 0, TDataMode::Numeric, Inputs([](auto s) { return Digits(7089, s); })},
      {"bytes2953_40L", 40, 0, TDataMode::Byte,
       Inputs([](auto s) { return Bytes(2953, s + 200); })},
      {"kanji1817_40L", 40, 0, TDataMode::Kanji, Inputs([](auto s) { return Kanji(1817, s); })},
      {"bytes1273_40H", 40, 3, TDataMode::Byte,
       Inputs([](auto s) { return Bytes(1273, s + 300); })},
  };
  return cases;
}

} // namespace qrbench
