// The body of ScoreEightMasks, included once by each mask_scores_*.cpp inside
// its own namespace and compiled with that file's instructions. It must stay
// free of library templates: an inline function shared with another copy
// could be linked in with the wrong instructions.
//
// Lane p of every vector holds the rows under mask p. Each row is walked once,
// from the top: the horizontal rules on the row itself, the vertical ones on
// the rows kept in a small ring.
//
// Before including: namespace qr::<set> is open, TLanes is the 8 x 64-bit
// vector type, and CountLanes(x) gives the population count of each lane.

#define QR_KERNEL_INLINE __attribute__((always_inline)) inline

template <int W>
struct TRow {
  TLanes w[W];
};

template <int W>
QR_KERNEL_INLINE TRow<W> operator&(const TRow<W>& a, const TRow<W>& b) {
  TRow<W> r;
  for (int i = 0; i < W; ++i) r.w[i] = a.w[i] & b.w[i];
  return r;
}
template <int W>
QR_KERNEL_INLINE TRow<W> operator^(const TRow<W>& a, const TRow<W>& b) {
  TRow<W> r;
  for (int i = 0; i < W; ++i) r.w[i] = a.w[i] ^ b.w[i];
  return r;
}
template <int W>
QR_KERNEL_INLINE TRow<W> operator~(const TRow<W>& a) {
  TRow<W> r;
  for (int i = 0; i < W; ++i) r.w[i] = ~a.w[i];
  return r;
}
// Bit c of the result is bit c + k of x (0 < k < 64); zeros come in at the right edge.
template <int W>
QR_KERNEL_INLINE TRow<W> Down(const TRow<W>& x, int k) {
  TRow<W> r;
  for (int i = 0; i < W; ++i) {
    r.w[i] = x.w[i] >> k;
    if (i + 1 < W) r.w[i] |= x.w[i + 1] << (64 - k);
  }
  return r;
}
// Bit c of the result is bit c - 1 of x; a zero comes in at column 0.
template <int W>
QR_KERNEL_INLINE TRow<W> Up1(const TRow<W>& x) {
  TRow<W> r;
  for (int i = 0; i < W; ++i) {
    r.w[i] = x.w[i] << 1;
    if (i > 0) r.w[i] |= x.w[i - 1] >> 63;
  }
  return r;
}
template <int W>
QR_KERNEL_INLINE TLanes Count(const TRow<W>& x) {
  TLanes n = CountLanes(x.w[0]);
  for (int i = 1; i < W; ++i) n += CountLanes(x.w[i]);
  return n;
}
template <int W>
QR_KERNEL_INLINE TRow<W> Broadcast(int n) {  // the first n bits of every lane
  TRow<W> r;
  for (int i = 0; i < W; ++i) r.w[i] = TLanes{} + FirstBits(n, i);
  return r;
}

struct TSums {
  TLanes Ones{}, Twos{}, Threes{}, Forties{}, Dark{};
};

// Row j of every lane.
template <int W>
QR_KERNEL_INLINE TRow<W> MaskedRow(const TMaskScoreInput& in, int j) {
  TRow<W> x;
  const auto& masks = (*in.Masks)[j % 12];
  for (int i = 0; i < W; ++i) {
    const std::uint64_t free = in.Free->Rows[j][i];
    const std::uint64_t fixed = in.FunctionDark->Rows[j][i] & ~free;
    TLanes m;
    __builtin_memcpy(&m, masks[i], sizeof m);
    x.w[i] = (TLanes{} + fixed) | (((TLanes{} + in.Data->Rows[j][i]) ^ m) & (TLanes{} + free));
  }
  return x;
}

// N1, N3 and the dark count of one row; e returns the row's equal-neighbour bits.
template <int W>
QR_KERNEL_INLINE void ScoreAlongRow(const TRow<W>& x, const TRow<W>& pairs, const TRow<W>& starts7,
                                    TSums& sums, TRow<W>& e) {
  const TRow<W> d1 = Down(x, 1);
  e = ~(x ^ d1) & pairs;
  const TRow<W> e2 = e & Down(e, 1);
  const TRow<W> a4 = e2 & Down(e2, 2);  // 5 equal modules from here
  sums.Ones += Count(a4);
  sums.Twos += Count(a4 & ~Up1(a4));
  const TRow<W> u = x & ~d1;  // dark, then light
  const TRow<W> dd = x & d1;  // dark, dark
  const TRow<W> finder = ~Up1(x) & u & Down(dd, 2) & Down(u, 4) & Down(u, 6) & starts7;
  sums.Forties += Count(finder);
  sums.Dark += Count(x);
}

// 1 0 1 1 1 0 1 down the rows from r = j - 7, with r - 1 = j - 8 and r + 7 = j light.
template <int W>
QR_KERNEL_INLINE TRow<W> VerticalFinder(const TRow<W>* ring, int j, const TRow<W>& below) {
  return ~ring[(j - 8) & 15] & ring[(j - 7) & 15] & ~ring[(j - 6) & 15] & ring[(j - 5) & 15] &
         ring[(j - 4) & 15] & ring[(j - 3) & 15] & ~ring[(j - 2) & 15] & ring[(j - 1) & 15] &
         ~below;
}

template <int W>
QR_KERNEL_INLINE void Score(const TMaskScoreInput& in, std::int32_t* scores) {
  const int s = in.Side;
  const TRow<W> pairs = Broadcast<W>(s - 1);   // columns with a right neighbour
  const TRow<W> starts7 = Broadcast<W>(s - 6);  // columns where 7 modules fit
  const TRow<W> valid = Broadcast<W>(s);
  const TRow<W> zero = Broadcast<W>(0);
  TRow<W> ring[16];  // rows j - 15 .. j; light above the top edge
  for (TRow<W>& r : ring) r = zero;
  TRow<W> ePrev = zero;
  TRow<W> ev1 = zero, ev2 = zero, ev3 = zero;  // vertical equality of earlier row pairs
  TRow<W> runPrev = zero;
  TSums sums;
  for (int j = 0; j < s; ++j) {
    const TRow<W> x = MaskedRow<W>(in, j);
    TRow<W> e;
    ScoreAlongRow(x, pairs, starts7, sums, e);
    if (j > 0) {
      const TRow<W> ev = ~(ring[(j - 1) & 15] ^ x) & valid;  // rows j - 1 and j agree
      sums.Threes += Count(ev & Down(ev, 1) & ePrev);
      if (j >= 4) {
        const TRow<W> run = ev & ev1 & ev2 & ev3;  // rows j - 4 .. j agree
        sums.Ones += Count(run);
        sums.Twos += Count(run & ~runPrev);
        runPrev = run;
      }
      ev3 = ev2;
      ev2 = ev1;
      ev1 = ev;
    }
    if (j >= 7) sums.Forties += Count(VerticalFinder(ring, j, x));
    ring[j & 15] = x;
    ePrev = e;
  }
  if (s >= 7) sums.Forties += Count(VerticalFinder(ring, s, zero));  // below the bottom edge
  for (int p = 0; p < 8; ++p) {
    const auto dark = static_cast<std::int32_t>(sums.Dark[p]);
    const std::int32_t percent = 100 * dark / (s * s);
    const std::int32_t away = percent >= 50 ? percent - 50 : 50 - percent;
    scores[p] = static_cast<std::int32_t>(sums.Ones[p] + 2 * sums.Twos[p] + 3 * sums.Threes[p] +
                                          40 * sums.Forties[p]) +
                10 * (away / 5);
  }
}

void ScoreEightMasks(const TMaskScoreInput& in, std::int32_t* scores) {
  if (in.Side <= 64) return Score<1>(in, scores);
  if (in.Side <= 128) return Score<2>(in, scores);
  Score<3>(in, scores);
}

#undef QR_KERNEL_INLINE
