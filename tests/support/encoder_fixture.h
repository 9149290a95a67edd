// Helpers shared by the encoder tests.
#pragma once

#include <cstdint>
#include <iomanip>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "encoder_probe.h"

namespace qrtest {

// An encoder holding text, divided and with piece 1 ready to build.
inline std::unique_ptr<qr::TEncoderProbe> Prepared(const std::string& text, int version = 1,
                                                   int eclevel = 0, int emode = -1, int mask = -1) {
  auto e = std::make_unique<qr::TEncoderProbe>();
  e->FCode = text;
  e->FVersion = version;
  e->FEclevel = eclevel;
  e->FEmode = emode;
  e->FMasktype = mask;
  e->LoadCode();
  e->DivideData();
  e->CheckParameters();
  e->FillPiece(1);
  return e;
}

inline std::string Hex(const std::uint8_t* p, int n) {
  std::ostringstream out;
  for (int i = 0; i < n; ++i) {
    if (i)
      out << ' ';
    out << std::uppercase << std::hex << std::setw(2) << std::setfill('0') << int(p[i]);
  }
  return out.str();
}

inline std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes)
    s.push_back(static_cast<char>(b));
  return s;
}

// The matrix as rows of '1' (dark) and '0'.
inline std::vector<std::string> MatrixRows(const qr::TEncoderProbe& e) {
  std::vector<std::string> rows;
  for (int r = 0; r < e.Side(); ++r) {
    std::string row;
    for (int c = 0; c < e.Side(); ++c)
      row += e.IsDark(r, c) ? '1' : '0';
    rows.push_back(row);
  }
  return rows;
}

} // namespace qrtest
