// The imagemap checker, the HTML5 writer and the SVG overlay on the
// worst-case document (100 polygons of 100 vertices over 2184 x 2184
// pixels), both layouts.
#include <benchmark/benchmark.h>

#include "bench/worst_case.h"
#include "core/check/imagemap_checker.h"
#include "core/compile/html5_writer.h"
#include "core/compile/svg_overlay_writer.h"

namespace {

// The picture size handed to every checker and writer call: a square of kImagePixels a side, the
// same for both layouts.
const zm::PixelSize kImage{zm::bench::kImagePixels, zm::bench::kImagePixels};

const char* LayoutName(int arg) { return arg == 0 ? "sawtooth" : "tiled"; }

// Arg 0 builds the sawtooth layout and any other value the tiled one; each benchmark builds its
// document once, before the timed loop.
zm::Document Worst(int arg) {
  return zm::bench::WorstCaseDocument(arg == 0 ? zm::bench::Layout::Sawtooth : zm::bench::Layout::Tiled);
}

void BM_Check_WorstCase(benchmark::State& state) {
  const zm::Document doc = Worst(int(state.range(0)));
  state.SetLabel(LayoutName(int(state.range(0))));
  // DoNotOptimize keeps each report in use so the call is not dropped; the extra check after the
  // loop only fills the counters and is not timed.
  for (auto _ : state) benchmark::DoNotOptimize(zm::CheckImagemap(doc.store, doc.props, kImage));
  const zm::CheckReport r = zm::CheckImagemap(doc.store, doc.props, kImage);
  state.counters["errors"] = r.errors;
  state.counters["warnings"] = r.warnings;
  // The overlaps counter is the number of entries in the report's overlap list.
  state.counters["overlaps"] = double(r.overlaps.size());
}
BENCHMARK(BM_Check_WorstCase)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Compile_Html5(benchmark::State& state) {
  const zm::Document doc = Worst(int(state.range(0)));
  state.SetLabel(LayoutName(int(state.range(0))));
  for (auto _ : state) benchmark::DoNotOptimize(zm::WriteHtml5(doc.store, doc.props, "worst-case.jpg", kImage));
  // The bytes counter measures one more untimed output, written after the timed loop ends.
  state.counters["bytes"] = double(zm::WriteHtml5(doc.store, doc.props, "worst-case.jpg", kImage).size());
}
BENCHMARK(BM_Compile_Html5)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The overlay: every region's pixels less those in front, traced to outlines.
void BM_Compile_Svg(benchmark::State& state) {
  const zm::Document doc = Worst(int(state.range(0)));
  state.SetLabel(LayoutName(int(state.range(0))));
  for (auto _ : state) benchmark::DoNotOptimize(zm::WriteSvgOverlay(doc.store, doc.props, "worst-case.jpg", kImage));
  state.counters["bytes"] = double(zm::WriteSvgOverlay(doc.store, doc.props, "worst-case.jpg", kImage).size());
}
BENCHMARK(BM_Compile_Svg)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
