// The tracer: a hover trace on a 2184 x 2184 picture of a disc covering a
// quarter of it (goal under 30 ms), and Trace All over a 4000 x 2500 blank
// map holding 50 discs (goal under 1 s).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "core/trace/tracer.h"

namespace {

// Disc paints this colour over the white canvas, and BM_Trace_All asks TraceAll for it.
constexpr zm::trace::Rgba kInk{30, 60, 90, 255};

struct Canvas {
  int width, height;
  std::vector<std::uint8_t> bytes;
  // Four bytes per pixel in RGBA order, all 255, so the canvas starts opaque white; the size_t
  // cast keeps w * h * 4 out of int arithmetic.
  Canvas(int w, int h) : width(w), height(h), bytes(std::size_t(w) * h * 4, 255) {}
  void Disc(double cx, double cy, double r) {
    for (int y = int(cy - r) - 1; y <= int(cy + r) + 1; ++y)
      for (int x = int(cx - r) - 1; x <= int(cx + r) + 1; ++x) {
        // Clips to the canvas and inks a pixel only when its centre lies within r of (cx, cy).
        if (x < 0 || y < 0 || x >= width || y >= height || std::hypot(x + 0.5 - cx, y + 0.5 - cy) > r) continue;
        std::uint8_t* p = &bytes[(std::size_t(y) * width + x) * 4];
        p[0] = kInk.r, p[1] = kInk.g, p[2] = kInk.b, p[3] = kInk.a;
      }
  }
  zm::trace::RgbaPicture view() const { return {width, height, bytes.data()}; }
};

void BM_Trace_Hover(benchmark::State& state) {
  Canvas c(2184, 2184);
  // r = 2184 / sqrt(4π) ≈ 616 gives π r² = 2184² / 4, a quarter of the picture.
  c.Disc(1092, 1092, 2184 / std::sqrt(4 * std::numbers::pi));
  for (auto _ : state) benchmark::DoNotOptimize(zm::trace::TraceAt(c.view(), 1092, 1092));
  const zm::trace::TracedShape s = *zm::trace::TraceAt(c.view(), 1092, 1092);
  state.counters["pixels"] = double(s.pixels);
  state.counters["corners"] = double(s.corners.size());
}
BENCHMARK(BM_Trace_Hover)->Unit(benchmark::kMillisecond);

void BM_Trace_All(benchmark::State& state) {
  Canvas c(4000, 2500);
  // Ten columns 400 apart and five rows 500 apart with radii 60 to 109, so no two discs touch: i =
  // 49 sits at (3800, 2250) with radius 109.
  for (int i = 0; i < 50; ++i) c.Disc(200 + (i % 10) * 400, 250 + (i / 10) * 500, 60 + i);
  for (auto _ : state) benchmark::DoNotOptimize(zm::trace::TraceAll(c.view(), kInk, 16));
  state.counters["shapes"] = double(zm::trace::TraceAll(c.view(), kInk, 16).size());
}
BENCHMARK(BM_Trace_All)->Unit(benchmark::kMillisecond);

}  // namespace
