// Every input of a case is built once before timing, each in its own encoder;
// the timed loop then repeats one stage on the encoders in turn. Each stage
// only rewrites what it produces from what the stages before it left, so
// repeating it gives the same result.
#include "stage_benchmarks.h"

#include <benchmark/benchmark.h>

#include <memory>

#include "bench_cases.h"
#include "encoder_probe.h"

namespace qrbench {
namespace {

using TStage = void (*)(qr::TEncoderProbe&);

struct TStageEntry {
  const char* Name;
  TStage Run;
};

const TStageEntry Stages[] = {
    {"input",
     [](qr::TEncoderProbe& e) {
       e.LoadCode();
       e.DivideData();
       e.CheckParameters();
       e.FillPiece(1);
     }},
    {"encode", [](qr::TEncoderProbe& e) { e.EncodeFixedMode(); }},
    {"reed-solomon", [](qr::TEncoderProbe& e) { e.MakeErrorCorrection(); }},
    {"interleave", [](qr::TEncoderProbe& e) { e.InterleaveCodewords(); }},
    {"function", [](qr::TEncoderProbe& e) { e.PlaceFunctionPatterns(); }},
    {"placement", [](qr::TEncoderProbe& e) { e.PlaceCodewords(); }},
    {"mask", [](qr::TEncoderProbe& e) { e.ChooseAndApplyMask(); }},
    {"format", [](qr::TEncoderProbe& e) { e.PlaceFormatAndVersionInfo(); }},
};

int ModeIndex(TDataMode m) {
  constexpr int modes[] = {qr::miNumeric, qr::miAlphanumeric, qr::miByte, qr::miKanji};
  return modes[static_cast<int>(m)];
}

void TimeStage(benchmark::State& state, const TBenchCase& c, qr::TInstructionSet set,
               TStage stage) {
  std::vector<std::unique_ptr<qr::TEncoderProbe>> encoders;
  for (const std::string& text : c.Inputs) {
    auto e = std::make_unique<qr::TEncoderProbe>();
    e->FCode = text;
    e->FVersion = c.Version;
    e->FEclevel = c.Eclevel;
    e->FEmode = ModeIndex(c.Mode);
    e->FInstructionSet = set;
    e->LoadCode();
    e->DivideData();
    e->CheckParameters();
    if (!e->FillPiece(1) || !e->BuildSymbol()) {
      state.SkipWithError("our encoder did not build the symbol");
      return;
    }
    encoders.push_back(std::move(e));
  }
  size_t next = 0;
  for (auto _ : state) {
    stage(*encoders[next]);
    benchmark::ClobberMemory();
    next = (next + 1) % encoders.size();
  }
}

} // namespace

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
        const std::string name =
            "stages/" + c.Name + "/" + qr::InstructionSetName(set) + "/" + s.Name;
        benchmark::RegisterBenchmark(name.c_str(), TimeStage, c, set, s.Run)
            ->Unit(benchmark::kMicrosecond);
      }
    }
  }
}

} // namespace qrbench
