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
template <int W> QR_KERNEL_INLINE TLine<W> operator|(const TLine<W>& a, const TLine<W>& b) {
  TLine<W> r;
  for (int i = 0; i < W; ++i)
    r.w[i] = a.w[i] | b.w[i];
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
// Bit c of the result is bit c - k of x (0 < k < 64); zeros come in at column 0.
template <int W> QR_KERNEL_INLINE TLine<W> Up(const TLine<W>& x, int k) {
  TLine<W> r;
  for (int i = 0; i < W; ++i) {
    r.w[i] = x.w[i] << k;
    if (i > 0)
      r.w[i] |= x.w[i - 1] >> (64 - k);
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

// N1 and the dark count along one line; e returns its equal-neighbour bits,
// finder where the pattern of N3 starts along it.
template <int W>
QR_KERNEL_INLINE void ScoreAlongLine(const TLine<W>& x, const TLine<W>& pairs, TLineParts& parts,
                                     TLine<W>& e, TLine<W>& finder) {
  const TLine<W> d1 = Down(x, 1);
  e = ~(x ^ d1) & pairs;
  const TLine<W> e2 = e & Down(e, 1);
  const TLine<W> a4 = e2 & Down(e2, 2); // 5 equal modules from here
  // A run at a .. a + L - 1 (L >= 5) has a4 at a .. a + L - 5; a .. a + L - 3
  // are as many modules as its points, L - 2, so one count covers the rule,
  // and no two runs share one.
  const TLine<W> a5 = a4 | Up(a4, 1);
  parts.Ones = Count(a5 | Up(a5, 1));
  parts.Dark = Count(x);
  const TLine<W> u = x & ~d1; // dark, then light
  const TLine<W> dd = x & d1; // dark, dark
  // Bits past the side are light, so a pattern that does not fit has no
  // dark module at c + 6.
  finder = ~Up(x, 1) & u & Down(dd, 2) & Down(u, 4) & Down(u, 6);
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
  const TLine<W> pairs = Broadcast<W>(s - 1); // modules with a next neighbour
  const TLine<W> valid = Broadcast<W>(s);
  const TLine<W> zero = Broadcast<W>(0);
  TLine<W> ring[16]; // lines j - 16 .. j - 1; light before the first
  for (TLine<W>& r : ring)
    r = zero;
  TLine<W> ePrev = zero;
  TLine<W> ev1 = zero, ev2 = zero, ev3 = zero; // equality of earlier neighbouring lines
  TLine<W> run1 = zero, run2 = zero;           // runs of lines ending one and two lines back
  TSums sums;
  for (int j = 0; j < s; ++j) {
    const TLine<W> x = MaskedLine<W>(in, j, first);
    TLine<W> e, finder;
    TLineParts parts;
    ScoreAlongLine(x, pairs, parts, e, finder);
    parts.Twos = TLanes{};
    if (j > 0) {
      const TLine<W> ev = ~(ring[(j - 1) & 15] ^ x) & valid; // lines j - 1 and j agree
      // Both lines agree along from c to c + 1, and agree with each other at c.
      const TLanes blocks = Count(ev & e & ePrev);
      parts.Ones += blocks;
      parts.Twos = blocks;
      if (j >= 4) {
        // A run of lines a .. a + L - 1 (L >= 5) ends a run of five at lines
        // a + 4 .. a + L - 1; counting a line that ends one there or up to two
        // lines before counts L - 2, its points, and the next run of the
        // other colour starts to count only at a + L + 4.
        const TLine<W> run = ev & ev1 & ev2 & ev3; // lines j - 4 .. j agree
        parts.Ones += Count(run | run1 | run2);
        run2 = run1;
        run1 = run;
      }
      ev3 = ev2;
      ev2 = ev1;
      ev1 = ev;
    }
    // A pattern across the lines ends on a light module of this line, one
    // along it starts on a dark one: they never share a bit.
    parts.Forties = Count(j >= 7 ? finder | FinderAcross(ring, j, x) : finder);
    AddLine(sums, parts);
    ring[j & 15] = x;
    ePrev = e;
  }
  // The two lines after the last: the ends of runs that reach it.
  sums.Ones += SumParts(Count(run1 | run2) + Count(run1));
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
