// The instruction sets the mask scoring and the Reed-Solomon division can use. The portable code
// runs on any processor; the wider ones are chosen at run time when the processor (and the system)
// supports them, and can be asked for by name in tests and benchmarks.
#pragma once

#include <vector>

#include "encoder_settings.h"

namespace qr {

bool InstructionSetAvailable(TInstructionSet set);
// The widest available set.
TInstructionSet BestInstructionSet();
// Every available set, the portable one first.
std::vector<TInstructionSet> AvailableInstructionSets();
const char* InstructionSetName(TInstructionSet set);

} // namespace qr
