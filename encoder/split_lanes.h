// Eight 64-bit lanes as N vectors of the processor's own width, for the
// copies of the mask scoring whose registers are narrower than 512 bits: a
// 512-bit vector type would be taken apart through memory at every step,
// while a structure of native vectors stays in registers.
//
// Included inside the namespace of one instruction set, like the kernel.

template <int N> struct TSplitLanes {
  typedef std::uint64_t TPart __attribute__((vector_size(64 / N)));
  static constexpr int PerPart = 8 / N;
  TPart Part[N];

#define QR_SPLIT_INLINE __attribute__((always_inline)) inline
#define QR_SPLIT_BINARY(op)                                                                        \
  friend QR_SPLIT_INLINE TSplitLanes operator op(const TSplitLanes& a, const TSplitLanes& b) {     \
    TSplitLanes r;                                                                                 \
    for (int i = 0; i < N; ++i)                                                                    \
      r.Part[i] = a.Part[i] op b.Part[i];                                                          \
    return r;                                                                                      \
  }
  QR_SPLIT_BINARY(&)
  QR_SPLIT_BINARY(|)
  QR_SPLIT_BINARY(^)
  QR_SPLIT_BINARY(+)
#undef QR_SPLIT_BINARY

  // Every lane set to v.
  friend QR_SPLIT_INLINE TSplitLanes operator+(const TSplitLanes& a, std::uint64_t v) {
    TSplitLanes r;
    for (int i = 0; i < N; ++i)
      r.Part[i] = a.Part[i] + v;
    return r;
  }
  friend QR_SPLIT_INLINE TSplitLanes operator~(const TSplitLanes& a) {
    TSplitLanes r;
    for (int i = 0; i < N; ++i)
      r.Part[i] = ~a.Part[i];
    return r;
  }
  friend QR_SPLIT_INLINE TSplitLanes operator>>(const TSplitLanes& a, int k) {
    TSplitLanes r;
    for (int i = 0; i < N; ++i)
      r.Part[i] = a.Part[i] >> k;
    return r;
  }
  friend QR_SPLIT_INLINE TSplitLanes operator<<(const TSplitLanes& a, int k) {
    TSplitLanes r;
    for (int i = 0; i < N; ++i)
      r.Part[i] = a.Part[i] << k;
    return r;
  }
  QR_SPLIT_INLINE TSplitLanes& operator+=(const TSplitLanes& b) {
    return *this = *this + b;
  }
  QR_SPLIT_INLINE TSplitLanes& operator|=(const TSplitLanes& b) {
    return *this = *this | b;
  }
  QR_SPLIT_INLINE std::uint64_t operator[](int lane) const {
    return Part[lane / PerPart][lane % PerPart];
  }
#undef QR_SPLIT_INLINE
};
