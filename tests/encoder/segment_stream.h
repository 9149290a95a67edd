// Reads the data codewords of a symbol back into segments and bytes, as a
// decoder does, independently of the encoder's own tables.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <span>

#include "encoder_work.h"
#include "qr_encoder.h"

namespace qrtest {

struct TReadSegment {
  int Mode = -1; // mode index; -1 for a structured append header
  int Count = 0; // characters (Kanji characters for Kanji)
};

struct TReadStream {
  bool Ok = true; // false: an unknown indicator or a segment past the end
  std::vector<TReadSegment> Segments;
  std::string Bytes; // the data bytes the segments carry
  int Bits = 0;      // bits before the terminator, any header included

  // "B:3 N:8" style, for messages and expectations; the header is left out.
  std::string Modes() const {
    std::string out;
    for (const TReadSegment& s : Segments) {
      if (s.Mode < 0)
        continue;
      if (!out.empty())
        out += ' ';
      out += std::string(1, "NABK"[s.Mode]) + ":" + std::to_string(s.Count);
    }
    return out;
  }
};

class TSegmentStreamReader {
public:
  // The data codewords of a symbol of version.
  TSegmentStreamReader(std::span<const std::uint8_t> codewords, int version)
      : FCodewords(codewords), FVersion(version), FTotal(static_cast<int>(codewords.size()) * 8) {}

  TReadStream Read() {
    TReadStream out;
    while (FTotal - FPos >= 4) {
      const int start = FPos;
      const int indicator = Take(4);
      if (indicator == 0) {
        FPos = start;
        break;
      }
      if (indicator == 3) {
        Take(16); // position, total and parity
        out.Segments.push_back({-1, 0});
        continue;
      }
      const int m = indicator == 1   ? 0
                    : indicator == 2 ? 1
                    : indicator == 4 ? 2
                    : indicator == 8 ? 3
                                     : -1;
      if (m < 0) {
        out.Ok = false;
        return out;
      }
      const int n = Take(qr::VersionSpecs()[FVersion].CountBits[m]);
      out.Segments.push_back({m, n});
      if (!Characters(m, n, out.Bytes)) {
        out.Ok = false;
        return out;
      }
    }
    out.Bits = FPos;
    return out;
  }

private:
  static constexpr const char* Alphanumerics = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";

  bool Characters(int m, int n, std::string& bytes) {
    switch (m) {
    case 0:
      for (int i = 0; i < n; i += 3) {
        const int digits = n - i >= 3 ? 3 : n - i;
        const int v = Take(digits == 3 ? 10 : digits == 2 ? 7 : 4);
        const std::string text = std::to_string(v + (digits == 3 ? 1000 : digits == 2 ? 100 : 10));
        bytes += text.substr(1);
      }
      break;
    case 1:
      for (int i = 0; i < n; i += 2) {
        if (n - i >= 2) {
          const int v = Take(11);
          bytes += Alphanumerics[v / 45 % 45];
          bytes += Alphanumerics[v % 45];
        } else {
          bytes += Alphanumerics[Take(6) % 45];
        }
      }
      break;
    case 2:
      for (int i = 0; i < n; ++i)
        bytes += static_cast<char>(Take(8));
      break;
    default:
      for (int i = 0; i < n; ++i) {
        const int v = Take(13);
        const int word = (v / 0xC0) << 8 | (v % 0xC0);
        const int sjis = word + 0x8140 <= 0x9FFC ? word + 0x8140 : word + 0xC140;
        bytes += static_cast<char>(sjis >> 8);
        bytes += static_cast<char>(sjis & 0xFF);
      }
    }
    return FPos <= FTotal;
  }

  int Take(int n) {
    int v = 0;
    for (int i = 0; i < n; ++i, ++FPos) {
      const int bit = FPos < FTotal ? (FCodewords[std::size_t(FPos / 8)] >> (7 - FPos % 8)) & 1 : 0;
      v = v << 1 | bit;
    }
    return v;
  }

  std::span<const std::uint8_t> FCodewords;
  int FVersion;
  const int FTotal;
  int FPos = 0;
};

inline TReadStream ReadStream(std::span<const std::uint8_t> codewords, int version) {
  return TSegmentStreamReader(codewords, version).Read();
}

// The data codewords the encoder wrote last, at its version and level.
inline TReadStream ReadStream(const qr::TQREncoder& e) {
  const int n = qr::VersionSpecs()[e.Version()].Levels[e.Eclevel()].DataCodewords;
  return ReadStream({e.Work().Symbol.DataCodewords.data(), std::size_t(n)}, e.Version());
}

} // namespace qrtest
