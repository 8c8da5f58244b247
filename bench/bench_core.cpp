// Core benchmarks on the worst-case document: hit testing a pointer
// movement, every compiler, and saving and loading the project file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "bench/worst_case.h"
#include "core/document/zon_fit.h"
#include "core/compile/anchor_snippet.h"
#include "core/compile/client_writer.h"
#include "core/compile/map_writer.h"
#include "core/document/project_file.h"
#include "support/scripted_prompts.h"

namespace {

namespace fs = std::filesystem;

// The document shown in a canvas model, as the editor holds it after opening.
struct Editor {
  zm::Document doc = zm::bench::WorstCaseDocument();
  zm::Settings settings;
  zm::test::ScriptedPrompts prompts;
  zm::CanvasModel model{doc, settings, prompts};
  Editor() { zm::bench::ShowInModel(doc, model); }
};

Editor& SharedEditor() {
  static Editor editor;
  return editor;
}

// RegionAtPoint alone at a point inside all 100 bounding boxes and no region.
void BM_HitTest_RegionAtPoint(benchmark::State& state) {
  Editor& e = SharedEditor();
  const auto p = zm::bench::MissEverywherePoint(e.model);
  if (p.x < 0) return state.SkipWithError("no point misses every region");
  for (auto _ : state) benchmark::DoNotOptimize(e.model.RegionAtPoint(p.x, p.y));
}
BENCHMARK(BM_HitTest_RegionAtPoint);

// One pointer movement with no button held (the select tool): the model's
// whole handling of the event, read-outs included.
void BM_HitTest_PointerMove(benchmark::State& state) {
  Editor& e = SharedEditor();
  const auto p = zm::bench::MissEverywherePoint(e.model);
  if (p.x < 0) return state.SkipWithError("no point misses every region");
  int step = 0;
  for (auto _ : state) {
    // Alternate by one pixel so each call is a real movement.
    e.model.CanvasPointerMoved(0, 0, p.x + (step++ % 2) * 15, p.y);
  }
}
BENCHMARK(BM_HitTest_PointerMove);

// The same movement with the left button held over the selected region's
// miss point (select tool, nothing under the pointer: a pure hit test path).
void BM_HitTest_PointerMoveWithButton(benchmark::State& state) {
  Editor& e = SharedEditor();
  const auto p = zm::bench::MissEverywherePoint(e.model);
  if (p.x < 0) return state.SkipWithError("no point misses every region");
  int step = 0;
  for (auto _ : state) e.model.CanvasPointerMoved(zm::kButtonLeft, 0, p.x + (step++ % 2) * 15, p.y);
}
BENCHMARK(BM_HitTest_PointerMoveWithButton);

// The plain winding test over every side, as HitShape::Contains did it
// before it indexed the sides by bands, in three forms over the same 100
// polygons. 0: a division per edge for the wrap-around, 128-bit products;
// 1: the wrap-around without the division; 2: also 64-bit products, which
// are exact while every doubled coordinate is below 2^30 (canvas twips are
// below 2^16).
template <int kForm>
bool Winding(const std::vector<zm::VertexPoint>& points, std::int64_t x, std::int64_t y) {
  const std::int64_t px = 2 * x + 1, py = 2 * y + 1;
  int winding = 0;
  const std::size_t n = points.size();
  for (std::size_t i = 0; i < n; ++i) {
    const zm::VertexPoint& a = kForm == 0 ? points[i] : points[i == 0 ? n - 1 : i - 1];
    const zm::VertexPoint& b = kForm == 0 ? points[(i + 1) % n] : points[i];
    const std::int64_t ax = 2 * std::int64_t{a.x}, ay = 2 * std::int64_t{a.y};
    const std::int64_t bx = 2 * std::int64_t{b.x}, by = 2 * std::int64_t{b.y};
    if constexpr (kForm == 2) {
      const std::int64_t side = (bx - ax) * (py - ay) - (px - ax) * (by - ay);
      if (ay <= py) {
        if (by > py && side > 0) ++winding;
      } else if (by <= py && side < 0) {
        --winding;
      }
    } else {
      const __int128 side = static_cast<__int128>(bx - ax) * (py - ay) - static_cast<__int128>(px - ax) * (by - ay);
      if (ay <= py) {
        if (by > py && side > 0) ++winding;
      } else if (by <= py && side < 0) {
        --winding;
      }
    }
  }
  return winding != 0;
}

void BM_HitTest_WindingForms(benchmark::State& state) {
  Editor& e = SharedEditor();
  const auto p = zm::bench::MissEverywherePoint(e.model);
  if (p.x < 0) return state.SkipWithError("no point misses every region");
  const auto x = std::int64_t(p.x), y = std::int64_t(p.y);
  const int form = int(state.range(0));
  state.SetLabel(form == 0 ? "plain, with division" : form == 1 ? "no division" : "no division, 64-bit");
  for (auto _ : state) {
    int hit = -1;
    for (int i = 1; i <= e.doc.store.count() && hit == -1; ++i) {
      const auto& pts = e.model.hit_shape(i).points();
      const bool in = form == 0 ? Winding<0>(pts, x, y) : form == 1 ? Winding<1>(pts, x, y) : Winding<2>(pts, x, y);
      if (in) hit = i;
    }
    benchmark::DoNotOptimize(hit);
  }
}
BENCHMARK(BM_HitTest_WindingForms)->Arg(0)->Arg(1)->Arg(2);

// Building the 100 polygons' hit shapes (their side bands), as opening the
// project does once and a polygon drag does for its polygon when it ends.
void BM_HitShape_Build(benchmark::State& state) {
  Editor& e = SharedEditor();
  for (auto _ : state) {
    for (int i = 1; i <= e.doc.store.count(); ++i) {
      const auto& r = e.doc.store.region(i);
      benchmark::DoNotOptimize(zm::HitShape::Polygon(r.vertices.data(), r.last_vertex));
    }
  }
}
BENCHMARK(BM_HitShape_Build)->Unit(benchmark::kMicrosecond);

// The tiled layout: the pointer in the last cell, so 99 bounding boxes are
// passed over before the one star that holds it is tested.
void BM_HitTest_PointerMoveTiled(benchmark::State& state) {
  static zm::Document doc = zm::bench::WorstCaseDocument(zm::bench::Layout::Tiled);
  static zm::Settings settings;
  static zm::test::ScriptedPrompts prompts;
  static zm::CanvasModel model(doc, settings, prompts);
  static bool shown = (zm::bench::ShowInModel(doc, model), true);
  benchmark::DoNotOptimize(shown);
  const double cell = zm::bench::kCanvasTwips / 10.0;
  const double x = 9.5 * cell, y = 9.5 * cell;
  if (model.RegionAtPoint(x, y) != 100) return state.SkipWithError("the last star is not under the pointer");
  int step = 0;
  for (auto _ : state) model.CanvasPointerMoved(0, 0, x + (step++ % 2) * 15, y);
}
BENCHMARK(BM_HitTest_PointerMoveTiled);

const std::string kImageName = "worst-case.jpg";

void BM_Compile_ClientSide(benchmark::State& state) {
  const zm::Document doc = zm::bench::WorstCaseDocument();
  for (auto _ : state) benchmark::DoNotOptimize(zm::WriteClientSide(doc.store, doc.props, kImageName));
  state.counters["bytes"] = double(zm::WriteClientSide(doc.store, doc.props, kImageName).text.size());
}
BENCHMARK(BM_Compile_ClientSide)->Unit(benchmark::kMicrosecond);

void BM_Compile_MapFile(benchmark::State& state) {
  const zm::Document doc = zm::bench::WorstCaseDocument();
  const auto format = static_cast<zm::MapFormat>(state.range(0));
  state.SetLabel(format == zm::MapFormat::Ncsa ? "NCSA" : format == zm::MapFormat::Cern ? "CERN" : "Apache");
  for (auto _ : state) {
    std::vector<std::string> warnings;
    benchmark::DoNotOptimize(zm::WriteMapFile(doc.store, doc.props, format, &warnings));
  }
  state.counters["bytes"] = double(zm::WriteMapFile(doc.store, doc.props, format).text.size());
}
BENCHMARK(BM_Compile_MapFile)
    ->Arg(int(zm::MapFormat::Ncsa))
    ->Arg(int(zm::MapFormat::Cern))
    ->Arg(int(zm::MapFormat::Apache))
    ->Unit(benchmark::kMicrosecond);

void BM_Compile_AnchorSnippet(benchmark::State& state) {
  const zm::Document doc = zm::bench::WorstCaseDocument();
  for (auto _ : state) benchmark::DoNotOptimize(zm::WriteAnchorSnippet(doc.props, kImageName, "worst-case.map"));
}
BENCHMARK(BM_Compile_AnchorSnippet)->Unit(benchmark::kMicrosecond);

// A scratch folder with the project's image (an empty stand-in: the reader
// only needs it to exist) and a saved copy of the project.
struct ProjectFolder {
  fs::path dir;
  fs::path project;
  zm::Document doc = zm::bench::WorstCaseDocument();
  ProjectFolder() {
    std::string pattern = (fs::temp_directory_path() / "zonemark-bench-XXXXXX").string();
    dir = mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
    project = dir / "worst-case.zon";
    doc.image_path = (dir / kImageName).string();
    std::ofstream(doc.image_path) << "stand-in";
  }
  ~ProjectFolder() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

void BM_Project_Save(benchmark::State& state) {
  ProjectFolder f;
  for (auto _ : state) {
    const zm::WriteOutcome out = zm::WriteProjectFile(f.project.string(), f.doc);
    if (!out.ok) return state.SkipWithError(out.error.c_str());
  }
  state.counters["bytes"] = double(fs::file_size(f.project));
}
BENCHMARK(BM_Project_Save)->Unit(benchmark::kMicrosecond);

// The same bytes written plainly (no temporary file, rename or fsync), to
// tell the durable replacement's cost from the writing's.
void BM_Project_WriteWithoutSync(benchmark::State& state) {
  ProjectFolder f;
  const auto bytes = zm::EncodeProjectFile(f.doc);
  if (!bytes) return state.SkipWithError("encode failed");
  for (auto _ : state) {
    std::ofstream out(f.project, std::ios::binary | std::ios::trunc);
    out.write(bytes->data(), std::streamsize(bytes->size()));
    if (!out.flush()) return state.SkipWithError("write failed");
  }
}
BENCHMARK(BM_Project_WriteWithoutSync)->Unit(benchmark::kMicrosecond);

void BM_Project_Load(benchmark::State& state) {
  ProjectFolder f;
  if (!zm::WriteProjectFile(f.project.string(), f.doc).ok) return state.SkipWithError("save failed");
  for (auto _ : state) {
    zm::Document loaded;
    if (!zm::ReadProjectFile(f.project.string(), loaded)) return state.SkipWithError("load failed");
    if (loaded.store.count() != zm::kZonMaxRegions) return state.SkipWithError("regions lost");
  }
}
BENCHMARK(BM_Project_Load)->Unit(benchmark::kMicrosecond);

// The in-memory halves, to tell the format's own cost from the file system's.
void BM_Project_Encode(benchmark::State& state) {
  const zm::Document doc = zm::bench::WorstCaseDocument();
  for (auto _ : state) benchmark::DoNotOptimize(zm::EncodeProjectFile(doc));
}
BENCHMARK(BM_Project_Encode)->Unit(benchmark::kMicrosecond);

void BM_Project_Parse(benchmark::State& state) {
  ProjectFolder f;
  const auto bytes = zm::EncodeProjectFile(f.doc);
  if (!bytes) return state.SkipWithError("encode failed");
  for (auto _ : state) benchmark::DoNotOptimize(zm::ParseProjectBytes(*bytes, f.project.string()));
}
BENCHMARK(BM_Project_Parse)->Unit(benchmark::kMicrosecond);

}  // namespace
