#!/usr/bin/env bash
# Builds and runs every benchmark (bench/README.md lists them and the goals).
#   scripts/bench.sh                      all benchmarks, 3 repetitions, medians
#   scripts/bench.sh --benchmark_filter=Repaint   extra arguments go to each program
# Builds into build/ (or $ZONEMARK_BUILD_DIR) in release-with-debug-info mode;
# the Qt benchmarks run on the offscreen platform unless QT_QPA_PLATFORM is set.
# Results also go to <build>/bench/results/<program>.json.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZONEMARK_BUILD_DIR:-$root/build}
programs=(bench_core bench_history bench_check bench_canvas bench_open bench_image bench_startup)
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
if [[ ! -f $build/build.ninja ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}"
fi
cmake --build "$build" --target "${programs[@]}" --parallel "$(nproc)"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
mkdir -p "$build/bench/results"
echo "Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
for program in "${programs[@]}"; do
  echo "== $program"
  "$build/bench/$program" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
    --benchmark_out="$build/bench/results/$program.json" --benchmark_out_format=json "$@"
done
