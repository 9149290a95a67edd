// Helpers shared by the encoder tests: an encoder made ready for a text, the
// stages run on their own over a work value of the test's, and ways to show
// bytes and matrices.
#pragma once

#include <cstdint>
#include <iomanip>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "qr_encoder.h"
#include "symbol_pipeline.h"

namespace qrtest {

// An encoder holding text, divided and with piece 1 ready to build.
inline std::unique_ptr<qr::TQREncoder> Prepared(const std::string& text, int version = 1,
                                                int eclevel = 0, int emode = -1, int mask = -1) {
  auto e = std::make_unique<qr::TQREncoder>();
  e->SetCode(text);
  e->SetVersion(version);
  e->SetEclevel(eclevel);
  e->SetEmode(emode);
  e->SetMasktype(mask);
  e->LoadCode();
  e->DivideData();
  e->CheckParameters();
  e->FillPiece(1);
  return e;
}

// The stages' buffers, on the heap (they are large) and uncleared, as an
// encoder keeps them.
inline std::unique_ptr<qr::TSymbolWork> NewWork() {
  return std::make_unique_for_overwrite<qr::TSymbolWork>();
}

inline std::span<const std::uint8_t> BytesOf(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// A request for one piece of text alone (no series, no ECI).
inline qr::TSymbolRequest RequestFor(std::string_view piece, int version = 1, int eclevel = 0,
                                     int emode = -1, qr::TSegmentation segmentation = qr::sgRule) {
  qr::TSymbolRequest r;
  r.Piece = BytesOf(piece);
  r.Data = {version, eclevel, emode, segmentation, true, false};
  r.InstructionSet = qr::TInstructionSet::Portable;
  return r;
}

// The data codewords of a request, by the data encoding stages alone.
struct TDataCodewords {
  bool Fits = false;
  int LastMode = -1;
  std::vector<std::uint8_t> Codewords; // the level's data codewords when they fit
};

inline TDataCodewords EncodeDataOf(const qr::TSymbolRequest& request) {
  const auto work = NewWork();
  const qr::TEncodedData data = qr::EncodeData(request, *work);
  TDataCodewords out{data.Fits, data.LastMode, {}};
  if (data.Fits) {
    const int n =
        qr::VersionSpecs()[request.Data.Version].Levels[request.Data.Eclevel].DataCodewords;
    out.Codewords.assign(work->DataCodewords.begin(), work->DataCodewords.begin() + n);
  }
  return out;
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

inline std::string Hex(const std::vector<std::uint8_t>& bytes, int n) {
  return Hex(bytes.data(), std::min(n, static_cast<int>(bytes.size())));
}

inline std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes)
    s.push_back(static_cast<char>(b));
  return s;
}

// The matrix as rows of '1' (dark) and '0'.
inline std::vector<std::string> MatrixRows(const qr::TBitPlane& dark, int side) {
  std::vector<std::string> rows;
  for (int r = 0; r < side; ++r) {
    std::string row;
    for (int c = 0; c < side; ++c)
      row += dark.Test(r, c) ? '1' : '0';
    rows.push_back(row);
  }
  return rows;
}

inline std::vector<std::string> MatrixRows(const qr::TQREncoder& e) {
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
