// The body of ScoreEightMasks, included once by each mask_scores_*.cpp inside
// its own namespace and compiled with that file's instructions. It must stay
// free of library templates: an inline function shared with another copy
// could be linked in with the wrong instructions.
//
// Lane p of every vector holds the lines under one mask. The rules read the
// same along rows and along columns, so the kernel only knows lines (the
// planes' columns): each line is walked once, the rules along it on the line
// itself, the rules across lines on the lines before it, kept in a small ring.
// A vector holds as many masks as one register of the set does, and the
// walk is repeated for each group of masks: the lines, their ring and the
// running sums of one group then fit the registers, where all eight at once
// would be spilled to memory at every step.
//
// Before including: namespace qr::<set> is open, TLanes is a vector of 64-bit
// lanes, CountParts(x) gives in each lane parts that add up to its population
// count (its bytes, each at most 8, or the whole count as one part), and
// SumParts(x) adds each lane's parts together. The parts of a line's items
// are added up once per line, not once per item.

#define QR_KERNEL_INLINE __attribute__((always_inline)) inline

template <int W> struct TLine { TLanes w[W]; };

template <int W> QR_KERNEL_INLINE TLine<W> operator&(const TLine<W>& a, const TLine<W>& b) {
  TLine<W> r;
  for (int i = 0; i < W; ++i)
    r.w[i] = a.w[i] & b.w[i];
  return r;
}
template <int W> QR_KERNEL_INLINE TLine<W> operator^(const TLine<W>& a, const TLine<W>& b) {
  TLine<W> r;
  for (int i = 0; i < W; ++i)
    r.w[i] = a.w[i] ^ b.w[i];
  return r;
}
template <int W> QR_KERNEL_INLINE TLine<W> operator~(const TLine<W>& a) {
  TLine<W> r;
  for (int i = 0; i < W; ++i)
    r.w[i] = ~a.w[i];
  return r;
}
// Bit c of the result is bit c + k of x (0 < k < 64); zeros come in at the right edge.
template <int W> QR_KERNEL_INLINE TLine<W> Down(const TLine<W>& x, int k) {
  TLine<W> r;
  for (int i = 0; i < W; ++i) {
    r.w[i] = x.w[i] >> k;
    if (i + 1 < W)
      r.w[i] |= x.w[i + 1] << (64 - k);
  }
  return r;
}
// Bit c of the result is bit c - 1 of x; a zero comes in at column 0.
template <int W> QR_KERNEL_INLINE TLine<W> Up1(const TLine<W>& x) {
  TLine<W> r;
  for (int i = 0; i < W; ++i) {
    r.w[i] = x.w[i] << 1;
    if (i > 0)
      r.w[i] |= x.w[i - 1] >> 63;
  }
  return r;
}
// The parts of the population count of each lane: at most 8 x W in a byte.
template <int W> QR_KERNEL_INLINE TLanes Count(const TLine<W>& x) {
  TLanes n = CountParts(x.w[0]);
  for (int i = 1; i < W; ++i)
    n += CountParts(x.w[i]);
  return n;
}
// The first n bits of word w; the same as FirstBits, kept here so that no
// function outside this copy is compiled with its instructions.
QR_KERNEL_INLINE std::uint64_t FirstBitsOfWord(int n, int w) {
  const int bits = n - 64 * w;
  return bits >= 64 ? ~std::uint64_t{0} : bits <= 0 ? 0 : (std::uint64_t{1} << bits) - 1;
}
template <int W> QR_KERNEL_INLINE TLine<W> Broadcast(int n) { // the first n bits of every lane
  TLine<W> r;
  for (int i = 0; i < W; ++i)
    r.w[i] = TLanes{} + FirstBitsOfWord(n, i);
  return r;
}

inline constexpr int LanesPerPass = sizeof(TLanes) / sizeof(std::uint64_t);

// Penalty points by weight: a 2x2 block's 3 counts once in each of the first two.
struct TSums {
  TLanes Ones{}, Twos{}, Forties{}, Dark{};
};

// The parts of one line's counts; at most three items of W words each go
// into one sum, 24 x W <= 72 in a byte.
struct TLineParts {
  TLanes Ones, Twos, Forties, Dark;
};

QR_KERNEL_INLINE void AddLine(TSums& sums, const TLineParts& line) {
  sums.Ones += SumParts(line.Ones);
  sums.Twos += SumParts(line.Twos);
  sums.Forties += SumParts(line.Forties);
  sums.Dark += SumParts(line.Dark);
}

// Line j of the lanes of masks first .. first + LanesPerPass - 1.
template <int W> QR_KERNEL_INLINE TLine<W> MaskedLine(const TMaskScoreInput& in, int j, int first) {
  TLine<W> x;
  const auto& masks = (*in.Masks)[j % 12];
  for (int i = 0; i < W; ++i) {
    const std::uint64_t free = in.Free->Lines[j][i];
    const std::uint64_t fixed = in.FunctionDark->Lines[j][i] & ~free;
    TLanes m;
    __builtin_memcpy(&m, masks[i] + first, sizeof m);
    x.w[i] = (TLanes{} + fixed) | (((TLanes{} + in.Data->Lines[j][i]) ^ m) & (TLanes{} + free));
  }
  return x;
}

// N1, N3 and the dark count along one line; e returns its equal-neighbour bits.
template <int W>
QR_KERNEL_INLINE void ScoreAlongLine(const TLine<W>& x, const TLine<W>& pairs,
                                     const TLine<W>& starts7, TLineParts& parts, TLine<W>& e) {
  const TLine<W> d1 = Down(x, 1);
  e = ~(x ^ d1) & pairs;
  const TLine<W> e2 = e & Down(e, 1);
  const TLine<W> a4 = e2 & Down(e2, 2); // 5 equal modules from here
  parts.Ones = Count(a4);
  parts.Twos = Count(a4 & ~Up1(a4));
  const TLine<W> u = x & ~d1; // dark, then light
  const TLine<W> dd = x & d1; // dark, dark
  const TLine<W> finder = ~Up1(x) & u & Down(dd, 2) & Down(u, 4) & Down(u, 6) & starts7;
  parts.Forties = Count(finder);
  parts.Dark = Count(x);
}

// 1 0 1 1 1 0 1 across lines r = j - 7 .. j - 1, with lines j - 8 and j light.
template <int W>
QR_KERNEL_INLINE TLine<W> FinderAcross(const TLine<W>* ring, int j, const TLine<W>& below) {
  return ~ring[(j - 8) & 15] & ring[(j - 7) & 15] & ~ring[(j - 6) & 15] & ring[(j - 5) & 15] &
         ring[(j - 4) & 15] & ring[(j - 3) & 15] & ~ring[(j - 2) & 15] & ring[(j - 1) & 15] &
         ~below;
}

// The scores of the masks first .. first + LanesPerPass - 1.
template <int W>
QR_KERNEL_INLINE void ScorePass(const TMaskScoreInput& in, int first, std::int32_t* scores) {
  const int s = in.Side;
  const TLine<W> pairs = Broadcast<W>(s - 1);   // modules with a next neighbour
  const TLine<W> starts7 = Broadcast<W>(s - 6); // where 7 modules fit
  const TLine<W> valid = Broadcast<W>(s);
  const TLine<W> zero = Broadcast<W>(0);
  TLine<W> ring[16]; // lines j - 16 .. j - 1; light before the first
  for (TLine<W>& r : ring)
    r = zero;
  TLine<W> ePrev = zero;
  TLine<W> ev1 = zero, ev2 = zero, ev3 = zero; // equality of earlier neighbouring lines
  TLine<W> runPrev = zero;
  TSums sums;
  for (int j = 0; j < s; ++j) {
    const TLine<W> x = MaskedLine<W>(in, j, first);
    TLine<W> e;
    TLineParts parts;
    ScoreAlongLine(x, pairs, starts7, parts, e);
    if (j > 0) {
      const TLine<W> ev = ~(ring[(j - 1) & 15] ^ x) & valid; // lines j - 1 and j agree
      const TLanes blocks = Count(ev & Down(ev, 1) & ePrev);
      parts.Ones += blocks;
      parts.Twos += blocks;
      if (j >= 4) {
        const TLine<W> run = ev & ev1 & ev2 & ev3; // lines j - 4 .. j agree
        parts.Ones += Count(run);
        parts.Twos += Count(run & ~runPrev);
        runPrev = run;
      }
      ev3 = ev2;
      ev2 = ev1;
      ev1 = ev;
    }
    if (j >= 7)
      parts.Forties += Count(FinderAcross(ring, j, x));
    AddLine(sums, parts);
    ring[j & 15] = x;
    ePrev = e;
  }
  if (s >= 7) // light after the last line
    sums.Forties += SumParts(Count(FinderAcross(ring, s, zero)));
  for (int p = 0; p < LanesPerPass; ++p) {
    const auto dark = static_cast<std::int32_t>(sums.Dark[p]);
    const std::int32_t percent = 100 * dark / (s * s);
    const std::int32_t away = percent >= 50 ? percent - 50 : 50 - percent;
    scores[first + p] =
        static_cast<std::int32_t>(sums.Ones[p] + 2 * sums.Twos[p] + 40 * sums.Forties[p]) +
        10 * (away / 5);
  }
}

template <int W> void Score(const TMaskScoreInput& in, std::int32_t* scores) {
  for (int first = 0; first < 8; first += LanesPerPass)
    ScorePass<W>(in, first, scores);
}

void ScoreEightMasks(const TMaskScoreInput& in, std::int32_t* scores) {
  if (in.Side <= 64)
    return Score<1>(in, scores);
  if (in.Side <= 128)
    return Score<2>(in, scores);
  Score<3>(in, scores);
}

#undef QR_KERNEL_INLINE
