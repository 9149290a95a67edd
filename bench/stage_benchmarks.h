// Each stage of our encoder timed on its own, for the cases where the time
// per symbol is worth taking apart.
#pragma once

#include <string>
#include <vector>

#include "instruction_set.h"

namespace qrbench {

// The stages in pipeline order, as named in the benchmark names.
const std::vector<std::string>& StageNames();
// The cases taken apart.
const std::vector<std::string>& StageCases();

// Registers "stages/<case>/<set>/<stage>" for every stage case, set and stage.
void RegisterStageBenchmarks(const std::vector<qr::TInstructionSet>& sets);

} // namespace qrbench
