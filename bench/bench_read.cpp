// The read path of a project file, as zonemark-compile and Open take it:
// the bytes alone (ReadFileLimited with the project limit of 4 MiB) and the
// whole read-only load. Projects of 12 worst-case polygons (327 kB, a large
// ordinary project) and of all 100 (2.6 MB).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "bench/worst_case.h"
#include "core/document/project_file.h"
#include "core/frame/paths.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kProjectLimit = 4u << 20;

// A scratch folder holding the worst-case project cut to `regions` regions.
struct SavedProject {
  fs::path dir;
  std::string path;
  explicit SavedProject(int regions) {
    std::string pattern = (fs::temp_directory_path() / "zonemark-bench-XXXXXX").string();
    dir = mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
    path = (dir / "project.zon").string();
    zm::Document doc = zm::bench::WorstCaseDocument();
    while (doc.store.count() > regions) doc.store.RemoveAt(doc.store.count());
    doc.image_path = (dir / "worst-case.gif").string();
    ok = zm::WriteProjectFile(path, doc).ok;
  }
  ~SavedProject() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  bool ok = false;
};

void BM_ReadProjectBytes(benchmark::State& state) {
  SavedProject p(static_cast<int>(state.range(0)));
  if (!p.ok) return state.SkipWithError("save failed");
  std::size_t size = 0;
  for (auto _ : state) {
    // A fresh buffer each time, as a run of zonemark-compile has.
    std::string bytes;
    bool longer = false;
    if (!zm::ReadFileLimited(p.path, kProjectLimit, bytes, &longer)) return state.SkipWithError("read failed");
    benchmark::DoNotOptimize(bytes.data());
    size = bytes.size();
  }
  state.counters["bytes"] = double(size);
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(size));
}
BENCHMARK(BM_ReadProjectBytes)->Arg(12)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_LoadProjectReadOnly(benchmark::State& state) {
  SavedProject p(static_cast<int>(state.range(0)));
  if (!p.ok) return state.SkipWithError("save failed");
  for (auto _ : state) {
    zm::LoadedProject loaded = zm::LoadProjectReadOnly(p.path);
    if (!loaded.valid()) return state.SkipWithError("load failed");
    benchmark::DoNotOptimize(loaded.document.store.count());
  }
}
BENCHMARK(BM_LoadProjectReadOnly)->Arg(12)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
