// main() of the Qt benchmarks: a QApplication on the offscreen platform
// (unless the caller chose one), then Google Benchmark.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Pictures are decoded by the decoder program of this build.
  if (!std::getenv("ZONEMARK_DECODER")) setenv("ZONEMARK_DECODER", ZONEMARK_BENCH_DECODER, 1);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  QApplication app(argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
