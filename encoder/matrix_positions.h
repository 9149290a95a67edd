// Positions of the format and version information bits, and the version codes.
#pragma once

#include <array>
#include <cstdint>

namespace qr {

// A module position; a negative coordinate counts from the far edge (-1 is S - 1).
struct TModulePos {
  std::int8_t R, C;
  constexpr int Row(int side) const { return (R + side) % side; }
  constexpr int Column(int side) const { return (C + side) % side; }
};

// Two sets of 15 format bit positions (entry i carries bit i), then the always-dark module.
// clang-format off
inline constexpr std::array<TModulePos, 31> FormatPositions = {{
    // down column 8: top-left, then bottom-left
    {0, 8}, {1, 8}, {2, 8}, {3, 8}, {4, 8}, {5, 8}, {7, 8}, {8, 8},
    {-7, 8}, {-6, 8}, {-5, 8}, {-4, 8}, {-3, 8}, {-2, 8}, {-1, 8},
    // along row 8: top-right, then top-left
    {8, -1}, {8, -2}, {8, -3}, {8, -4}, {8, -5}, {8, -6}, {8, -7}, {8, -8},
    {8, 7}, {8, 5}, {8, 4}, {8, 3}, {8, 2}, {8, 1}, {8, 0},
    // the always-dark module
    {-8, 8},
}};
// clang-format on
inline constexpr int FormatBits = 15;
inline constexpr TModulePos DarkModule = FormatPositions[30];

// Two sets of 18 version bit positions: bottom-left block, then top-right block.
constexpr std::array<TModulePos, 36> MakeVersionPositions() {
  std::array<TModulePos, 36> p{};
  for (int i = 0; i < 18; ++i) {
    p[i] = {static_cast<std::int8_t>(-11 + i % 3), static_cast<std::int8_t>(i / 3)};
    p[18 + i] = {static_cast<std::int8_t>(i / 3), static_cast<std::int8_t>(-11 + i % 3)};
  }
  return p;
}
inline constexpr std::array<TModulePos, 36> VersionPositions = MakeVersionPositions();
inline constexpr int VersionBits = 18;

// The 18-bit version information: 6 bits of version, then the BCH(18,6)
// remainder with generator 0x1F25. -1 for versions without it (1..6).
constexpr std::array<std::int32_t, 41> MakeVersionInfoCodes() {
  std::array<std::int32_t, 41> codes{};
  for (int v = 0; v <= 40; ++v) {
    if (v < 7) {
      codes[v] = -1;
      continue;
    }
    int r = v << 12;
    for (int n = 17; n >= 12; --n) {
      if (r & (1 << n))
        r ^= 0x1F25 << (n - 12);
    }
    codes[v] = (v << 12) | r;
  }
  return codes;
}
inline constexpr std::array<std::int32_t, 41> VersionInfoCodes = MakeVersionInfoCodes();

// The 15-bit format code of a level (0 L .. 3 H) and mask pattern.
constexpr std::int32_t FormatCodeOf(int eclevel, int mask) {
  const int f = ((eclevel ^ 1) << 3) | mask;
  int r = f << 10;
  for (int n = 14; n >= 10; --n) {
    if (r & (1 << n))
      r ^= 0x537 << (n - 10);
  }
  return ((f << 10) + r) ^ 0x5412;
}

} // namespace qr
