#include "rmqr_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <complex>
#include <tuple>

#include "galois_field.h"
#include "rmqr_encoder.h"
#include "rmqr_tables.h"
#include "segment_rules.h"
#include "sjis.h"
#include "straightened.h"

namespace qrread {
namespace {

// ---- Reed-Solomon ----

std::uint8_t Mul(std::uint8_t a, std::uint8_t b) {
  if (a == 0 || b == 0)
    return 0;
  return qr::GF.Exp[std::size_t((qr::GF.Log[a] + qr::GF.Log[b]) % 255)];
}

std::uint8_t Div(std::uint8_t a, std::uint8_t b) {
  if (a == 0)
    return 0;
  return qr::GF.Exp[std::size_t((qr::GF.Log[a] + 255 - qr::GF.Log[b]) % 255)];
}

std::uint8_t Power(int exponent) {
  return qr::GF.Exp[std::size_t(((exponent % 255) + 255) % 255)];
}

// The polynomial (coefficient i of x^i) at x.
std::uint8_t Evaluate(const std::vector<std::uint8_t>& poly, std::uint8_t x) {
  std::uint8_t v = 0;
  for (std::size_t i = poly.size(); i-- > 0;)
    v = std::uint8_t(Mul(v, x) ^ poly[i]);
  return v;
}

} // namespace

bool MendBlock(std::uint8_t* block, int length, int ecc) {
  // Syndromes: the received word (first codeword the highest power) at the
  // generator's roots.
  std::vector<std::uint8_t> syndromes(std::size_t(ecc), 0);
  bool clean = true;
  for (int j = 0; j < ecc; ++j) {
    std::uint8_t s = 0;
    for (int i = 0; i < length; ++i)
      s = std::uint8_t(Mul(s, Power(j)) ^ block[i]);
    syndromes[std::size_t(j)] = s;
    clean = clean && s == 0;
  }
  if (clean)
    return true;
  // Berlekamp-Massey: the error locator.
  std::vector<std::uint8_t> locator{1}, previous{1};
  int errors = 0, shift = 1;
  std::uint8_t lastDiscrepancy = 1;
  for (int n = 0; n < ecc; ++n) {
    std::uint8_t d = syndromes[std::size_t(n)];
    for (int i = 1; i <= errors && i < int(locator.size()); ++i)
      d ^= Mul(locator[std::size_t(i)], syndromes[std::size_t(n - i)]);
    if (d == 0) {
      ++shift;
      continue;
    }
    std::vector<std::uint8_t> next = locator;
    const std::uint8_t factor = Div(d, lastDiscrepancy);
    if (next.size() < previous.size() + std::size_t(shift))
      next.resize(previous.size() + std::size_t(shift), 0);
    for (std::size_t i = 0; i < previous.size(); ++i)
      next[i + std::size_t(shift)] ^= Mul(factor, previous[i]);
    if (2 * errors <= n) {
      previous = locator;
      errors = n + 1 - errors;
      lastDiscrepancy = d;
      shift = 1;
    } else {
      ++shift;
    }
    locator = std::move(next);
  }
  while (locator.size() > 1 && locator.back() == 0)
    locator.pop_back();
  if (int(locator.size()) - 1 != errors || 2 * errors > ecc)
    return false;
  // The evaluator: syndromes times locator, below x^ecc.
  std::vector<std::uint8_t> evaluator(std::size_t(ecc), 0);
  for (std::size_t i = 0; i < std::size_t(ecc); ++i) {
    for (std::size_t j = 0; j <= i && j < locator.size(); ++j)
      evaluator[i] ^= Mul(syndromes[i - j], locator[j]);
  }
  std::vector<std::uint8_t> derivative(locator.size(), 0);
  for (std::size_t i = 1; i < locator.size(); i += 2)
    derivative[i - 1] = locator[i];
  // Chien search and Forney: an error where the locator has a root.
  int found = 0;
  for (int p = 0; p < length; ++p) {
    const std::uint8_t inverse = Power(-p);
    if (Evaluate(locator, inverse) != 0)
      continue;
    const std::uint8_t below = Evaluate(derivative, inverse);
    if (below == 0)
      return false;
    const std::uint8_t value = Mul(Power(p), Div(Evaluate(evaluator, inverse), below));
    block[length - 1 - p] ^= value;
    ++found;
  }
  if (found != errors)
    return false;
  for (int j = 0; j < ecc; ++j) {
    std::uint8_t s = 0;
    for (int i = 0; i < length; ++i)
      s = std::uint8_t(Mul(s, Power(j)) ^ block[i]);
    if (s != 0)
      return false;
  }
  return true;
}

namespace {

// ---- The bit stream ----

class TBits {
public:
  TBits(const std::vector<std::uint8_t>& bytes, int bits) : FBytes(bytes), FLeft(bits) {}
  int Left() const { return FLeft; }
  // n bits, most significant first; none past the end.
  std::optional<std::uint32_t> Take(int n) {
    if (n > FLeft)
      return std::nullopt;
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i, ++FAt) {
      v = v << 1 | ((FBytes[std::size_t(FAt >> 3)] >> (7 - (FAt & 7))) & 1u);
    }
    FLeft -= n;
    return v;
  }

private:
  const std::vector<std::uint8_t>& FBytes;
  int FAt = 0;
  int FLeft;
};

constexpr char AlphanumericChars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";

// The segments of the data codewords; none when they break off or use a
// mode this reader does not know.
std::optional<TRmqrData> ParseSegments(const std::vector<std::uint8_t>& codewords, int size) {
  const std::array<std::int32_t, 4>& countBits = qr::RmqrShapes()[std::size_t(size)].CountBits;
  TBits bits(codewords, int(codewords.size()) * 8);
  TRmqrData data;
  bool kanji = false;
  int eci = -1;
  while (bits.Left() >= 3) {
    const std::uint32_t mode = *bits.Take(3);
    if (mode == 0)
      break;
    if (mode == std::uint32_t(qr::EciModeIndicator)) {
      const std::optional<std::uint32_t> first = bits.Take(8);
      if (!first)
        return std::nullopt;
      std::uint32_t value = *first;
      if ((value & 0x80) != 0) {
        const int more = (value & 0xC0) == 0x80 ? 8 : 16;
        const std::optional<std::uint32_t> rest = bits.Take(more);
        if (!rest || (value & 0xE0) == 0xE0)
          return std::nullopt;
        value = ((value & (more == 8 ? 0x3F : 0x1F)) << more) | *rest;
      }
      eci = int(value);
      data.HasEci = true;
      continue;
    }
    if (mode == 5) // FNC1 in first position: a flag, nothing follows
      continue;
    if (mode == 6) { // FNC1 in second position: its application indicator
      if (!bits.Take(8))
        return std::nullopt;
      continue;
    }
    if (mode > 4)
      return std::nullopt;
    const std::optional<std::uint32_t> count = bits.Take(countBits[mode - 1]);
    if (!count)
      return std::nullopt;
    std::uint32_t n = *count;
    switch (mode) {
    case 1: // numeric: three digits in 10 bits, two in 7, one in 4
      for (; n > 0;) {
        const int digits = int(std::min<std::uint32_t>(n, 3));
        const std::optional<std::uint32_t> v = bits.Take(digits == 3 ? 10 : digits == 2 ? 7 : 4);
        if (!v || *v >= std::uint32_t(digits == 3 ? 1000 : digits == 2 ? 100 : 10))
          return std::nullopt;
        constexpr int Divisors[3] = {1, 10, 100};
        for (int k = digits - 1; k >= 0; --k)
          data.Bytes += char('0' + int(*v) / Divisors[k] % 10);
        n -= std::uint32_t(digits);
      }
      break;
    case 2: // alphanumeric: two characters in 11 bits, one in 6
      for (; n > 0;) {
        if (n >= 2) {
          const std::optional<std::uint32_t> v = bits.Take(11);
          if (!v || *v >= 45 * 45)
            return std::nullopt;
          data.Bytes += AlphanumericChars[*v / 45];
          data.Bytes += AlphanumericChars[*v % 45];
          n -= 2;
        } else {
          const std::optional<std::uint32_t> v = bits.Take(6);
          if (!v || *v >= 45)
            return std::nullopt;
          data.Bytes += AlphanumericChars[*v];
          n = 0;
        }
      }
      break;
    case 3: // bytes
      for (; n > 0; --n) {
        const std::optional<std::uint32_t> v = bits.Take(8);
        if (!v)
          return std::nullopt;
        data.Bytes += char(*v);
      }
      break;
    default: // Kanji: a Shift_JIS character in 13 bits
      kanji = true;
      for (; n > 0; --n) {
        const std::optional<std::uint32_t> v = bits.Take(13);
        if (!v)
          return std::nullopt;
        std::uint32_t c = (*v / 0xC0) << 8 | (*v % 0xC0);
        c += c < 0x1F00 ? 0x8140 : 0xC140;
        data.Bytes += char(c >> 8);
        data.Bytes += char(c & 0xFF);
      }
      break;
    }
  }
  // The text: UTF-8 as the ECI names it; else Shift_JIS where the bytes are
  // that, as a Japanese symbol's are; else the bytes as they are.
  const bool ascii =
      std::ranges::all_of(data.Bytes, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  data.Text = data.Bytes;
  if (!ascii && (eci < 0 || kanji || eci == 20)) {
    try {
      data.Text = qr::ShiftJisToUtf8(data.Bytes);
    } catch (const qr::EConversionError&) {
      data.Text = data.Bytes;
    }
  }
  return data;
}

// The size and level the format bits of one side name, and how many bits
// differ from their nearest code word.
struct TFormat {
  int Size = -1, Eclevel = 0, Distance = 99;
};

TFormat NearestFormat(std::uint32_t read, std::uint32_t pattern) {
  TFormat best;
  for (int level = 0; level < 2; ++level) {
    for (int size = 0; size < qr::RmqrSizes; ++size) {
      const int d = std::popcount((qr::RmqrFormatBits(size, level) ^ pattern) ^ read);
      if (d < best.Distance)
        best = {size, level, d};
    }
  }
  return best;
}

// The function patterns of each size, and which of their modules are the
// format information's (data, not pattern).
struct TSizePatterns {
  qr::TCompactMatrix Function;
  std::vector<bool> Format; // row by row
  bool Pattern(int row, int col) const {
    return Function.IsFunction(row, col) &&
           !Format[std::size_t(row) * std::size_t(Function.Width()) + std::size_t(col)];
  }
};

const TSizePatterns& Patterns(int size) {
  static const std::vector<TSizePatterns> all = [] {
    std::vector<TSizePatterns> p(qr::RmqrSizes);
    for (int s = 0; s < qr::RmqrSizes; ++s) {
      const qr::TRmqrShape& shape = qr::RmqrShapes()[std::size_t(s)];
      TSizePatterns& t = p[std::size_t(s)];
      qr::PlaceRmqrFunctionPatterns(t.Function, shape);
      t.Format.assign(std::size_t(shape.Width) * std::size_t(shape.Height), false);
      for (int i = 0; i < 18; ++i) {
        for (const bool left : {true, false}) {
          const qr::TModulePlace at = qr::RmqrFormatPlace(i, left, shape.Height, shape.Width);
          t.Format[std::size_t(at.Row) * std::size_t(shape.Width) + std::size_t(at.Col)] = true;
        }
      }
    }
    return p;
  }();
  return all[std::size_t(size)];
}

} // namespace

std::optional<TRmqrData> DecodeRmqrModules(int size, const std::vector<bool>& modules) {
  if (size < 0 || size >= qr::RmqrSizes)
    return std::nullopt;
  const qr::TRmqrShape& shape = qr::RmqrShapes()[std::size_t(size)];
  const int h = shape.Height, w = shape.Width;
  if (modules.size() != std::size_t(h) * std::size_t(w))
    return std::nullopt;
  const auto dark = [&](int row, int col) {
    return bool(modules[std::size_t(row) * std::size_t(w) + std::size_t(col)]);
  };
  // The format: the side nearer its code word, which must name this size.
  std::uint32_t left = 0, right = 0;
  for (int i = 0; i < 18; ++i) {
    const qr::TModulePlace l = qr::RmqrFormatPlace(i, true, h, w),
                           r = qr::RmqrFormatPlace(i, false, h, w);
    left |= std::uint32_t(dark(l.Row, l.Col)) << i;
    right |= std::uint32_t(dark(r.Row, r.Col)) << i;
  }
  const TFormat byLeft = NearestFormat(left, qr::RmqrLeftFormatXor),
                byRight = NearestFormat(right, qr::RmqrRightFormatXor);
  const TFormat& format = byLeft.Distance <= byRight.Distance ? byLeft : byRight;
  if (format.Distance > 3 || format.Size != size)
    return std::nullopt;
  // The codewords, unmasked, in the order they were placed.
  const qr::TCompactMatrix& function = Patterns(size).Function;
  std::vector<std::uint8_t> codewords(std::size_t(shape.TotalCodewords), 0);
  int bit = 0;
  function.ForEachFree(qr::RmqrFirstDataColumn(shape), [&](int row, int col) {
    if (bit < 8 * shape.TotalCodewords && (dark(row, col) != qr::RmqrMasked(row, col)))
      codewords[std::size_t(bit >> 3)] |= std::uint8_t(0x80 >> (bit & 7));
    ++bit;
  });
  // The blocks back out of their interleaving: data codewords in turn
  // (the longer blocks last), then the check codewords in turn.
  const qr::TRmqrLevel& level = shape.Levels[std::size_t(format.Eclevel)];
  const int blocks = level.BlockCount, e = level.EccPerBlock;
  const int shortData = level.DataCodewords / blocks, longBlocks = level.DataCodewords % blocks;
  const auto dataOf = [&](int b) { return shortData + (b >= blocks - longBlocks ? 1 : 0); };
  std::vector<std::vector<std::uint8_t>> block{std::size_t(blocks)};
  int o = 0;
  for (int j = 0; j <= shortData; ++j) {
    for (int b = 0; b < blocks; ++b) {
      if (j < dataOf(b))
        block[std::size_t(b)].push_back(codewords[std::size_t(o++)]);
    }
  }
  for (int j = 0; j < e; ++j) {
    for (int b = 0; b < blocks; ++b)
      block[std::size_t(b)].push_back(codewords[std::size_t(o++)]);
  }
  std::vector<std::uint8_t> data;
  for (int b = 0; b < blocks; ++b) {
    std::vector<std::uint8_t>& k = block[std::size_t(b)];
    if (!MendBlock(k.data(), int(k.size()), e))
      return std::nullopt;
    data.insert(data.end(), k.begin(), k.begin() + dataOf(b));
  }
  std::optional<TRmqrData> parsed = ParseSegments(data, size);
  if (parsed)
    parsed->Eclevel = format.Eclevel;
  return parsed;
}

namespace {

// ---- Finding the symbol in the picture ----

using TPoint = std::complex<double>;

// The map from module coordinates (u across, v down; a module's centre at
// half units) to the picture: a projective one, fitted to points whose
// places on both sides are known.
class TGridMap {
public:
  // A turn, scale and shift (mirrored: u and v the other way round) from
  // two points.
  static TGridMap Similar(TPoint moduleA, TPoint pictureA, TPoint moduleB, TPoint pictureB,
                          bool mirrored) {
    const auto m = [&](TPoint p) { return mirrored ? std::conj(p) : p; };
    const TPoint q = (pictureB - pictureA) / (m(moduleB) - m(moduleA));
    const TPoint c = pictureA - q * m(moduleA);
    // x = Re(c + q m(u + iv)); with m the conjugate, v's sign turns.
    const double s = mirrored ? -1 : 1;
    TGridMap g;
    g.FH = {q.real(), -s * q.imag(), c.real(), q.imag(), s * q.real(), c.imag(), 0, 0};
    return g;
  }

  // Least squares through the points: projective through four or more,
  // else (three, not on a line) affine.
  static std::optional<TGridMap> Fitted(const std::vector<std::pair<TPoint, TPoint>>& points) {
    // Unknowns a..h of x = (a u + b v + c) / (g u + h v + 1), y = (d u + e v + f) / (...);
    // g and h 0 when affine.
    const int k = points.size() >= 4 ? 8 : 6;
    double n[8][9] = {};
    for (const auto& [module, picture] : points) {
      const double u = module.real(), v = module.imag(), x = picture.real(), y = picture.imag();
      const double rows[2][9] = {{u, v, 1, 0, 0, 0, -u * x, -v * x, x},
                                 {0, 0, 0, u, v, 1, -u * y, -v * y, y}};
      for (const auto& r : rows) {
        for (int i = 0; i < k; ++i) {
          for (int j = 0; j < k; ++j)
            n[i][j] += r[i] * r[j];
          n[i][8] += r[i] * r[8];
        }
      }
    }
    for (int i = 0; i < k; ++i) {
      int pivot = i;
      for (int r = i + 1; r < k; ++r) {
        if (std::abs(n[r][i]) > std::abs(n[pivot][i]))
          pivot = r;
      }
      if (std::abs(n[pivot][i]) < 1e-12)
        return std::nullopt;
      std::swap(n[i], n[pivot]);
      for (int r = 0; r < k; ++r) {
        if (r == i)
          continue;
        const double f = n[r][i] / n[i][i];
        for (int j = i; j < 9; ++j)
          n[r][j] -= f * n[i][j];
      }
    }
    TGridMap g;
    for (std::size_t i = 0; i < std::size_t(k); ++i)
      g.FH[i] = n[i][8] / n[i][i];
    return g;
  }

  TPoint At(double u, double v) const {
    const double w = FH[6] * u + FH[7] * v + 1;
    return {(FH[0] * u + FH[1] * v + FH[2]) / w, (FH[3] * u + FH[4] * v + FH[5]) / w};
  }

private:
  std::array<double, 8> FH{};
};

class TSampler {
public:
  TSampler(const TGreyPicture& picture, bool negative) : FPicture(picture), FNegative(negative) {}
  int Grey(TPoint p) const {
    const int v = Sampled(FPicture, {p.real(), p.imag()});
    return FNegative ? 255 - v : v;
  }
  bool Inside(TPoint p) const {
    return p.real() >= 0 && p.imag() >= 0 && p.real() < FPicture.Width &&
           p.imag() < FPicture.Height;
  }

private:
  const TGreyPicture& FPicture;
  bool FNegative;
};

// How well the grid's modules of the rings square (side n, centre at
// module (u, v)) match: dark outer ring, then light, ...; centreDark for
// the innermost.
int RingsMatch(const TSampler& s, const TGridMap& g, double u, double v, int n, bool centreDark,
               int level) {
  int match = 0;
  const int half = n / 2;
  for (int r = -half; r <= half; ++r) {
    for (int c = -half; c <= half; ++c) {
      const int ring = half - std::max(std::abs(r), std::abs(c));
      const bool dark = ring == half ? centreDark : ring % 2 == 0;
      match += (s.Grey(g.At(u + c, v + r)) < level) == dark;
    }
  }
  return match;
}

// The place near the grid's (u, v) where the rings pattern matches best,
// searched within reach modules; its match out of n * n.
std::pair<TPoint, int> BestRings(const TSampler& s, const TGridMap& g, double u, double v, int n,
                                 bool centreDark, int level, double reach) {
  std::pair<TPoint, int> best{g.At(u, v), -1};
  double bestDistance = 0;
  for (double du = -reach; du <= reach; du += 0.25) {
    for (double dv = -reach; dv <= reach; dv += 0.25) {
      const int m = RingsMatch(s, g, u + du, v + dv, n, centreDark, level);
      const double distance = du * du + dv * dv;
      if (m > best.second || (m == best.second && distance < bestDistance))
        best = {g.At(u + du, v + dv), m}, bestDistance = distance;
    }
  }
  return best;
}

// The grey between dark and light around a finder pattern: its centre and
// its light ring.
int FinderLevel(const TSampler& s, const TFinderMark& f) {
  const TPoint centre{f.X, f.Y};
  int dark = 0, light = 0;
  for (int k = 0; k < 8; ++k) {
    const TPoint direction = std::polar(1.0, k * std::acos(-1.0) / 4);
    dark += s.Grey(centre + direction * (0.5 * f.Module));
    // 2.2 modules out lies in the light ring whichever way the pattern is turned.
    light += s.Grey(centre + direction * (2.2 * f.Module));
  }
  return (dark + light) / 16;
}

// The angle of the finder pattern's edges (modulo a quarter turn): the one
// that puts the points of its outer edge, each taken along the side's
// normal nearest it, at the most even distance from the centre; and its
// module, a seventh of the pattern's side.
struct TFinderShape {
  double Angle = 0;
  double Module = 0;
};

TFinderShape FinderShape(const TSampler& s, const TFinderMark& f, int level) {
  constexpr int Rays = 180;
  const double pi = std::acos(-1.0);
  std::array<double, Rays> edge{};
  const TPoint centre{f.X, f.Y};
  for (int k = 0; k < Rays; ++k) {
    const TPoint direction = std::polar(1.0, 2 * pi * k / Rays);
    // Dark centre, light ring, dark ring, then light: the third change.
    bool dark = true;
    int changes = 0;
    double r = 0;
    for (; r < 7 * f.Module && changes < 3; r += 0.25) {
      const bool d = s.Grey(centre + direction * r) < level;
      if (d != dark)
        ++changes, dark = d;
    }
    edge[std::size_t(k)] = r;
  }
  TFinderShape best;
  double least = 1e18;
  for (int step = 0; step < 180; ++step) {
    const double angle = pi / 2 * step / 180;
    double sum = 0, sumSquares = 0;
    int n = 0;
    for (int k = 0; k < Rays; ++k) {
      // How far the ray is from the nearest side's normal.
      double off = std::fmod(2 * pi * k / Rays - angle + 4 * pi, pi / 2);
      off = off > pi / 4 ? off - pi / 2 : off;
      if (std::abs(off) > 0.6) // near a corner: either side's
        continue;
      const double d = edge[std::size_t(k)] * std::cos(off);
      sum += d, sumSquares += d * d, ++n;
    }
    const double spread = sumSquares / n - (sum / n) * (sum / n);
    // The edge lies half a step of the search past the last dark point.
    if (spread < least)
      least = spread, best = {angle, (sum / n - 0.125) / 3.5};
  }
  return best;
}

// The grey of a module: the mean of its middle and four points around it,
// which noise and JPEG blocks sway less than one point.
int ModuleGrey(const TSampler& s, const TGridMap& g, int col, int row) {
  constexpr double Off = 0.2;
  const double u = col + 0.5, v = row + 0.5;
  return (s.Grey(g.At(u, v)) + s.Grey(g.At(u - Off, v - Off)) + s.Grey(g.At(u + Off, v - Off)) +
          s.Grey(g.At(u - Off, v + Off)) + s.Grey(g.At(u + Off, v + Off))) /
         5;
}

// The share of the size's function modules (format areas aside) that the
// grid shows as they should be.
double FunctionMatch(const TSampler& s, const TGridMap& g, int size, int level) {
  const TSizePatterns& patterns = Patterns(size);
  int match = 0, total = 0;
  for (int row = 0; row < patterns.Function.Height(); ++row) {
    for (int col = 0; col < patterns.Function.Width(); ++col) {
      if (!patterns.Pattern(row, col))
        continue;
      ++total;
      match += (ModuleGrey(s, g, col, row) < level) == patterns.Function.Dark(row, col);
    }
  }
  return double(match) / total;
}

// The grey level between the dark and light function modules the grid shows.
int GridLevel(const TSampler& s, const TGridMap& g, int size) {
  const TSizePatterns& patterns = Patterns(size);
  long dark = 0, light = 0, darkCount = 0, lightCount = 0;
  for (int row = 0; row < patterns.Function.Height(); ++row) {
    for (int col = 0; col < patterns.Function.Width(); ++col) {
      if (!patterns.Pattern(row, col))
        continue;
      const int v = ModuleGrey(s, g, col, row);
      if (patterns.Function.Dark(row, col))
        dark += v, ++darkCount;
      else
        light += v, ++lightCount;
    }
  }
  if (darkCount == 0 || lightCount == 0)
    return 128;
  return int((dark / darkCount + light / lightCount) / 2);
}

struct TFit {
  int Size = -1;
  TGridMap Grid;
  double Match = 0;
};

// The symbol whose finder pattern is the mark: its size, orientation and grid.
std::optional<TFit> FitSymbol(const TSampler& s, const TFinderMark& f) {
  const int level = FinderLevel(s, f);
  const TFinderShape pattern = FinderShape(s, f, level);
  const double angle = pattern.Angle;
  const TPoint finder{f.X, f.Y};
  std::optional<TFit> best;
  for (int quarter = 0; quarter < 4; ++quarter) {
    const TPoint across = std::polar(pattern.Module, angle + quarter * std::acos(-1.0) / 2);
    for (const bool mirrored : {false, true}) {
      // The finder's own grid, to tell the orientations apart: the light
      // separator beside it and the timing pattern along its top.
      const TPoint moduleA{3.5, 3.5}, moduleB{4.5, 3.5};
      TGridMap near = TGridMap::Similar(moduleA, finder, moduleB, finder + across, mirrored);
      int nearMatch = 0;
      for (int k = 0; k < 7; ++k) {
        nearMatch += s.Grey(near.At(7.5, k + 0.5)) >= level;
        nearMatch += (s.Grey(near.At(8.5 + k, 0.5)) < level) == (k % 2 == 0);
      }
      if (nearMatch < 12)
        continue;
      for (int size = 0; size < qr::RmqrSizes; ++size) {
        const qr::TRmqrShape& shape = qr::RmqrShapes()[std::size_t(size)];
        const double su = shape.Width - 2.5, sv = shape.Height - 2.5;
        if (!s.Inside(near.At(su, sv)))
          continue;
        const double reach = std::max(2.0, 0.04 * std::hypot(su - 3.5, sv - 3.5));
        auto [sub, subMatch] = BestRings(s, near, su, sv, 5, true, level, reach);
        TGridMap grid = near;
        std::vector<std::pair<TPoint, TPoint>> points = {{moduleA, finder}};
        if (subMatch >= 21) {
          grid = TGridMap::Similar(moduleA, finder, {su, sv}, sub, mirrored);
          points.push_back({{su, sv}, sub});
        }
        // The alignment patterns, where the size has them, bend the grid to
        // the photo's perspective. Where the sub-finder was not where the
        // finder's own grid put it (a long symbol seen at a slant), they are
        // followed from the finder along, the grid fitted again at each,
        // and the sub-finder looked for where they lead.
        const bool walk = subMatch < 21;
        for (const int a : shape.AlignColumns) {
          if (a == 0)
            break;
          int pair = 0;
          for (const double v : {1.5, shape.Height - 1.5}) {
            const auto [at, m] = BestRings(s, grid, a + 0.5, v, 3, false, level, walk ? 2 : 1.5);
            if (m >= 8)
              points.push_back({{a + 0.5, v}, at}), ++pair;
          }
          if (walk && pair == 2) {
            if (const std::optional<TGridMap> fitted = TGridMap::Fitted(points))
              grid = *fitted;
          }
        }
        if (walk) {
          std::tie(sub, subMatch) = BestRings(s, grid, su, sv, 5, true, level, 2);
          if (subMatch < 21)
            continue;
          points.push_back({{su, sv}, sub});
        }
        if (points.size() >= 4) {
          if (const std::optional<TGridMap> fitted = TGridMap::Fitted(points))
            grid = *fitted;
        }
        const int gridLevel = GridLevel(s, grid, size);
        const double match = FunctionMatch(s, grid, size, gridLevel);
        if (match > 0.85 && (!best || match > best->Match))
          best = TFit{size, grid, match};
      }
    }
  }
  return best;
}

} // namespace

std::vector<TReadSymbol> ReadRmqr(const TGreyPicture& picture,
                                  const std::vector<TFinderMark>& marks) {
  std::vector<TReadSymbol> found;
  for (const TFinderMark& f : marks) {
    const TSampler sampler(picture, f.Light);
    const std::optional<TFit> fit = FitSymbol(sampler, f);
    if (!fit)
      continue;
    const qr::TRmqrShape& shape = qr::RmqrShapes()[std::size_t(fit->Size)];
    const int level = GridLevel(sampler, fit->Grid, fit->Size);
    std::vector<bool> modules(std::size_t(shape.Height) * std::size_t(shape.Width));
    for (int row = 0; row < shape.Height; ++row) {
      for (int col = 0; col < shape.Width; ++col)
        modules[std::size_t(row) * std::size_t(shape.Width) + std::size_t(col)] =
            ModuleGrey(sampler, fit->Grid, col, row) < level;
    }
    const std::optional<TRmqrData> data = DecodeRmqrModules(fit->Size, modules);
    if (!data)
      continue;
    TReadSymbol s;
    s.Bytes = data->Bytes;
    s.Text = data->Text;
    s.HasEci = data->HasEci;
    s.EcLevel.push_back(data->Eclevel == qr::RmqrLevelH ? 'H' : 'M');
    const TPoint corners[4] = {fit->Grid.At(0, 0), fit->Grid.At(shape.Width, 0),
                               fit->Grid.At(shape.Width, shape.Height),
                               fit->Grid.At(0, shape.Height)};
    for (std::size_t k = 0; k < 4; ++k) {
      s.Corners[2 * k] = int(std::lround(std::clamp(corners[k].real(), -1e6, 1e6)));
      s.Corners[2 * k + 1] = int(std::lround(std::clamp(corners[k].imag(), -1e6, 1e6)));
    }
    found.push_back(std::move(s));
  }
  return found;
}

} // namespace qrread
