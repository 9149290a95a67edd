// Every input of a case is built once before timing, each with its own work
// value; the timed loop then repeats one stage function on them in turn. Each stage
// only rewrites what it produces from what the stages before it left, so
// repeating it gives the same result.
#include "stage_benchmarks.h"

#include <benchmark/benchmark.h>

#include <memory>

#include "bench_cases.h"
#include "instruction_set.h"
#include "qr_encoder.h"
#include "symbol_pipeline.h"
#include "version_tables.h"

namespace qrbench {
namespace {

// One input's symbol, built once: the component's encoder for the input
// stage, and the request and work value the other stages run over.
struct TStaged {
  std::unique_ptr<qr::TQREncoder> Encoder;
  qr::TSymbolRequest Request;
  // Allocated without zeroing; TimeStage has BuildSymbol fill it before a stage reads from it.
  std::unique_ptr<qr::TSymbolWork> Work = std::make_unique_for_overwrite<qr::TSymbolWork>();
  // Starts as the mask BuildSymbol chose, so that the format stage has the right one even though
  // the mask stage is timed as a separate benchmark on other symbols.
  int Mask = 0;

  const qr::TLevelSpec& Level() const {
    return qr::VersionSpecs()[Request.Data.Version].Levels[Request.Data.Eclevel];
  }
  const qr::TSymbolLayout& Layout() const { return Work->Layout; }
};

using TStage = void (*)(TStaged&);

struct TStageEntry {
  const char* Name;
  TStage Run;
};

// The order here is the order of StageNames, and so of the columns in the stage table. The lambdas
// capture nothing, which lets them convert to the plain function pointer; whatever a stage needs
// has to come through TStaged.
const TStageEntry Stages[] = {
    {"input",
     [](TStaged& s) {
       // The results are not looked at here, since TimeStage has already run these steps on the
       // same input and given up if the piece could not be filled.
       s.Encoder->LoadCode();
       s.Encoder->DivideData();
       s.Encoder->CheckParameters();
       s.Encoder->FillPiece(1);
     }},
    {"encode", [](TStaged& s) { qr::EncodeData(s.Request, *s.Work); }},
    {"reed-solomon",
     [](TStaged& s) {
       // Stages pass data on through Work: DataCodewords lead to EccCodewords here, interleaving
       // joins both into Codewords, and placement reads those.
       qr::AddErrorCorrection(s.Level(), s.Work->DataCodewords, s.Request.InstructionSet,
                              s.Work->EccCodewords);
     }},
    {"interleave",
     [](TStaged& s) {
       qr::InterleaveBlocks(s.Level(), s.Work->DataCodewords, s.Work->EccCodewords,
                            s.Work->Codewords);
     }},
    {"function", [](TStaged& s) { qr::PlaceFunctionPatterns(s.Layout(), s.Work->Matrix); }},
    {"placement",
     [](TStaged& s) {
       qr::PlaceCodewords(s.Layout(), s.Work->Codewords, s.Work->Placement, s.Work->Matrix.Data);
     }},
    {"mask",
     [](TStaged& s) {
       // Choosing and applying are timed together, so this figure holds the scoring of the masks
       // as well as the final pass over the matrix.
       s.Mask =
           qr::ChooseMask(s.Layout(), s.Work->Matrix, s.Request.InstructionSet, s.Work->MaskScores);
       qr::ApplyMask(s.Mask, s.Layout().Side, s.Work->Matrix);
     }},
    {"format",
     [](TStaged& s) {
       qr::PlaceFormatAndVersionInfo(s.Request.Data.Version, s.Request.Data.Eclevel, s.Mask,
                                     s.Work->Matrix.Dark);
     }},
};

// The enum's value is the index, so the array must follow the order of TDataMode's values and grow
// with it.
int ModeIndex(TDataMode m) {
  constexpr int modes[] = {qr::miNumeric, qr::miAlphanumeric, qr::miByte, qr::miKanji};
  return modes[static_cast<int>(m)];
}

// Prepares one TStaged per input outside the timed loop, then times only the stage function. Each
// benchmark has its own symbols, so no stage depends on another benchmark having run first.
void TimeStage(benchmark::State& state, const TBenchCase& c, qr::TInstructionSet set,
               TStage stage) {
  std::vector<std::unique_ptr<TStaged>> symbols;
  for (const std::string& text : c.Inputs) {
    auto s = std::make_unique<TStaged>();
    s->Encoder = std::make_unique<qr::TQREncoder>();
    qr::TQREncoder& e = *s->Encoder;
    e.SetCode(text);
    e.SetVersion(c.Version);
    e.SetEclevel(c.Eclevel);
    e.SetEmode(ModeIndex(c.Mode));
    e.SetInstructionSet(set);
    // These steps read what the setters above left, so they come after them, and they run in the
    // same order as in the input stage.
    e.LoadCode();
    e.DivideData();
    e.CheckParameters();
    const bool filled = e.FillPiece(1);
    s->Request = e.Request(); // its piece is the one the input stage fills again
    // One full build leaves the results of every stage in Work, so whichever stage is timed finds
    // its input ready.
    const qr::TBuiltSymbol built = qr::BuildSymbol(s->Request, *s->Work);
    if (!filled || !built.Built) {
      state.SkipWithError("our encoder did not build the symbol");
      return;
    }
    s->Mask = built.Mask;
    symbols.push_back(std::move(s));
  }
  size_t next = 0;
  for (auto _ : state) {
    stage(*symbols[next]);
    // Makes the compiler treat the stage's writes to memory as seen, so it cannot drop them as
    // unused.
    benchmark::ClobberMemory();
    // Wraps round at the end: three inputs are visited as 0, 1, 2, 0.
    next = (next + 1) % symbols.size();
  }
}

} // namespace

// Taken from the Stages table once, on the first call, so the names cannot drift from the
// registered ones. The reference stays valid for later callers.
const std::vector<std::string>& StageNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (const TStageEntry& s : Stages)
      v.push_back(s.Name);
    return v;
  }();
  return names;
}

const std::vector<std::string>& StageCases() {
  // Each name must equal the Name of a case in BenchCases; one that matches none registers
  // nothing, and its row is left out of the stage table.
  static const std::vector<std::string> cases = {"alnum11_1M", "bytes213_10M", "bytes2953_40L",
                                                 "digits7089_40L"};
  return cases;
}

void RegisterStageBenchmarks(const std::vector<qr::TInstructionSet>& sets) {
  for (const TBenchCase& c : BenchCases()) {
    bool wanted = false;
    for (const std::string& name : StageCases())
      wanted = wanted || name == c.Name;
    if (!wanted)
      continue;
    for (qr::TInstructionSet set : sets) {
      for (const TStageEntry& s : Stages) {
        // PrintStageTableOf puts the same name together to find the timings, so a change to the
        // pattern has to be made in both places.
        const std::string name =
            "stages/" + c.Name + "/" + qr::InstructionSetName(set) + "/" + s.Name;
        benchmark::RegisterBenchmark(name.c_str(), TimeStage, c, set, s.Run)
            ->Unit(benchmark::kMicrosecond);
      }
    }
  }
}

} // namespace qrbench
