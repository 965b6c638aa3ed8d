// Opening and saving a preferences file of many keys; the bare JSON parse of the same text is
// the baseline. Both should grow linearly with the key count.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"

namespace {

namespace fs = std::filesystem;
using engine::Prefs;

// A folder holding a prefs.json of `keys` int entries; removed with the object.
struct PrefsFolder {
  fs::path dir;
  explicit PrefsFolder(int keys) {
    std::string templ = (fs::temp_directory_path() / "prefs-bench-XXXXXX").string();
    dir = ::mkdtemp(templ.data());
    Prefs::Open(dir);
    for (int i = 0; i < keys; ++i) Prefs::SetInt("Key" + std::to_string(i), i);
    Prefs::Save();
    Prefs::UseMemoryOnly();
  }
  ~PrefsFolder() {
    Prefs::UseMemoryOnly();
    fs::remove_all(dir);
  }
  std::string Text() const {
    std::ifstream in(dir / "prefs.json");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

void BM_PrefsOpen(benchmark::State& state) {
  PrefsFolder folder(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    Prefs::Open(folder.dir);
    benchmark::DoNotOptimize(Prefs::GetInt("Key0"));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PrefsOpen)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_PrefsSave(benchmark::State& state) {
  PrefsFolder folder(static_cast<int>(state.range(0)));
  Prefs::Open(folder.dir);
  int n = 0;
  for (auto _ : state) {
    Prefs::SetInt("Key0", ++n);
    benchmark::DoNotOptimize(Prefs::Save());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PrefsSave)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

// Baseline: the JSON library alone parsing the same file text.
void BM_PrefsFileBareJsonParse(benchmark::State& state) {
  PrefsFolder folder(static_cast<int>(state.range(0)));
  const std::string text = folder.Text();
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PrefsFileBareJsonParse)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
