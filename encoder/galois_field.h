// GF(256) arithmetic tables and the Reed-Solomon generator polynomials.
//
// The field is GF(2^8) modulo x^8 + x^4 + x^3 + x^2 + 1 (0x11D), alpha = 2.
// All tables are computed at compile time and shared read-only.
#pragma once

#include <array>
#include <cstdint>

namespace qr {

struct GaloisTables {
  std::array<std::uint8_t, 256> Exp; // Exp[i] = alpha^i, i = 0..254; Exp[255] = 1
  std::array<std::uint8_t, 256> Log; // Log[v] for v = 1..255; Log[0] unused
};

constexpr GaloisTables MakeGaloisTables() {
  GaloisTables t{};
  int v = 1;
  for (int i = 0; i < 255; ++i) {
    t.Exp[i] = static_cast<std::uint8_t>(v);
    t.Log[v] = static_cast<std::uint8_t>(i);
    v <<= 1;
    if (v & 0x100)
      v ^= 0x11D;
  }
  t.Exp[255] = 1;
  return t;
}

inline constexpr GaloisTables GF = MakeGaloisTables();

inline constexpr int MaxGeneratorDegree = 68;

// Row n: the generator of degree n, prod over i < n of (x - alpha^i), in log
// form: byte j is the exponent of the coefficient of x^(n-1-j); the leading 1
// is implied. Rows of degrees 7, 10, 13, 15..18 and the even degrees 20..68
// are filled, the others stay zero.
using RsGeneratorTable =
    std::array<std::array<std::uint8_t, MaxGeneratorDegree>, MaxGeneratorDegree + 1>;

constexpr bool IsTabulatedDegree(int n) {
  return n == 7 || n == 10 || n == 13 || (n >= 15 && n <= 18) || (n >= 20 && n % 2 == 0);
}

// The generator of degree n (n <= MaxGeneratorDegree) in log form, as a row
// of the table below: the one home of the multiplying out, for every
// symbology's Reed-Solomon codes.
constexpr std::array<std::uint8_t, MaxGeneratorDegree> RsGeneratorLogs(int n) {
  // Multiply out the factors; coefficients highest degree first, poly[0] = 1.
  std::array<std::uint8_t, MaxGeneratorDegree + 1> poly{};
  poly[0] = 1;
  for (int i = 0; i < n; ++i) {
    for (int j = i + 1; j > 0; --j) {
      if (poly[j - 1] != 0)
        poly[j] ^= GF.Exp[(GF.Log[poly[j - 1]] + i) % 255];
    }
  }
  std::array<std::uint8_t, MaxGeneratorDegree> logs{};
  for (int j = 0; j < n; ++j)
    logs[j] = GF.Log[poly[j + 1]];
  return logs;
}

constexpr RsGeneratorTable MakeRsGenerators() {
  RsGeneratorTable rows{};
  for (int n = 1; n <= MaxGeneratorDegree; ++n) {
    if (IsTabulatedDegree(n))
      rows[n] = RsGeneratorLogs(n);
  }
  return rows;
}

inline constexpr RsGeneratorTable RsGenerator = MakeRsGenerators();

} // namespace qr

namespace qr {

// For each generator of degree n <= 30 (every block of every version uses
// one of these), the products of its coefficients with every byte value: row
// v holds g_j * v at byte j, little-endian in four words, j = 0..n-1 being
// the coefficients of x^(n-1) down to x^0. One step of the division of a
// block by the generator is then a shift of the remainder by one byte and an
// exclusive-or with one row.
inline constexpr int MaxBlockEccDegree = 30;
using RsProductRows = std::array<std::array<std::uint64_t, 4>, 256>;

constexpr int RsSlotCount() {
  int n = 0;
  for (int d = 1; d <= MaxBlockEccDegree; ++d)
    n += IsTabulatedDegree(d) ? 1 : 0;
  return n;
}

// Slot of each degree in RsProducts, -1 for degrees no block uses.
constexpr std::array<int, MaxBlockEccDegree + 1> MakeRsSlots() {
  std::array<int, MaxBlockEccDegree + 1> slots{};
  int next = 0;
  for (int d = 0; d <= MaxBlockEccDegree; ++d)
    slots[d] = d > 0 && IsTabulatedDegree(d) ? next++ : -1;
  return slots;
}
inline constexpr auto RsSlots = MakeRsSlots();

struct RsProductTable {
  std::array<RsProductRows, RsSlotCount()> Rows;
};

// Plain arrays and one word at a time, so that the compile-time evaluation
// stays within every compiler's step limit.
constexpr RsProductTable MakeRsProducts() {
  RsProductTable t{};
  std::uint8_t exp[255] = {};
  for (int i = 0; i < 255; ++i)
    exp[i] = GF.Exp[i];
  for (int d = 1; d <= MaxBlockEccDegree; ++d) {
    if (RsSlots[d] < 0)
      continue;
    int gen[MaxBlockEccDegree] = {};
    for (int j = 0; j < d; ++j)
      gen[j] = RsGenerator[d][j];
    RsProductRows& rows = t.Rows[RsSlots[d]];
    for (int lv = 0; lv < 255; ++lv) { // v = alpha^lv
      std::uint64_t words[4] = {};
      for (int j = 0; j < d; ++j)
        words[j / 8] |= std::uint64_t{exp[(gen[j] + lv) % 255]} << (8 * (j % 8));
      auto& row = rows[exp[lv]];
      for (int w = 0; w < 4; ++w)
        row[w] = words[w];
    }
  }
  return t;
}

inline constexpr RsProductTable RsProducts = MakeRsProducts();

} // namespace qr
