#include "instruction_set.h"

namespace qr {

bool InstructionSetAvailable(TInstructionSet set) {
#if defined(QR_X86_KERNELS)
  // An encoder made during static initialisation may ask before the
  // run-time library has read the processor's features.
  __builtin_cpu_init();
#endif
  switch (set) {
  case TInstructionSet::Portable:
    return true;
#if defined(QR_X86_KERNELS)
  // The processor's and the system's support (saved register state) both count.
  case TInstructionSet::Avx2:
    return __builtin_cpu_supports("avx2");
  case TInstructionSet::Avx512:
    // The Reed-Solomon division of this set is the AVX2 one.
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vpopcntdq") &&
           __builtin_cpu_supports("avx2");
  case TInstructionSet::Avx512Bw:
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx2");
#endif
  default:
    return false;
  }
}

TInstructionSet BestInstructionSet() {
  for (TInstructionSet set :
       {TInstructionSet::Avx512, TInstructionSet::Avx512Bw, TInstructionSet::Avx2}) {
    if (InstructionSetAvailable(set))
      return set;
  }
  return TInstructionSet::Portable;
}

std::vector<TInstructionSet> AvailableInstructionSets() {
  std::vector<TInstructionSet> sets;
  for (TInstructionSet set : {TInstructionSet::Portable, TInstructionSet::Avx2,
                              TInstructionSet::Avx512Bw, TInstructionSet::Avx512}) {
    if (InstructionSetAvailable(set))
      sets.push_back(set);
  }
  return sets;
}

const char* InstructionSetName(TInstructionSet set) {
  switch (set) {
  case TInstructionSet::Avx2:
    return "avx2";
  case TInstructionSet::Avx512Bw:
    return "avx512bw";
  case TInstructionSet::Avx512:
    return "avx512";
  default:
    return "portable";
  }
}

} // namespace qr
